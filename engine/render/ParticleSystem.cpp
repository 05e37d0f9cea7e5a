/*
 * Runs a particle emitter on the CPU: Play resets the cycle, Update passes the frame time to
 * Simulate, and Simulate ages and moves the living particles before it sends out new ones through
 * Emit. Bursts are walked by an index that starts over with each cycle, while the steady rate
 * carries its fraction from frame to frame. Particles already alive keep moving after emission
 * ends, unless Stop is told to clear them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/InstanceList.h"

namespace eng {

ParticleSystem::ParticleSystem() { InstanceList<ParticleSystem>::Add(this); }
ParticleSystem::~ParticleSystem() { InstanceList<ParticleSystem>::Remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return InstanceList<ParticleSystem>::All();
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::ReserveParticles() {
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::Play() {
    ReserveParticles();
    // Simulate stops at the first burst still to come, so an unsorted list would hold back earlier
    // bursts behind a later one.
    std::sort(bursts.begin(), bursts.end(),
              [](const Burst& a, const Burst& b) { return a.time < b.time; });
    playing_ = true;
    cycleTime_ = 0.f;
    rateCarry_ = 0.f;
    nextBurst_ = 0;
    // Bursts at time 0 go out on the first frame.
    Simulate(0.f);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 forward = t.forward(), right = t.right(), up = t.up();
    const float halfCone = glm::radians(std::clamp(coneAngle, 0.f, 180.f));
    // At maxParticles the rest of the count is dropped, not kept for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction within the cone: uniform over the cap's area.
        const float cosTheta = 1.f - Random::Value() * (1.f - std::cos(halfCone));
        // Rounding can take the difference just below zero, where the root would give NaN.
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = Random::Value() * glm::two_pi<float>();
        const glm::vec3 dir =
            forward * cosTheta + (right * std::cos(phi) + up * std::sin(phi)) * sinTheta;
        // One draw drives speed and lifetime in opposite directions: vary = 1.3 gives 1.3 times
        // the speed and 0.7 times the lifetime. The floor of 0.01 keeps the lifetime above zero,
        // since SizeAt and ColorAt divide by it.
        const float vary = 1.f + Random::Range(-randomness, randomness);
        particles_.push_back({origin + Random::InsideUnitSphere() * shapeRadius,
                              dir * startSpeed * vary, 0.f,
                              std::max(startLifetime * (2.f - vary), 0.01f)});
    }
}

void ParticleSystem::Simulate(float dt) {
    const glm::vec3 fall(0.f, -9.81f * gravity * dt, 0.f);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so order is not kept. i stays where it is because
            // the particle moved in has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    cycleTime_ += dt;
    while (true) {
        // Capped at duration, so a burst timed after the cycle's end does not go out.
        const float cycleEnd = std::min(cycleTime_, duration);
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleEnd)
            Emit(bursts[nextBurst_++].count);
        if (cycleTime_ < duration) break;
        if (!looping) {
            playing_ = false;
            break;
        }
        // Keeps the overshoot, so a long frame plays each cycle it spans: with duration 1, 2.5
        // becomes 1.5, then 0.5. The floor lets the loop end when duration is zero.
        cycleTime_ -= std::max(duration, 1e-3f);
        nextBurst_ = 0;
    }
    if (playing_ && emissionRate > 0.f) {
        // At 10 per second and 0.016 s a frame this grows by 0.16; the seventh frame reaches 1.12,
        // emits one particle and carries 0.12 on.
        rateCarry_ += emissionRate * dt;
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return glm::mix(startSize, endSize, p.age / p.lifetime);
}

glm::vec4 ParticleSystem::ColorAt(const Particle& p) const {
    return glm::mix(startColor, endColor, p.age / p.lifetime);
}

}  // namespace eng
