/*
 * Keeps an emitter's living particles packed in the first `count_` slots of its buffer and draws
 * them as one batch of textured quads. Play resets the clocks and fires the burst; Simulate ages,
 * moves and drops particles, then emits by rate; Render only reads the result. Every particle is
 * born in Emit, which both Play and Simulate call. Velocity and lifetime are stored at birth,
 * whereas size, colour and sprite are read from the emitter when drawing, so changing those also
 * alters particles already alive.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A soft white dot: what a particle looks like without a sprite.
const Texture& Dot() {
    static const Texture* dot = [] {
        constexpr int n = 32;
        std::vector<uint32_t> px(n * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Alpha is full out to distance 0.6 and eases to zero at 1. At 0.8, a is 0.5, and
                // the smoothstep below gives 0.5 * 0.5 * 2 = 0.5.
                float a = Mathf::Clamp01((1.0f - d) * 2.5f);
                px[static_cast<size_t>(y * n + x)] = PackColor({1, 1, 1, a * a * (3 - 2 * a)});
            }
        auto* t = new Texture(n, n, std::move(px));  // shared for the process
        t->SetName("ParticleDot");
        return t;
    }();
    return *dot;
}

// Geometry buffers shared by all emitters, so their capacity is reused from draw to draw. Render
// refills them from empty, so nothing in them may be relied on after it returns.
struct Scratch {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};
Scratch& S() {
    static Scratch s;
    return s;
}

}  // namespace

// Lists the settings only; the buffer, the count and the clocks are running state and stay out.
void ParticleSystem::Reflect(FieldTable<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("additive", &ParticleSystem::additive)
        .Field("sprite", &ParticleSystem::sprite);
}

void ParticleSystem::Awake() { EnsureBuffer(); }

void ParticleSystem::OnEnable() {
    WorldRenderer::OnEnable();
    // This puts the emitter on the list whose Simulate is called each frame, and comes before
    // Play.
    RenderService::Current().Register(this);
    // As with common engines, an emitter that plays on awake starts each time it is activated
    // (pooled effects restart when reused).
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    WorldRenderer::OnDisable();
    // The engine or its service may already be gone during teardown, so both are looked up in a
    // way that allows null.
    if (Engine* e = Engine::CurrentOrNull())
        if (RenderService* s = e->FindService<RenderService>()) s->Unregister(this);
    playing_ = false;
    Clear();
}

// Follows later changes of maxParticles, since Play and Emit call it again. Shrinking cuts
// `count_` down too, which keeps every index below `count_` valid; a negative maximum gives an
// empty buffer.
void ParticleSystem::EnsureBuffer() {
    size_t want = static_cast<size_t>(std::max(0, maxParticles));
    if (particles_.size() != want) {
        particles_.resize(want);
        count_ = std::min(count_, static_cast<int>(want));
    }
}

// Living particles are kept, so calling it again restarts the duration and adds another burst on
// top of them.
void ParticleSystem::Play() {
    EnsureBuffer();
    playing_ = true;
    playTime_ = 0;
    emitClock_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    EnsureBuffer();
    if (count <= 0 || startLifetime <= 0) return;
    RandomSource& rnd = RenderService::Current().effectsRandom();
    const Matrix4x3& m = transform()->localToWorldMatrix();
    // Object-space particles start at zero because Render applies the object's matrix to them
    // later.
    const Vector3 origin = worldSpace ? m.t : Vector3{};
    // The spread is centred on +x: 30 degrees gives angles from -15 to 15.
    const float half = std::clamp(spreadAngle, 0.0f, 360.0f) * 0.5f;
    // What does not fit is dropped, not queued: with 256 slots and 250 living, a request for 10
    // adds 6.
    int room = static_cast<int>(particles_.size()) - count_;
    for (int i = 0; i < std::min(count, room); ++i) {
        float a = rnd.Range(-half, half) * kDeg2Rad;
        Vector3 dir{std::cos(a), std::sin(a), 0};
        if (worldSpace) {
            // The object's turn and mirror decide where "forward" is.
            Vector3 d = m.MultiplyVector(dir);
            // Normalizing takes the object's scale back out, so it does not change the particle's
            // speed.
            dir = Vector3{d.x, d.y, 0}.normalized();
        }
        Particle& p = particles_[static_cast<size_t>(count_++)];
        p.position = {origin.x, origin.y};
        p.velocity = Vector2{dir.x, dir.y} * startSpeed;
        p.age = 0;
        p.lifetime = startLifetime;
    }
}

// Existing particles are advanced before new ones are emitted, so a newborn is first drawn at its
// starting point with age 0.
void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap, and `i` stays put so that the moved one is
            // aged in this same step. Buffer order is therefore not birth order.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    float emitting = dt;
    if (!looping) {
        // Only the part of the step inside the duration emits: with duration 1, playTime_ 0.9 and
        // dt 0.3, about 0.1 seconds count.
        emitting = std::min(dt, std::max(0.0f, duration - playTime_));
        // Emit does not look at `playing_`, so the final share below still comes out.
        if (playTime_ + dt >= duration) playing_ = false;
    }
    playTime_ += dt;
    emitClock_ += emitting * std::max(0.0f, rateOverTime);
    // Whole particles are emitted and the fraction is carried over. At rate 10 and steps of 0.016
    // the clock gains 0.16 each time, so the seventh step reaches 1.12, emits one and keeps 0.12.
    int n = static_cast<int>(emitClock_);
    emitClock_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

void ParticleSystem::Render(Renderer& renderer, const CameraView& view) {
    if (count_ == 0) return;
    const Texture* tex = sprite && sprite->texture() ? sprite->texture() : &Dot();
    Rect src = sprite && sprite->texture()
                   ? sprite->rect()
                   : Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    const float iw = 1.0f / static_cast<float>(tex->width()), ih = 1.0f / static_cast<float>(tex->height());
    // Source rectangles count from the image's top, so `src.y` gives the top v and `yMax` the
    // bottom one.
    const float u0 = src.x * iw, u1 = src.xMax() * iw, vt = src.y * ih, vb = src.yMax() * ih;
    const Matrix4x3& m = transform()->localToWorldMatrix();
    Scratch& s = S();
    s.vertices.clear();
    s.indices.clear();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        // Linear from full size to the end scale: startSize 0.3 with endSizeScale 2 is 0.45 at
        // half life.
        float size = startSize * (1.0f + (endSizeScale - 1.0f) * t);
        Color c = Color::Lerp(startColor, endColor, t);
        if (c.a <= 0 || size <= 0) continue;
        Vector2 center, ax, ay;
        // World-space particles stay upright squares whatever the object's turn or scale; a size
        // of 0.3 at 64 pixels per unit gives half axes of 9.6 pixels.
        if (worldSpace) {
            center = view.WorldToScreen(p.position);
            ax = {size * 0.5f * view.pixelsPerUnit, 0};
            ay = {0, size * 0.5f * view.pixelsPerUnit};
        } else {
            Vector3 w = m.MultiplyPoint({p.position.x, p.position.y, 0});
            center = view.WorldToScreen({w.x, w.y});
            // Sending the half axes through the matrix makes each quad turn, scale and mirror with
            // the object.
            Vector3 x = m.MultiplyVector({size * 0.5f, 0, 0}), y = m.MultiplyVector({0, size * 0.5f, 0});
            ax = Vector2{x.x, x.y} * view.pixelsPerUnit;
            ay = Vector2{y.x, y.y} * view.pixelsPerUnit;
        }
        // Indices are relative to the whole batch, so each quad starts from the vertices already
        // stored; skipped particles leave no gap.
        int b = static_cast<int>(s.vertices.size());
        s.vertices.push_back({center - ax - ay, c, {u0, vb}});
        s.vertices.push_back({center + ax - ay, c, {u1, vb}});
        s.vertices.push_back({center + ax + ay, c, {u1, vt}});
        s.vertices.push_back({center - ax + ay, c, {u0, vt}});
        s.indices.insert(s.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    if (s.indices.empty()) return;
    renderer.DrawGeometry(tex, s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
                          static_cast<int>(s.indices.size()),
                          additive ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace engine
