#pragma once
// The per-engine owner of drawing: the attached backend, the live world renderers, cameras,
// sprite animators, particle systems and the screen-space layers. Each frame it advances
// animators and particles in the Animation phase (on scaled time) and, in the Render phase,
// draws the world by sorting order (ties by creation order) through the main camera, then the
// layers by order. With no backend attached nothing is drawn, so logic tests and benchmarks pay
// only for the animation step.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class ParticleSystem;
class RenderLayer;
class Renderer;
class SpriteAnimator;
class WorldRenderer;

/// What the world is drawn through this frame: the camera's centre and zoom and the output.
struct CameraView {
    Vector2 center;
    float pixelsPerUnit = 64;
    float screenWidth = 720;
    float screenHeight = 1280;
    /// Screen pixel (origin bottom-left) of a world point.
    Vector2 WorldToScreen(Vector2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + screenWidth * 0.5f,
                (world.y - center.y) * pixelsPerUnit + screenHeight * 0.5f};
    }
    /// World point under a screen pixel.
    Vector2 ScreenToWorld(Vector2 screen) const {
        return {(screen.x - screenWidth * 0.5f) / pixelsPerUnit + center.x,
                (screen.y - screenHeight * 0.5f) / pixelsPerUnit + center.y};
    }
};

class RenderService final : public EngineService {
public:
    explicit RenderService(Engine& engine);
    ~RenderService() override;

    /// The current engine's service.
    static RenderService& Current() { return Engine::Current().Service<RenderService>(); }

    /// Makes `backend` the output (replacing and destroying any earlier one); null detaches.
    void Attach(std::unique_ptr<Renderer> backend);
    /// Hands the backend back to the caller; nothing is drawn afterwards.
    std::unique_ptr<Renderer> Detach();
    Renderer* renderer() const { return backend_.get(); }

    /// Adds a screen-space layer (not owned).
    void AddLayer(RenderLayer* layer);
    void RemoveLayer(RenderLayer* layer);

    /// Draws one frame now, as the Render phase does (screenshots between frames).
    void RenderNow();
    /// The view the world was (or would be) drawn through; the main camera's or a default.
    CameraView CurrentView() const;
    /// The camera the world is drawn through: the enabled camera tagged "MainCamera" that was
    /// enabled last, else the first enabled camera; null when there is none. Last, so that a
    /// camera brought in for a while (the hero's, which follows it) takes over from the scene's
    /// and hands back when it goes.
    Camera* mainCamera() const;

    /// World renderers drawn in the last frame (statistics, tests).
    int lastDrawnRenderers() const { return lastDrawn_; }
    /// Random stream of visual effects, kept apart from the game's own.
    RandomSource& effectsRandom() { return effectsRandom_; }

    // Registration by the components themselves (OnEnable/OnDisable).
    void Register(WorldRenderer* r);
    void Unregister(WorldRenderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(SpriteAnimator* a);
    void Unregister(SpriteAnimator* a);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);

private:
    void Animate();
    void Render();
    void SyncScreen();

    struct SortEntry {
        int order;
        int id;
        WorldRenderer* renderer;
    };
    Engine& engine_;
    std::unique_ptr<Renderer> backend_;
    std::vector<WorldRenderer*> renderers_;
    std::vector<SortEntry> sorted_;
    std::vector<Camera*> cameras_;
    // In the order they joined; one that leaves leaves a hole (it knows its place), closed with
    // the order kept before the next advance, so a crowd coming and going costs no search.
    std::vector<SpriteAnimator*> animators_;
    bool animatorHoles_ = false;
    std::vector<ParticleSystem*> particles_;
    std::vector<std::pair<RenderLayer*, int>> layers_;  // with the sequence they were added in
    std::vector<std::pair<RenderLayer*, int>> layerScratch_;
    int layerSequence_ = 0;
    int lastDrawn_ = 0;
    int animateHook_ = 0;
    int renderHook_ = 0;
    RandomSource effectsRandom_{0xeffec7};
};

}  // namespace engine
