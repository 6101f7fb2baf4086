#pragma once

#include <cstdint>

namespace Engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it. The object drops its target pointer the moment it is
// marked for destruction, so every Ref reads null from then on, while the block itself lives until the
// last Ref lets go. A world runs on one thread, so the count is a plain integer.
struct RefBlock {
    Object* target = nullptr;
    std::uint32_t count = 0;

    void Retain() { ++count; }
    void Release() {
        if (--count == 0)
            Free();
    }
    // Out of line: g++ 12, seeing the delete inlined into a Ref's destructor, warns of a use after free
    // that cannot happen (-Wuse-after-free) and the optimised build stops.
    void Free();
};
} // namespace detail

// Base of everything that lives in a world and can be destroyed: scene objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the moment Destroy marks this object (or an ancestor), though memory lives until frame end.
    bool IsDestroyed() const { return destroyed_; }

    detail::RefBlock* refBlock() const { return block_; }

protected:
    void MarkDestroyed() {
        block_->target = nullptr;
        destroyed_ = true;
    }

private:
    detail::RefBlock* block_;
    bool destroyed_ = false; // read by the frame loop without the Ref block
};

// Marks an object or component for destruction (see World for the frame-end freeing).
void Destroy(Object* object);
// Destroys a scene object after `delay` seconds of game time.
void Destroy(class GameObject* object, float delay);

} // namespace Engine
