#pragma once

namespace Zelk {

// Registers the audio component classes with the component registry and the reset of their class-wide
// state. Call once at start-up, before content is loaded; later calls do nothing.
void RegisterAudioComponents();

} // namespace Zelk
