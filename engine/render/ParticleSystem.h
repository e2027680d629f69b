#pragma once
// A small particle emitter, enough for a ray, a trail or a burst. Particles leave the object's
// position along its +x axis, spread over `spreadAngle` degrees (360: every way), and live
// `startLifetime` seconds of scaled time while their colour runs from startColor to endColor
// and their size from startSize to startSize * endSizeScale. Particles are kept in a buffer
// of maxParticles made once, so emitting and ageing allocate nothing.

#include "engine/render/WorldRenderer.h"

#include <vector>

namespace engine {

class Sprite;

class ParticleSystem : public WorldRenderer {
    OSTRA_COMPONENT(ParticleSystem, WorldRenderer)
public:
    static void Reflect(FieldTable<ParticleSystem>& t);

    bool playOnAwake = true;
    /// Emits for ever; otherwise for `duration` seconds after Play.
    bool looping = true;
    float duration = 1;
    float startLifetime = 1;
    /// World units per second.
    float startSpeed = 2;
    /// World units (a particle's width and height).
    float startSize = 0.3f;
    float endSizeScale = 1;
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0);
    /// Particles per second while emitting.
    float rateOverTime = 10;
    /// Particles emitted at once by Play.
    int burstCount = 0;
    float spreadAngle = 30;
    int maxParticles = 256;
    /// Particles stay where they were emitted; otherwise they move with the object.
    bool worldSpace = true;
    bool additive = false;
    /// Null draws a soft round dot.
    Sprite* sprite = nullptr;

    /// Starts emitting (and emits the burst).
    void Play();
    /// Stops emitting; living particles finish unless `clear`.
    void Stop(bool clear = false);
    /// Removes every living particle.
    void Clear();
    /// Emits `count` particles now (up to the free room).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    /// Living particles.
    int particleCount() const { return count_; }
    /// Where living particle `index` is (world space, or the object's space when not
    /// worldSpace); the origin when out of range.
    Vector2 particlePosition(int index) const {
        return index >= 0 && index < count_ ? particles_[static_cast<size_t>(index)].position : Vector2{};
    }
    /// Advances by `dt` seconds (the service calls it each frame with scaled time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Render(Renderer& renderer, const CameraView& view) override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age;
        float lifetime;
    };
    void EnsureBuffer();
    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false;
    float emitClock_ = 0;
    float playTime_ = 0;
};

}  // namespace engine
