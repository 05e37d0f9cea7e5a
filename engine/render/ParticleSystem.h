#pragma once
// Camera-facing particles: bursts and a steady rate, each particle with a lifetime, a start
// speed out of a cone around the object's forward, gravity, and size and colour blended from
// start to end over its life. Plays when its object becomes active (playOnEnable), on scaled
// time. Particles live in world space once emitted.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Texture.h"

namespace eng {

class ParticleSystem : public Behaviour {
  public:
    struct Burst {
        float time = 0.f;  // seconds after the start of each cycle
        int count = 10;
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 1.f;  // length of one cycle, seconds
    bool looping = false;
    bool playOnEnable = true;
    float startLifetime = 1.f;  // seconds
    float startSpeed = 4.f;     // metres per second
    float randomness = 0.3f;    // lifetime and speed vary by up to this fraction
    float startSize = 0.4f;     // metres
    float endSize = 0.f;        // size at the end of life
    glm::vec4 startColor{1.f, 0.9f, 0.5f, 1.f};
    glm::vec4 endColor{1.f, 0.4f, 0.1f, 0.f};
    float gravity = 0.f;       // times 9.81 m/s^2 downward
    float emissionRate = 0.f;  // particles per second while a cycle runs
    std::vector<Burst> bursts;
    float coneAngle = 25.f;   // degrees around forward; 180 sends them every way
    float shapeRadius = 0.f;  // particles start inside a sphere this big
    int maxParticles = 256;
    bool additive = true;              // added light (sparks, fire); false: alpha blended
    bool round = true;                 // soft round dots; false: the plain (textured) quad
    std::shared_ptr<Texture> texture;  // null: white

    void Play();
    // Makes room for maxParticles now, so the first Play allocates nothing: for a system first
    // shown in the middle of a race, called by its builder once the fields are set.
    void ReserveParticles();
    // Stops emitting; with clear the living particles go at once.
    void Stop(bool clear = false);
    // Sends count particles now (playing or not).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Still showing something: playing, or particles alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float SizeAt(const Particle& p) const;
    glm::vec4 ColorAt(const Particle& p) const;

    // Advances by dt seconds (Update does this on scaled time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static const std::vector<ParticleSystem*>& All();

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.f;
    float rateCarry_ = 0.f;
    size_t nextBurst_ = 0;
};

}  // namespace eng
