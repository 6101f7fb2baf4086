#pragma once

#include "engine/Math.h"

#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// Where an object sits: local position, scale and rotation about the viewing axis relative to its parent.
// World values are derived on request, so moving a parent moves the whole subtree for free.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vector3 localPosition;
    Vector3 localScale = Vector3::one();
    float localRotation = 0; // degrees, counter-clockwise

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Re-parents; by default the world position, rotation and scale stay where they are.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Finds a descendant by a slash-separated path of names ("Board/Slot_1_2").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class World;
    void Detach();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace Engine
