/*
 * Finds the enabled box colliders under a point and ranks them topmost first. The overload taking
 * a world does the work: it gathers hits, ties each to its object's first enabled renderer and
 * sorts them by how that renderer is drawn. The other two calls go through it with the current
 * world, OverlapPoint keeping just the front entry.
 */
#include "engine/Physics2D.h"

#include "engine/BoxCollider2D.h"
#include "engine/Renderer.h"
#include "engine/World.h"

#include <algorithm>
#include <tuple>

namespace Engine {

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(const World& world, Vector2 point, int layerMask) {
    struct Hit {
        BoxCollider2D* collider;
        const Renderer* renderer;
        std::size_t order; // creation: of the renderer when there is one, else of the collider
    };
    std::vector<Hit> hits;
    const std::vector<BoxCollider2D*> colliders = world.FindObjectsOfType<BoxCollider2D>();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        BoxCollider2D* c = colliders[i];
        if (!c->enabled() || !LayerMask::Contains(layerMask, c->gameObject().layer) ||
            !c->OverlapPoint(point))
            continue;
        const Renderer* r = nullptr;
        for (const Renderer* candidate : c->gameObject().GetComponents<Renderer>())
            if (candidate->enabled()) {
                r = candidate;
                break;
            }
        hits.push_back({c, r, i});
    }
    // The renderer list is fetched just when a ranking needs it. Its index then replaces the
    // collider's index as the tie-break.
    if (hits.size() > 1 && std::any_of(hits.begin(), hits.end(), [](const Hit& h) { return h.renderer; })) {
        const std::vector<Renderer*> renderers = world.FindObjectsOfType<Renderer>();
        for (Hit& h : hits)
            if (h.renderer)
                h.order = static_cast<std::size_t>(std::find(renderers.begin(), renderers.end(), h.renderer) -
                                                   renderers.begin());
    }
    // The leading 1 or 0 keeps drawn and undrawn hits apart, so renderer and collider indices are
    // never compared with each other.
    auto key = [](const Hit& h) {
        return h.renderer
                   ? std::make_tuple(1, h.renderer->sortingLayerRank(), h.renderer->sortingOrder, h.order)
                   : std::make_tuple(0, 0, 0, h.order);
    };
    // Descending, so sorting order 5 comes before 3 within a layer. Colliders sharing a renderer
    // have equal keys and keep the order in which the world listed them.
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) { return key(a) > key(b); });
    std::vector<BoxCollider2D*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits)
        out.push_back(h.collider);
    return out;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return OverlapPointAll(World::Current(), point, layerMask);
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    const std::vector<BoxCollider2D*> hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace Engine
