/*
 * Saves the wrapped store on destruction; a failed save is only logged.
 */
#include "platform/sdl/QuitSavingStore.h"

#include <spdlog/spdlog.h>

namespace Zelk::Sdl {

QuitSavingStore::~QuitSavingStore() {
    if (!store_->Save())
        spdlog::warn("the player's progress of this session could not be written");
}

} // namespace Zelk::Sdl
