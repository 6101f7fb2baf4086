#include "progression/LevelMap.h"

#include "core/LevelProfile.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Content.h"
#include "engine/EventSystem.h"
#include "engine/LayerMask.h"
#include "engine/LineRenderer.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "progression/LevelButton.h"
#include "progression/MapFile.h"
#include "progression/MapLocation.h"
#include "progression/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace Zelk {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// A tap: released within this time (unscaled seconds) and this share of the smaller screen side.
constexpr double kTapTime = 0.3;
constexpr float kTapDistance = 0.05f;
// How many points of the smoothed road lie between two slots.
constexpr int kRoadSteps = 8;
// How far (world units) a road runs on past its piece's connectors.
constexpr float kRoadOverlap = 0.08f;

Engine::GameObject* MapObject(const std::string& name, Engine::Transform* parent, Vector2 at) {
    Engine::GameObject* o = Engine::World::Current().CreateObject(name, parent);
    o->layer = Engine::LayerMask::kMap;
    o->transform().localPosition = {at.x, at.y, 0};
    return o;
}

template <class T> T* MapSprite(T* renderer, const char* layer, int order) {
    renderer->sortingLayerName = layer;
    renderer->sortingOrder = order;
    return renderer;
}

// A Catmull-Rom curve through points[1] … points[n - 2]; the first and the last point only set the
// direction in which the curve leaves its ends. The road bends instead of turning corners at each slot.
std::vector<Vector3> Smooth(const std::vector<Vector2>& p) {
    std::vector<Vector3> out;
    // Writing the bound as i + 2 keeps a short list from wrapping the unsigned size. A stretch
    // gives t = 0 to 7/8, its end being the next one's start, and the last end is added after the
    // loop: 14 points make 11 stretches and 89 road points.
    for (std::size_t i = 1; i + 2 < p.size(); ++i) {
        const Vector2 p0 = p[i - 1];
        const Vector2 p1 = p[i];
        const Vector2 p2 = p[i + 1];
        const Vector2 p3 = p[i + 2];
        for (int s = 0; s < kRoadSteps; ++s) {
            const float t = static_cast<float>(s) / kRoadSteps;
            const float t2 = t * t;
            const float t3 = t2 * t;
            const Vector2 v = (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                               (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                              0.5f;
            out.push_back({v.x, v.y, 0});
        }
    }
    if (p.size() >= 3)
        out.push_back({p[p.size() - 2].x, p[p.size() - 2].y, 0});
    // Both ends run on a little past the connectors, so where two pieces' roads meet, the fill of one
    // covers the end of the other instead of leaving a hairline of the edge colour between them.
    if (out.size() >= 2) {
        // Scales the last step to the overlap's length: a step 0.4 long is multiplied by 0.2,
        // which adds 0.08. Two equal points give no direction, so the end stays where it is.
        const auto extend = [](Vector3 end, Vector3 inner) {
            const Vector3 d = end - inner;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            return length > 0 ? end + d * (kRoadOverlap / length) : end;
        };
        out.front() = extend(out.front(), out[1]);
        out.back() = extend(out.back(), out[out.size() - 2]);
    }
    return out;
}

// The road's stops in a piece: its bottom connector, every slot, its top connector.
std::vector<Vector2> RoadStops(const MapPiece& piece) {
    // The connectors make at least two stops even for a piece without slots, which CreateLocation
    // needs when it takes a neighbour's second or last but one.
    std::vector<Vector2> stops{piece.previousConnector};
    stops.insert(stops.end(), piece.slots.begin(), piece.slots.end());
    stops.push_back(piece.nextConnector);
    return stops;
}

bool Alive(const Engine::Ref<MapLocation>& r) {
    return static_cast<bool>(r);
}

} // namespace

void LevelMap::Awake() {
    // The map comes with the content (the game's content set read it, and refuses to start without it).
    if (locations.empty())
        if (const MapSettings* file = world().content() ? world().content()->Table<MapSettings>() : nullptr) {
            locations = file->pieces;
            mapSize = file->mapSize;
            friction = file->friction;
            spawnOffset = file->spawnOffset;
            roadColor = file->roadColor;
            roadEdgeColor = file->roadEdgeColor;
            roadWidth = file->roadWidth;
            viewHeight = file->viewHeight;
            sideColor = file->sideColor;
        }
    if (!content) {
        Engine::GameObject* o = world().CreateObject("Map");
        o->layer = Engine::LayerMask::kMap;
        content = o;
    }
    if (!mapCamera) {
        Engine::GameObject* o = world().CreateObject("MapCamera");
        o->layer = Engine::LayerMask::kMap;
        o->transform().localPosition = {0, 0, -10};
        auto* camera = o->AddComponent<Engine::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        camera->cullingMask = 1 << Engine::LayerMask::kMap;
        mapCamera = camera;
    }
    // The map's own objects follow the map: a map created switched off shows nothing until it is on.
    if (!gameObject().activeInHierarchy()) {
        content->SetActive(false);
        mapCamera->gameObject().SetActive(false);
    }
    resizeListener_ = UIAssistant::onScreenResize.AddListener([this] { UpdateMapParameters(); });
    UpdateMapParameters();
    spawnOffset *=
        static_cast<float>(std::max(world().input().screenWidth(), world().input().screenHeight()));
    ComputeLocationLevelNumber();
    // Every time the map's page is shown the buttons re-read the profile: a level just won shows its
    // stars and the next one opens.
    pageListener_ = UIAssistant::onShowPage.AddListener([this](const std::string& page) {
        if (page == "LevelList")
            UpdateMap();
    });
}

// Both listeners capture `this`, so they have to go with the map; otherwise the next resize or
// page would call into a destroyed object.
void LevelMap::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeListener_);
    UIAssistant::onShowPage.RemoveListener(pageListener_);
}

void LevelMap::ComputeLocationLevelNumber() {
    locationLevelNumber.assign(locations.size(), 0);
    for (std::size_t i = 0; i + 1 < locations.size(); ++i)
        locationLevelNumber[i + 1] = locationLevelNumber[i] + static_cast<int>(locations[i].slots.size());
}

void LevelMap::UpdateMapParameters() {
    const float w = static_cast<float>(std::max(1, world().input().screenWidth()));
    const float h = static_cast<float>(world().input().screenHeight());
    // Fully zoomed out the map's width fills the screen's, unless that shows less than `viewHeight` of it
    // (a landscape screen): then the map shows that height, narrower than the screen.
    camSizeMax = std::max(mapSize * h * 0.5f / (w * 100), viewHeight / 2);
    camSizeMin = std::min(3.5f, camSizeMax);
    if (Engine::Camera* camera = mapCamera.get()) {
        camera->orthographicSize = camSizeMax;
        Engine::Transform& t = camera->transform();
        const float margin = SidewaysMargin(camSizeMax);
        Vector3 p = t.position();
        p.x = std::clamp(p.x, -margin, margin);
        t.SetPosition(p);
    }
}

float LevelMap::SidewaysMargin(float size) const {
    const float w = static_cast<float>(std::max(1, world().input().screenWidth()));
    const float h = static_cast<float>(std::max(1, world().input().screenHeight()));
    return std::max(0.0f, mapSize / 200 - size * w / h);
}

void LevelMap::OnEnable() {
    if (content)
        content->SetActive(true);
    if (mapCamera)
        mapCamera->gameObject().SetActive(true);
    UpdateMapParameters();
    if (locations.empty() || !content || !mapCamera)
        return;
    for (const Engine::Transform* child : content->transform().children())
        if (!child->gameObject().IsDestroyed())
            return;

    int level = 1;
    if (LevelProfile::main)
        level = LevelProfile::main->level;
    else if (ProfileAssistant::main && ProfileAssistant::main->local_profile)
        level = ProfileAssistant::main->local_profile->current_level;
    const int number = SessionAssistant::ChooseLocation(locationLevelNumber, level);
    MapLocation* piece = CreateLocation(number, content->transform().position());
    Engine::Transform& camera = mapCamera->transform();
    // The level to show in the middle of the screen, or the piece's middle for a level beyond the map's
    // slots; the map's ends still keep to the screen's edges (on a short screen the piece's middle could
    // leave the current level off the screen, or under the bars at its top).
    float y = (piece->previousLocationConnector->transform().position().y +
               piece->nextLocationConnector->transform().position().y) /
              2;
    const int slot = level - locationLevelNumber[static_cast<std::size_t>(number)] - 1;
    const std::vector<Vector2>& slots = locations[static_cast<std::size_t>(number)].slots;
    if (slot >= 0 && slot < static_cast<int>(slots.size()))
        y = piece->transform().position().y + slots[static_cast<std::size_t>(slot)].y;
    camera.SetPosition({camera.position().x, y, camera.position().z});
    Move({});
}

void LevelMap::OnDisable() {
    for (auto& [number, piece] : locationsList)
        if (piece)
            Engine::Destroy(&piece->gameObject());
    if (content)
        for (Engine::Transform* child : content->transform().children())
            Engine::Destroy(&child->gameObject());
    locationsList.clear();
    drag = false;
    touchDrag_ = false;
    inertion = {};
    if (content)
        content->SetActive(false);
    if (mapCamera)
        mapCamera->gameObject().SetActive(false);
}

void LevelMap::Refresh() {
    // OnEnable switches the content and the camera on without asking, so running it for a map that
    // is off would show the map.
    if (!gameObject().activeInHierarchy() || !enabled())
        return;
    OnDisable();
    OnEnable();
}

void LevelMap::UpdateMap() {
    for (LevelButton* button : world().FindObjectsOfType<LevelButton>())
        button->Initialize();
}

MapLocation* LevelMap::CreateLocation(int number, Vector3 position) {
    const MapPiece& piece = locations[static_cast<std::size_t>(number)];
    Engine::GameObject* root = MapObject(piece.name, &content->transform(), {0, 0});
    root->transform().SetPosition(position);

    Engine::GameObject* picture = MapObject("Picture", &root->transform(), {0, piece.height / 2});
    auto* pictureRenderer = MapSprite(picture->AddComponent<Engine::SpriteRenderer>(), "Background", 0);
    pictureRenderer->sprite = piece.picture;
    // Beside the map (a screen wider than the map shows them) the picture goes on mirrored, so its edges
    // meet without a seam, and dimmed, so the map itself stands out.
    for (const float side : {-1.0f, 1.0f}) {
        Engine::GameObject* o = MapObject(side < 0 ? "SideLeft" : "SideRight", &root->transform(),
                                          {side * mapSize / 100, piece.height / 2});
        auto* renderer = MapSprite(o->AddComponent<Engine::SpriteRenderer>(), "Background", 0);
        renderer->sprite = piece.picture;
        renderer->flipX = true;
        renderer->color = sideColor;
    }

    // The road runs from the bottom connector through every slot to the top one, so it goes on unbroken
    // into the neighbouring pieces. Past each connector the curve aims at the neighbour's nearest stop,
    // placed as the neighbour will be: the two pieces' roads meet in one direction, with no corner at the
    // seam.
    std::vector<Vector2> stops = RoadStops(piece);
    Vector2 before = stops.front();
    Vector2 after = stops.back();
    if (number > 0) {
        const MapPiece& below = locations[static_cast<std::size_t>(number - 1)];
        const std::vector<Vector2> theirs = RoadStops(below);
        before = piece.previousConnector + (theirs[theirs.size() - 2] - below.nextConnector);
    }
    if (number + 1 < static_cast<int>(locations.size())) {
        const MapPiece& above = locations[static_cast<std::size_t>(number + 1)];
        after = piece.nextConnector + (RoadStops(above)[1] - above.previousConnector);
    }
    stops.insert(stops.begin(), before);
    stops.push_back(after);
    const std::vector<Vector3> road = Smooth(stops);
    for (const bool edge : {true, false}) {
        Engine::GameObject* strip = MapObject(edge ? "RoadEdge" : "Road", &root->transform(), {0, 0});
        auto* line = MapSprite(strip->AddComponent<Engine::LineRenderer>(), "Background", edge ? 2 : 3);
        line->useWorldSpace = false;
        line->positions = road;
        line->startColor = line->endColor = edge ? roadEdgeColor : roadColor;
        line->startWidth = line->endWidth = edge ? roadWidth * 1.3f : roadWidth;
    }
    for (std::size_t k = 0; k < piece.decorations.size(); ++k) {
        const MapDecoration& d = piece.decorations[k];
        Engine::GameObject* o = MapObject("Decoration" + std::to_string(k), &root->transform(), d.at);
        o->transform().localScale = {d.scale, d.scale, 1};
        MapSprite(o->AddComponent<Engine::SpriteRenderer>(), "Background", 1)->sprite = d.sprite;
    }

    Engine::GameObject* previous =
        MapObject("PreviousLocationConnector", &root->transform(), piece.previousConnector);
    Engine::GameObject* next = MapObject("NextLocationConnector", &root->transform(), piece.nextConnector);
    Engine::GameObject* buttons = MapObject("Buttons", &root->transform(), {0, 0});
    for (std::size_t j = 0; j < piece.slots.size(); ++j)
        MapObject("Slot" + std::to_string(j + 1), &buttons->transform(), piece.slots[j]);

    auto* location = root->AddComponent<MapLocation>();
    location->number = number;
    location->map = this;
    location->nextLocationConnector = next;
    location->previousLocationConnector = previous;
    location->mapRect = pictureRenderer;
    location->mapSize = {mapSize / 100, piece.height};
    location->background = piece.background;
    locationsList[number] = location;
    return location;
}

void LevelMap::ApplyLocationBackground(int number) const {
    if (number >= 0 && number < static_cast<int>(locations.size()))
        MapLocation::ApplyBackground(locations[static_cast<std::size_t>(number)].background);
}

MapLocation* LevelMap::ShowNextLocation(MapLocation& location) {
    const int n = location.number + 1;
    if (n < 0 || n >= static_cast<int>(locations.size()) || !content)
        return nullptr;
    // A piece that still lives is handed back, so asking again does not stack copies on one spot;
    // a dead entry falls through and is built anew.
    if (const auto found = locationsList.find(n); found != locationsList.end() && Alive(found->second))
        return found->second.get();
    // The new piece's bottom connector meets this piece's top one.
    const Vector2 bottom = locations[static_cast<std::size_t>(n)].previousConnector;
    // With this connector at (0, 20) and the new piece's own at (1, 0.5), its root goes to (-1,
    // 19.5).
    const Vector3 at =
        location.nextLocationConnector->transform().position() - Vector3{bottom.x, bottom.y, 0};
    return CreateLocation(n, at);
}

MapLocation* LevelMap::ShowPreviuosLocation(MapLocation& location) {
    const int n = location.number - 1;
    if (n < 0 || n >= static_cast<int>(locations.size()) || !content)
        return nullptr;
    if (const auto found = locationsList.find(n); found != locationsList.end() && Alive(found->second))
        return found->second.get();
    // The new piece's top connector meets this piece's bottom one.
    const Vector2 top = locations[static_cast<std::size_t>(n)].nextConnector;
    const Vector3 at = location.previousLocationConnector->transform().position() - Vector3{top.x, top.y, 0};
    return CreateLocation(n, at);
}

float LevelMap::ScreenY(const Engine::Transform& node) const {
    return mapCamera ? mapCamera->WorldToScreenPoint(node.position()).y : 0;
}

// Works in screen pixels, with spawnOffset added at both ends: with 192 on a screen 1920 high, a
// node at -200 gives 1 and one at 2112 gives -1.
int LevelMap::IsVisible(const Engine::Transform& node) const {
    const float y = ScreenY(node);
    if (y < -spawnOffset)
        return 1;
    if (y >= static_cast<float>(world().input().screenHeight()) + spawnOffset)
        return -1;
    return 0;
}

// `z` is a rate per second of unscaled time, positive for a wider view: a wheel step of 1 arrives
// as 200 and at 60 frames a second adds about 3.3 before the clamp.
void LevelMap::Zoom(float z) {
    if (Engine::Camera* camera = mapCamera.get())
        camera->orthographicSize = std::clamp(camera->orthographicSize + z * world().time().unscaledDeltaTime,
                                              camSizeMin, camSizeMax);
}

void LevelMap::Move(Vector2 delta) {
    Engine::Camera* camera = mapCamera.get();
    if (!camera)
        return;
    float dy = delta.y;
    const float h = static_cast<float>(world().input().screenHeight());
    if (const auto first = locationsList.find(0); first != locationsList.end() && Alive(first->second)) {
        const float y = ScreenY(first->second->previousLocationConnector->transform());
        if (y + dy >= 0) {
            dy = -y;
            inertion = {};
        }
    }
    const int last = static_cast<int>(locations.size()) - 1;
    if (const auto top = locationsList.find(last); top != locationsList.end() && Alive(top->second)) {
        const float y = ScreenY(top->second->nextLocationConnector->transform());
        if (y + dy <= h) {
            dy = h - y;
            inertion = {};
        }
    }
    const float size = camera->orthographicSize;
    Engine::Transform& t = camera->transform();
    Vector3 p = t.position() - Vector3{delta.x, dy, 0} * (2 * size / h);
    const float margin = SidewaysMargin(size);
    p.x = std::clamp(p.x, -margin, margin);
    t.SetPosition(p);

    std::vector<Engine::Ref<MapLocation>> pieces;
    for (const auto& entry : locationsList)
        pieces.push_back(entry.second);
    for (const Engine::Ref<MapLocation>& piece : pieces)
        if (piece)
            piece->OnPositionChanged();
}

void LevelMap::Update() {
    const Engine::InputState& in = world().input();
    // touchDrag_ keeps the touch branch going after the last finger has left, when the count is
    // already 0 and the drag still has to be ended.
    if (touchDrag_ || in.touchCount() > 0)
        HandleTouches();
    else
        HandleMouse();
    if (drag)
        return;
    // After release the last move is repeated and shortened: with friction 10 at 60 frames a
    // second, a glide of 5 pixels loses about 0.17 a frame. The comparison below also catches a
    // length of 0 before the division. Move runs even without a glide, which keeps the limits
    // applied and the pieces informed.
    Move(inertion);
    const float length = inertion.magnitude();
    const float slow = friction * world().time().unscaledDeltaTime;
    inertion = length <= slow ? Vector2{} : inertion * ((length - slow) / length);
}

void LevelMap::HandleTouches() {
    const Engine::InputState& in = world().input();
    const int count = in.touchCount();
    if (count == 0) {
        if (drag)
            EndDrag(lastPosition[0]);
        touchDrag_ = false;
        return;
    }
    if (!drag) {
        BeginDrag(in.GetTouch(0).position);
        touchDrag_ = drag;
        if (drag)
            lastPosition[0] = in.GetTouch(0).position;
        return;
    }
    Vector2 move;
    // The map moves by the mean of the fingers' steps. A finger missing from `touches` adds
    // nothing but still counts: with one moving 10 pixels and one just put down, the map moves 5.
    for (int i = 0; i < count; ++i) {
        const Engine::Touch& t = in.GetTouch(i);
        if (const auto found = touches.find(t.fingerId); found != touches.end())
            move += t.position - found->second;
    }
    move = move / static_cast<float>(count);
    touches.clear();
    for (int i = 0; i < count; ++i)
        touches[in.GetTouch(i).fingerId] = in.GetTouch(i).position;
    if (in.GetTouch(0).phase != Engine::TouchPhase::Ended) {
        inertion = move;
        lastPosition[0] = in.GetTouch(0).position;
        Move(move);
    }
    if (count >= 2 && mapCamera) {
        const Engine::Touch& a = in.GetTouch(0);
        const Engine::Touch& b = in.GetTouch(1);
        const float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = Vector2::Distance(a.position, b.position);
        // Fingers spreading from 200 to 220 pixels give -0.1; times a view size of 6 and 200 that
        // is -120 a second, so the view narrows by 2 in a frame of 1/60 second.
        if (before != now && before > 0)
            Zoom((before - now) / before * mapCamera->orthographicSize * 200);
    }
}

void LevelMap::HandleMouse() {
    const Engine::InputState& in = world().input();
    const Vector2 mouse = in.mousePosition();
    if (in.GetMouseButtonDown(0)) {
        lastPosition[0] = mouse;
        BeginDrag(mouse);
    } else if (drag && in.GetMouseButton(0)) {
        inertion = mouse - lastPosition[0];
        Move(inertion);
        lastPosition[0] = mouse;
    }
    // Tested apart from the chain above, so a press and release within one frame still ends the
    // drag.
    if (drag && in.GetMouseButtonUp(0))
        EndDrag(mouse);
    if (in.mouseScrollDelta() != 0)
        Zoom(in.mouseScrollDelta() * 200);
}

void LevelMap::BeginDrag(Vector2 pointer) {
    if (Engine::EventSystem::IsPointerOverGameObject())
        return;
    drag = true;
    inertion = {};
    // Keeps the press's position and, in z, its time for EndDrag's tap test. The fingers already
    // down are recorded below, so the next step is measured from here.
    clickInfo = {pointer.x, pointer.y, static_cast<float>(world().time().unscaledTime)};
    touches.clear();
    const Engine::InputState& in = world().input();
    for (int i = 0; i < in.touchCount(); ++i)
        touches[in.GetTouch(i).fingerId] = in.GetTouch(i).position;
}

void LevelMap::EndDrag(Vector2 end) {
    // Cleared before the checks, so the drag ends even when the pointer is released over the
    // interface.
    drag = false;
    if (Engine::EventSystem::IsPointerOverGameObject() || !mapCamera)
        return;
    const Engine::InputState& in = world().input();
    const float side = static_cast<float>(std::max(1, std::min(in.screenWidth(), in.screenHeight())));
    const double held = world().time().unscaledTime - static_cast<double>(clickInfo.z);
    // On a 1080 by 1920 screen, 0.2 seconds and 40 pixels (0.037) is a tap, while 60 pixels
    // (0.056) is a scroll.
    if (held > kTapTime + 1e-9 || Vector2::Distance(end, {clickInfo.x, clickInfo.y}) / side > kTapDistance)
        return;
    const Vector3 point = mapCamera->ScreenToWorldPoint({end.x, end.y, 0});
    for (Engine::BoxCollider2D* hit :
         Engine::Physics2D::OverlapPointAll(world(), {point.x, point.y}, 1 << Engine::LayerMask::kMap))
        if (hit->gameObject().tag == LevelButton::kTag) {
            if (auto* button = hit->GetComponent<LevelButton>())
                button->OnClick();
            // The first button found ends the search, so overlapping buttons cannot both be
            // clicked by one tap.
            return;
        }
}

} // namespace Zelk
