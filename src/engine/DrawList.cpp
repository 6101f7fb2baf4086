/*
 * Turns a world into a flat list of draw items in drawing order. Rebuild gathers the enabled
 * cameras, walks the components once, and makes items from root canvases and from renderers that
 * stand in the world. Open drop-down lists follow after the walk, since they need the canvases it
 * found. Canvas items are placed in pixels, while world items keep world coordinates and the index
 * of their camera. A last sort by layer, order, sequence and subSequence settles what is drawn
 * over what.
 */
#include "engine/DrawList.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Dropdown.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Undoes the camera's own turn by rotating the offset the other way, then scales it to pixels. The
// camera's position lands in the middle: (400, 300) on a screen of 800 by 600.
Vector2 CameraView::WorldToScreen(Vector3 world) const {
    const Vector3 offset = RotateZ(world - position, -rotation);
    const float k = pixelsPerUnit();
    return {offset.x * k + screenWidth * 0.5f, offset.y * k + screenHeight * 0.5f};
}

DrawList DrawList::Build(const World& world) {
    DrawList list;
    list.Rebuild(world);
    return list;
}

namespace {

// Goes round the rectangle from its minimum corner, along y first: x 0, y 0, width 2, height 1
// gives (0,0), (0,1), (2,1), (2,0).
std::array<Vector2, 4> Corners(const Rect& r) {
    return {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
            Vector2{r.x + r.width, r.y}};
}

// All four corners are compared because a turned quad can have its smallest x or y at any of them.
void Bounds(DrawItem& item) {
    item.rectMin = item.quad[0];
    item.rectMax = item.quad[0];
    for (const Vector2& q : item.quad) {
        item.rectMin = {std::min(item.rectMin.x, q.x), std::min(item.rectMin.y, q.y)};
        item.rectMax = {std::max(item.rectMax.x, q.x), std::max(item.rectMax.y, q.y)};
    }
}

// What images and texts share, wherever they stand.
void FillGraphic(DrawItem& item, const Graphic& g) {
    item.color = g.color;
    item.cornerColors = g.cornerColors;
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
        item.kind = DrawItem::Kind::Image;
        item.sprite = image->sprite;
        item.imageType = static_cast<int>(image->type);
        item.fillMethod = static_cast<int>(image->fillMethod);
        item.fillOrigin = image->fillOrigin;
        item.fillAmount = Clamp01(image->fillAmount);
        item.preserveAspect = image->preserveAspect;
    } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
        item.kind = DrawItem::Kind::Text;
        item.text = text->text;
        item.font = text->font;
        item.fontSize = static_cast<float>(text->fontSize);
        item.alignment = text->alignment;
        item.bold = text->bold;
        // Kept as a fraction of the font size, so it stays right when the size is scaled later: 2
        // on a size of 40 is 0.05. A negative outline counts as none, and a font size of 0 never
        // becomes a divisor.
        item.outline =
            text->fontSize > 0 ? std::max(0.0f, text->outline) / static_cast<float>(text->fontSize) : 0;
        item.outlineColor = text->outlineColor;
    }
}

// An element on a canvas: its quad in pixels, its pivot, turn and scale on the screen.
void PlaceOnScreen(DrawItem& item, const RectTransform::Placement& p, float scaleFactor) {
    item.screenSpace = true;
    const std::array<Vector2, 4> local = Corners(p.rect);
    // The transform leads to canvas units and the factor to pixels: canvas point (10, 20) at
    // factor 2 lands at (20, 40).
    for (std::size_t i = 0; i < 4; ++i)
        item.quad[i] = p.toCanvas.Apply(local[i]) * scaleFactor;
    Bounds(item);
    const Affine2D& m = p.toCanvas;
    const Vector2 pivot = m.Apply({0, 0}) * scaleFactor;
    item.position = {pivot.x, pivot.y, 0};
    // The matrix's x axis is (a, b), so its angle is the element's turn. The scales are the
    // lengths of the two axes and never negative: a = 0, b = 2 gives 90 degrees and an x scale of
    // 2.
    item.rotation = std::atan2(m.b, m.a) * Rad2Deg;
    item.scale = {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d), 1};
    if (item.kind == DrawItem::Kind::Text)
        item.fontSize *= scaleFactor * item.scale.y;
}

} // namespace

// Replaces the whole content, so one list can be used again. Items are first gathered in component
// order with their sort fields filled in; nothing before the final sort may rely on their order.
void DrawList::Rebuild(const World& world) {
    items.clear();
    cameras.clear();
    const InputState& in = world.input();
    screenWidth = in.screenWidth();
    screenHeight = in.screenHeight();

    std::vector<const Camera*> cams;
    for (const Camera* c : world.FindObjectsOfType<Camera>())
        if (c->enabled())
            cams.push_back(c);
    // Cameras of equal depth keep the order they were found in. The cameras list is filled from
    // this sorted one, so an index into either means the same camera.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* c : cams)
        cameras.push_back({c->transform().position(), c->transform().rotation(), c->orthographicSize,
                           c->backgroundColor, screenWidth, screenHeight});
    // The first camera in depth order that sees the layer wins, so an object seen by two is listed
    // once. An object that none sees gives -1 and is left out.
    auto cameraFor = [&](const GameObject& o) {
        for (std::size_t i = 0; i < cams.size(); ++i)
            if (cams[i]->Sees(o.layer))
                return static_cast<int>(i);
        return -1;
    };

    std::vector<Canvas::Element> elements;
    std::vector<std::pair<const Canvas*, std::uint64_t>> canvasSequence;
    std::vector<const Dropdown*> openDropdowns;
    const std::vector<Component*> all = world.FindObjectsOfType<Component>();
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Component* c = all[index];
        // The place in the component list breaks ties between equal layers and orders.
        const auto sequence = static_cast<std::uint64_t>(index);
        if (const auto* canvas = dynamic_cast<const Canvas*>(c)) {
            // A disabled canvas is also missing from canvasSequence, which leaves out its open
            // drop-down lists below.
            if (!canvas->enabled() || !canvas->isRootCanvas())
                continue;
            canvasSequence.emplace_back(canvas, sequence);
            elements.clear();
            canvas->CollectGraphics(elements);
            const float scale = canvas->scaleFactor();
            for (std::size_t i = 0; i < elements.size(); ++i) {
                DrawItem item;
                item.source = elements[i].graphic;
                item.layer = canvas->sortingLayerRank();
                item.order = canvas->sortingOrder;
                item.sequence = sequence;
                item.subSequence = static_cast<std::uint32_t>(i);
                // Must come before PlaceOnScreen, which scales the font size only when the item is
                // already marked as text.
                FillGraphic(item, *elements[i].graphic);
                PlaceOnScreen(item, elements[i].placement, scale);
                items.push_back(std::move(item));
            }
            continue;
        }
        // Put off until the walk is over, because the canvas may come later in the component list
        // than its dropdown.
        if (const auto* dropdown = dynamic_cast<const Dropdown*>(c)) {
            if (dropdown->isExpanded())
                openDropdowns.push_back(dropdown);
            continue;
        }
        const auto* renderer = dynamic_cast<const Renderer*>(c);
        if (!renderer || !renderer->enabled())
            continue;
        const auto* graphic = dynamic_cast<const Graphic*>(renderer);
        if (graphic && graphic->canvas())
            continue; // drawn with its canvas
        const int camera = cameraFor(c->gameObject());
        if (camera < 0)
            continue;

        DrawItem item;
        item.source = c;
        item.layer = renderer->sortingLayerRank();
        item.order = renderer->sortingOrder;
        item.sequence = sequence;
        item.camera = camera;
        const Transform& t = c->transform();
        item.position = t.position();
        item.rotation = t.rotation();
        item.scale = t.lossyScale();
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
            if (sprite->sprite.empty())
                continue;
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = sprite->sprite;
            item.color = sprite->color;
            item.cornerColors = sprite->cornerColors;
            item.flipX = sprite->flipX;
            item.flipY = sprite->flipY;
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            if (line->positions.size() < 2)
                continue;
            item.kind = DrawItem::Kind::Line;
            item.points = line->WorldPositions();
            item.sprite = line->sprite;
            item.color = line->startColor;
            item.endColor = line->endColor;
            item.startWidth = line->startWidth;
            item.endWidth = line->endWidth;
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(renderer)) {
            if (ps->particles().empty())
                continue;
            item.kind = DrawItem::Kind::Particles;
            item.sprite = ps->sprite;
            item.color = ps->startColor;
            item.particles.reserve(ps->particles().size());
            // Particles follow the y scale alone, without its sign, so a flipped object does not
            // turn sizes negative: a y scale of -2 makes size 0.5 into 1.
            const float sizeScale = std::abs(item.scale.y);
            for (const Particle& p : ps->particles())
                item.particles.push_back({ps->WorldPosition(p), p.size * sizeScale, p.rotation, p.color});
        } else if (graphic) {
            // A graphic in the world: its rectangle in the object's own space, in world units.
            FillGraphic(item, *graphic);
            const auto* rt = c->GetComponent<RectTransform>();
            const Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
            const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
            const float k = RectTransform::kWorldUnitsPerCanvasUnit;
            // The pivot is the origin: with pivot (0.5, 0.5) and size 100 by 40, the quad runs
            // from (-50k, -20k) to (50k, 20k).
            item.quad = Corners({-pivot.x * size.x * k, -pivot.y * size.y * k, size.x * k, size.y * k});
            Bounds(item);
            item.fontSize *= k;
        } else {
            continue; // a renderer kind the backend does not know
        }
        items.push_back(std::move(item));
    }

    // Open drop-down lists draw over the rest of their canvas.
    for (const Dropdown* d : openDropdowns) {
        const auto* rt = d->GetComponent<RectTransform>();
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        // A dropdown without a RectTransform or canvas searches for null, which is never in the
        // list, so it is skipped before the canvas pointer is used.
        const auto found = std::find_if(canvasSequence.begin(), canvasSequence.end(),
                                        [&](const auto& entry) { return entry.first == canvas; });
        if (found == canvasSequence.end())
            continue;
        const float scale = canvas->scaleFactor();
        for (int row = 0; row < static_cast<int>(d->options.size()); ++row) {
            const RectTransform::Placement p = d->RowPlacement(row);
            DrawItem back;
            back.kind = DrawItem::Kind::Image;
            back.source = d;
            back.layer = canvas->sortingLayerRank();
            back.order = canvas->sortingOrder;
            back.sequence = found->second;
            // The high bit puts rows after the canvas's own elements, which count up from 0 under
            // the same sequence. Two numbers per row leave room for the label: row 3 has its back
            // at +6 and its label at +7.
            back.subSequence = 0x80000000u + static_cast<std::uint32_t>(row) * 2;
            back.sprite = d->itemSprite;
            back.color = d->itemColor;
            PlaceOnScreen(back, p, scale);
            // Copied after placing, so the label shares the row's quad and sort fields, and before
            // the back is moved into the list.
            DrawItem label = back;
            label.kind = DrawItem::Kind::Text;
            label.sprite.clear();
            label.subSequence += 1;
            label.text = d->options[static_cast<std::size_t>(row)];
            label.color = d->itemTextColor;
            // Scaled by hand, since PlaceOnScreen saw the row as an image and left the font size
            // alone.
            label.fontSize = static_cast<float>(d->itemFontSize) * scale * label.scale.y;
            items.push_back(std::move(back));
            items.push_back(std::move(label));
        }
    }

    // Sort small keys and move each item once: items carry strings and point lists, and shuffling them
    // through a sort was most of the cost of a frame's list.
    struct Key {
        int layer;
        int order;
        std::uint64_t sequence;
        std::uint32_t subSequence;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.push_back({items[i].layer, items[i].order, items[i].sequence, items[i].subSequence, i});
    // A later field counts only when all earlier ones are equal: layer 0 with order 5 still comes
    // before layer 1 with order 0.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.sequence != b.sequence)
            return a.sequence < b.sequence;
        return a.subSequence < b.subSequence;
    });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    // The keys hold positions in items, so items must not be added, removed or reordered between
    // making the keys and this loop.
    for (const Key& k : keys)
        sorted.push_back(std::move(items[k.index]));
    items.swap(sorted);
}

} // namespace Engine
