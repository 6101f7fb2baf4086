/*
 * Converts between local and world space along the parent chain and keeps the tree's links. World
 * values are computed from the local fields on each call, and the world setters work by undoing
 * the parent's transform. A link is held on both sides, parent_ and the parent's children_, so
 * Detach and SetParent change both together.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace Engine {

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Up the chain, each level scaling, turning and moving the point into its
    // parent's space.
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = RotateZ(Vector3::Scale(p, t->localScale), t->localRotation) + t->localPosition;
    return p;
}

// Undoes TransformPoint in reverse: the outermost ancestor first through the recursion, then at
// each level the move, the turn and the scale.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 r = RotateZ(p - localPosition, -localRotation);
    // A zero scale cannot be undone; that axis gives 0 instead of a division by zero.
    auto div = [](float v, float s) { return s == 0 ? 0 : v / s; };
    return {div(r.x, localScale.x), div(r.y, localScale.y), div(r.z, localScale.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return localRotation + (parent_ ? parent_->rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::Detach() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    // Relies on this being in its parent's list, since erasing the end iterator is undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing itself and its own descendants keeps the tree free of cycles, which would make the
    // upward walks endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this)))
        return;
    // The old state is read before relinking, because these values depend on the parent chain.
    const bool wasActive = owner_.activeInHierarchy();
    const Vector3 worldPos = position();
    const float worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    if (worldPositionStays) {
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto div = [](float v, float s) { return s == 0 ? 0 : v / s; };
        // A world scale of 3 under a parent scaled by 2 becomes a local 1.5.
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    owner_.OnHierarchyActiveChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal: with three children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        // "Board/Slot_1_2" is taken one name per round; an empty path returns this transform
        // itself.
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_)
            if (c->owner_.name == name && !c->owner_.IsDestroyed()) {
                next = c;
                break;
            }
        at = next;
    }
    return const_cast<Transform*>(at);
}

// A transform counts as a child of itself, because the walk starts at this.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

} // namespace Engine
