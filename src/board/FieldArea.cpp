#include "board/FieldArea.h"

#include "board/GameCamera.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace Zelk {

thread_local Engine::Vector2 FieldArea::position;
thread_local Engine::Vector2 FieldArea::size;
thread_local Engine::Vector2 FieldArea::screen_size;

FieldArea* FieldArea::Find() {
    if (FieldArea* area = main)
        return area;
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->FindObjectOfType<FieldArea>() : nullptr;
}

void FieldArea::Awake() {
    rect = GetComponent<Engine::RectTransform>();
    // Authors tint the area so they can see it while laying out the page; players must not.
    if (auto* placeholder = GetComponent<Engine::Image>())
        placeholder->SetEnabled(false);
}

void FieldArea::OnEnable() {
    UpdateParameters();
    if (GameCamera::main)
        GameCamera::main->RestartResizing();
}

void FieldArea::UpdateParameters() {
    const Engine::RectTransform* r = rect.get();
    if (!r)
        return;
    const Engine::Rect parent = r->parentRect();
    size = r->rect().size();
    screen_size = parent.size();
    // The centre's offset from the parent's centre: the anchored position of an area anchored at the
    // centre, and still the right offset for an area stretched between the page's bars.
    const Engine::Vector2 anchorsMin{parent.width * r->anchorMin.x, parent.height * r->anchorMin.y};
    const Engine::Vector2 anchorsMax{parent.width * r->anchorMax.x, parent.height * r->anchorMax.y};
    const Engine::Vector2 lowerLeft = anchorsMin + r->offsetMin();
    const Engine::Vector2 upperRight = anchorsMax + r->offsetMax();
    position = (lowerLeft + upperRight) * 0.5f - parent.size() * 0.5f;
}

} // namespace Zelk
