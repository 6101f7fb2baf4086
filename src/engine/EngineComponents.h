#pragma once

namespace Engine {

// Registers the engine's own component classes (drawing, interface, audio, animation, touch areas) with
// the component registry, so content can name them. Call once at start-up, before content is loaded;
// later calls do nothing.
void RegisterEngineComponents();

} // namespace Engine
