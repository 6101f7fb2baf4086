/*
 * Defines the base store's virtual destructor, through which derived stores can be deleted.
 */
#include "engine/KeyValueStore.h"

namespace Engine {

KeyValueStore::~KeyValueStore() = default;

} // namespace Engine
