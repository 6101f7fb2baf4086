/*
 * Gives each object a counted block that can outlive it.
 */
#include "engine/Object.h"

namespace Engine {

void detail::RefBlock::Free() {
    delete this;
}

Object::Object() : block_(new detail::RefBlock{this, 1}) {}

Object::~Object() {
    // Must precede Release, which may free the block.
    block_->target = nullptr;
    block_->Release();
}

} // namespace Engine
