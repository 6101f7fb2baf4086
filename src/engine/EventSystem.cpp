#include "engine/EventSystem.h"

#include "engine/Canvas.h"
#include "engine/Dropdown.h"
#include "engine/Graphic.h"
#include "engine/Selectable.h"
#include "engine/World.h"

#include <algorithm>

namespace Engine {

EventSystem* EventSystem::current() {
    World* world = World::CurrentOrNull();
    return world ? &world->eventSystem() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
    const EventSystem* es = current();
    return es && es->pointerOverGameObject();
}

bool EventSystem::pointerOverGameObject() const {
    Look();
    return over_;
}

Graphic* EventSystem::hovered() const {
    Look();
    return hovered_.get();
}

void EventSystem::Look() const {
    if (looked_ || !world_)
        return;
    looked_ = true;
    hovered_ = RaycastAt(*world_, pointer_);
    bool overRow = false;
    for (const Dropdown* d : world_->FindObjectsOfType<Dropdown>())
        overRow = overRow || (d->isExpanded() && d->RowAt(pointer_) >= 0);
    over_ = hovered_ || overRow;
}

Graphic* EventSystem::RaycastAt(const World& world, Vector2 screen) {
    // Canvases in drawing order; the last graphic hit is the one on top.
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas())
            canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const int la = a->sortingLayerRank(), lb = b->sortingLayerRank();
        return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
    });
    std::vector<Canvas::Element> elements;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const float scale = (*it)->scaleFactor();
        const Vector2 point = screen / scale;
        elements.clear();
        (*it)->CollectGraphics(elements);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (!e->graphic->raycastTarget || !e->placement.toCanvas.Invertible())
                continue;
            if (e->placement.rect.Contains(e->placement.toCanvas.Inverse().Apply(point)))
                return e->graphic;
        }
    }
    return nullptr;
}

Selectable* EventSystem::SelectableOf(Graphic* graphic) {
    for (const Transform* t = graphic ? &graphic->transform() : nullptr; t; t = t->parent())
        if (Selectable* s = t->gameObject().GetComponent<Selectable>())
            return s;
    return nullptr;
}

void EventSystem::Process(World& world) {
    const InputState& in = world.input();
    const bool touch = in.touchCount() > 0;
    // A finger wins over the mouse: backends that also report the finger as a mouse would click twice.
    const Touch finger = touch ? in.GetTouch(0) : Touch{};
    const Vector2 p = touch ? finger.position : in.mousePosition();
    const bool down = touch ? finger.phase == TouchPhase::Began : in.GetMouseButtonDown(0);
    const bool up = touch ? finger.phase == TouchPhase::Ended || finger.phase == TouchPhase::Canceled
                          : in.GetMouseButtonUp(0);
    const bool held = touch ? !up : in.GetMouseButton(0);

    world_ = &world;
    pointer_ = p;
    looked_ = false;
    // What lies under the pointer is looked up at once when a press or a release needs it; otherwise only
    // when someone asks, as most frames nobody does and the look walks every canvas's tree.
    if (!down && !up) {
        if (held)
            if (Selectable* s = pressed_.get(); s && s->IsInteractable())
                s->OnDrag(p);
        return;
    }
    Look();
    Graphic* top = hovered_.get();
    std::vector<Dropdown*> open;
    Dropdown* rowOwner = nullptr;
    int row = -1;
    for (Dropdown* d : world.FindObjectsOfType<Dropdown>()) {
        if (!d->isExpanded())
            continue;
        open.push_back(d);
        if (const int r = d->RowAt(p); r >= 0) {
            rowOwner = d;
            row = r;
        }
    }

    if (down) {
        pressed_ = nullptr;
        rowDropdown_ = nullptr;
        pressedRow_ = -1;
        if (!open.empty()) {
            // An open list takes the next press: a row picks on release, anything else just closes it.
            if (rowOwner) {
                rowDropdown_ = rowOwner;
                pressedRow_ = row;
            } else {
                for (Dropdown* d : open)
                    d->Hide();
            }
        } else if (Selectable* s = SelectableOf(top); s && s->IsInteractable()) {
            pressed_ = s;
            s->pressed_ = true;
            s->OnPointerDown(p);
        }
    } else if (held) {
        if (Selectable* s = pressed_.get(); s && s->IsInteractable())
            s->OnDrag(p);
    }

    if (up) {
        if (Dropdown* d = rowDropdown_.get(); d && pressedRow_ >= 0 && d->RowAt(p) == pressedRow_) {
            d->Hide();
            d->SetValue(pressedRow_);
        }
        // A control switched off while held has lost its press (OnDisable cleared it).
        if (Selectable* s = pressed_.get(); s && s->pressed_) {
            s->pressed_ = false;
            if (s->IsInteractable())
                s->OnPointerUp(p, SelectableOf(top) == s);
        }
        pressed_ = nullptr;
        rowDropdown_ = nullptr;
        pressedRow_ = -1;
    }
}

} // namespace Engine
