#pragma once

#include "engine/Math.h"
#include "engine/Renderer.h"

#include <string>
#include <vector>

namespace Engine {

// One live particle. Positions are in the system's simulation space (see ParticleSystem::simulationSpace).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 1;
    float rotation = 0; // degrees
    Color color = Color::white();
    float age = 0;
    float lifetime = 1;
};

// A small emitter simulated in game time: particles leave the object in random directions at startSpeed,
// live startLifetime seconds and fade out over the last quarter of it. Random draws come from the world's
// effects generator, so a seed repeats the same particles and art never changes the game's own draws.
//
// Timeline: Play starts a cycle of `duration` seconds; a burst of burstCount leaves at the start of each
// cycle, and emissionRate particles per second leave during it. Without `loop` emission ends with the
// cycle, and the system keeps playing until its last particle has died. Stop ends emission at once; the
// particles already out live on. Clear removes them.
class ParticleSystem : public Renderer {
public:
    enum class SimulationSpace { Local, World };

    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 1; // world units per second
    float startSize = 0.2f;
    float startRotation = 0;
    Color startColor = Color::white();
    float emissionRate = 0; // particles per second
    int burstCount = 10;
    int maxParticles = 500;
    float shapeRadius = 0;     // particles start at a random point of this circle around the object
    float gravityModifier = 0; // world units per second², downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::string sprite; // the picture of one particle; empty draws soft dots

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // True while playing or while particles are still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return static_cast<float>(cycleTime_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is in the world right now, whatever the simulation space.
    Vector3 WorldPosition(const Particle& p) const;

    // Advances the simulation; Update calls it with the game's frame time. Tools may call it directly.
    void Simulate(float dt);

protected:
    void Update() override;
    void Awake() override;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    double cycleTime_ = 0;
    double emissionDebt_ = 0;
};

} // namespace Engine
