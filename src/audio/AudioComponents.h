#pragma once

namespace Zelk {

// Registers the audio component classes with the component registry (the reset of their class-wide state
// is the folder's row of the game's module table). Call once at start-up, before content is loaded; later
// calls do nothing.
void RegisterAudioComponents();

} // namespace Zelk
