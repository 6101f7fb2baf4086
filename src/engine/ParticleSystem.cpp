/*
 * Advances an emitter's particles through game time. Awake may call Play, which opens a cycle;
 * Update then passes the frame time to Simulate, which ages the live particles, drops the dead and
 * emits new ones through Emit. Two flags steer this: emitting_ ends with the last cycle, while
 * playing_ lasts until the final particle is gone.
 */
#include "engine/ParticleSystem.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Particles fade over the last part of their life rather than vanish.
constexpr float kFadeShare = 0.25f;
} // namespace

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime);
}

void ParticleSystem::Play() {
    // A second call during emission changes nothing; once emission has ended, a call restarts the
    // cycle even while old particles live on.
    if (playing_ && emitting_)
        return;
    playing_ = true;
    emitting_ = true;
    burstDue_ = true;
    cycleTime_ = 0;
    emissionDebt_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
    burstDue_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::Local ? transform().TransformPoint(p.position) : p.position;
}

void ParticleSystem::Emit(int count) {
    Pcg32& random = world().effectsRandom();
    const Vector3 origin = simulationSpace == SimulationSpace::World ? transform().position() : Vector3{};
    // maxParticles caps the live total, so what exceeds it is dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float angle = random.Range(0.0f, 360.0f) * Deg2Rad;
        const Vector3 dir{std::cos(angle), std::sin(angle), 0};
        // The square root spreads particles evenly over the disc; a plain draw would crowd the
        // centre. A draw of 0.25 lands at half the radius.
        const float r = shapeRadius > 0 ? shapeRadius * std::sqrt(random.value()) : 0.0f;
        Particle p;
        p.position = origin + dir * r;
        p.velocity = dir * startSpeed;
        p.size = startSize;
        p.rotation = startRotation;
        p.color = startColor;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Age and move what is out first, so a particle born this step starts at its birth place.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravityModifier * dt;
        p.position += p.velocity * dt;
        const float left = p.lifetime - p.age;
        const float fade = p.lifetime * kFadeShare;
        p.color.a = startColor.a * (fade > 0 && left < fade ? Clamp01(left / fade) : 1.0f);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_)
        return;
    if (emitting_) {
        if (burstDue_) {
            burstDue_ = false;
            Emit(burstCount);
        }
        cycleTime_ += dt;
        // Counts just the time before the cycle's end: duration 1 and a 0.1 s step reaching 1.04
        // give 0.06 s.
        const double emitted = std::min(cycleTime_, static_cast<double>(duration)) - (cycleTime_ - dt);
        if (emissionRate > 0 && emitted > 0) {
            emissionDebt_ += emitted * emissionRate;
            const int n = static_cast<int>(emissionDebt_);
            // The fraction carries over: at 10 per second, a 0.25 s step owes 2.5, emits 2 and
            // keeps 0.5, so the next emits 3.
            emissionDebt_ -= n;
            Emit(n);
        }
        if (cycleTime_ >= duration) {
            if (loop && duration > 0) {
                cycleTime_ = std::fmod(cycleTime_, static_cast<double>(duration));
                burstDue_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty())
        playing_ = false;
}

} // namespace Engine
