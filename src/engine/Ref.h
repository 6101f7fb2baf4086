/*
 * Holds a pointer together with one count on a block taken from the target object, and hands the
 * pointer out only while that block still names a target. Raw pointers, converted handles and copy
 * assignment go through Reset, which looks up the block; the copy constructor and the moves pass
 * the block on directly. Dereferencing, comparing and hashing read through get(), so a dead target
 * looks like null to them.
 */
#pragma once

#include "engine/Object.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace Engine {

// A weak reference to a scene object or component. Reads as null once its target has been destroyed,
// so a cell's chip, a chip's cell or a routine's remembered target never dangle.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(const Ref& o) : block_(o.block_), ptr_(o.ptr_) {
        if (block_)
            block_->Retain();
    }
    Ref(Ref&& o) noexcept : block_(o.block_), ptr_(o.ptr_) {
        o.block_ = nullptr;
        o.ptr_ = nullptr;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) { Reset(o.get()); }
    ~Ref() {
        if (block_)
            block_->Release();
    }

    Ref& operator=(const Ref& o) {
        // Going through get() means a handle whose target has died is copied as empty, without
        // keeping its block.
        if (this != &o)
            Reset(o.get());
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            if (block_)
                block_->Release();
            block_ = o.block_;
            ptr_ = o.ptr_;
            o.block_ = nullptr;
            o.ptr_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    T* get() const { return block_ && block_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    // Needs a live target, since get() gives null otherwise.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void Reset(T* target) {
        detail::RefBlock* block = nullptr;
        if (target) {
            // Any T that lives in a world derives from Object (maybe through an interface side branch).
            const Object* object = ObjectOf(target);
            // A target already marked destroyed leaves the handle empty.
            if (object && !object->IsDestroyed()) {
                block = object->refBlock();
                block->Retain();
            }
        }
        // The new block was retained first, so resetting to the same target cannot drop its last
        // count in between.
        if (block_)
            block_->Release();
        block_ = block;
        ptr_ = block ? target : nullptr;
    }

    static const Object* ObjectOf(T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return dynamic_cast<const Object*>(target);
    }

    detail::RefBlock* block_ = nullptr;
    T* ptr_ = nullptr;
};

} // namespace Engine

template <class T> struct std::hash<Engine::Ref<T>> {
    // Hashes the pointer that == compares, so equal handles hash alike.
    std::size_t operator()(const Engine::Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};
