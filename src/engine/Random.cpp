/*
 * Forwards static random calls to the current world's generator, so draws and reseeding affect
 * that world's sequence and no separate state.
 */
#include "engine/Random.h"

#include "engine/World.h"

namespace Engine {

int Random::Range(int min, int max) {
    return World::Current().random().Range(min, max);
}
float Random::Range(float min, float max) {
    return World::Current().random().Range(min, max);
}
float Random::value() {
    return World::Current().random().value();
}
void Random::InitState(std::uint64_t seed) {
    World::Current().random().Seed(seed);
}

} // namespace Engine
