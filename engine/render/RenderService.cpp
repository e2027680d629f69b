/*
 * Holds the lists of live components and runs them from two engine hooks, one that advances
 * animators and particles and one that draws. Components enter and leave through the Register and
 * Unregister overloads. World renderers and animators remember their own slot, which makes leaving
 * cheap, while the shorter paths for cameras and particle systems search their lists. Drawing
 * works on sorted copies, so the order of the world renderer list carries no meaning, whereas the
 * camera order decides which camera is used. Screen's size follows the backend while one is
 * attached.
 */
#include "engine/render/RenderService.h"

#include "engine/core/GameObject.h"
#include "engine/core/MemoryHints.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/WorldRenderer.h"

#include <algorithm>

namespace engine {
namespace {
// Animators run with the other animation work; tweens may come before or after, as they like.
constexpr int kAnimateOrder = 50;
constexpr int kRenderOrder = 0;

// Keeps the order of the remaining entries, which mainCamera depends on; a value that is not
// listed changes nothing.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

RenderService::RenderService(Engine& engine) : engine_(engine) {
    renderers_.reserve(1024);
    sorted_.reserve(1024);
    // Both hooks capture `this`, so the destructor has to remove them.
    animateHook_ = engine_.AddHook(
        FramePhase::Animation, [this] { Animate(); }, kAnimateOrder);
    renderHook_ = engine_.AddHook(
        FramePhase::Render, [this] { Render(); }, kRenderOrder);
}

RenderService::~RenderService() {
    engine_.RemoveHook(animateHook_);
    engine_.RemoveHook(renderHook_);
    // Components still listed outlive us only during engine teardown; cut them loose.
    for (WorldRenderer* r : renderers_) {
        r->service_ = nullptr;
        r->serviceIndex_ = -1;
    }
    if (backend_) Screen::Reset();
}

void RenderService::Attach(std::unique_ptr<Renderer> backend) {
    backend_ = std::move(backend);
    if (backend_)
        SyncScreen();
    else
        Screen::Reset();
}

std::unique_ptr<Renderer> RenderService::Detach() {
    // Has to come before the move, which leaves `backend_` null.
    if (backend_) Screen::Reset();
    return std::move(backend_);
}

// Runs before each drawn frame to pick up a resized output, and calls SetSize only when the size
// differs.
void RenderService::SyncScreen() {
    if (backend_ && (backend_->width() != Screen::width() || backend_->height() != Screen::height()))
        Screen::SetSize(backend_->width(), backend_->height());
}

void RenderService::AddLayer(RenderLayer* layer) {
    if (!layer) return;
    for (auto& [l, seq] : layers_)
        if (l == layer) return;
    // The sequence number breaks ties between equal orders. A layer that is removed and added
    // again gets a new number and so draws after its equals.
    layers_.emplace_back(layer, layerSequence_++);
}

void RenderService::RemoveLayer(RenderLayer* layer) {
    layers_.erase(
        std::remove_if(layers_.begin(), layers_.end(), [&](const auto& e) { return e.first == layer; }),
        layers_.end());
}

Camera* RenderService::mainCamera() const {
    // Registration appends, so walking backwards meets the most recently enabled camera first.
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it)
        if ((*it)->CompareTag("MainCamera")) return *it;
    return cameras_.empty() ? nullptr : cameras_.front();
}

CameraView RenderService::CurrentView() const {
    if (Camera* c = mainCamera()) return c->view();
    CameraView v;
    v.screenWidth = static_cast<float>(Screen::width());
    v.screenHeight = static_cast<float>(Screen::height());
    // Without a camera the view is 20 world units tall: 1280 pixels give 64 pixels per unit.
    v.pixelsPerUnit = v.screenHeight / 20.0f;
    return v;
}

void RenderService::Animate() {
    float dt = engine_.time().deltaTime;
    // A crowd's animators lie apart in memory: each is asked for a few steps before its turn.
    constexpr size_t kAhead = 8;
    // Closes the holes before the loop and gives each animator its new slot, since Unregister
    // finds it by that index.
    if (animatorHoles_) {
        size_t w = 0;
        for (SpriteAnimator* a : animators_)
            if (a) {
                a->serviceIndex_ = static_cast<int>(w);
                animators_[w++] = a;
            }
        animators_.resize(w);
        animatorHoles_ = false;
    }
    // The count is taken once, so an animator that registers during the loop first advances next
    // frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) hints::Prefetch(animators_[i + kAhead], sizeof(SpriteAnimator));
        // An Advance may unregister animators, this one's neighbours included; their slots turn
        // null but nothing shifts under the loop.
        if (SpriteAnimator* a = animators_[i]) a->Advance(dt);
    }
    for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Simulate(dt);
}

void RenderService::Render() {
    if (backend_) RenderNow();
}

void RenderService::RenderNow() {
    if (!backend_) return;
    SyncScreen();
    Renderer& out = *backend_;
    Camera* cam = mainCamera();
    // With no camera the frame is cleared to black and the world is skipped, but the layers are
    // still drawn.
    out.BeginFrame(cam ? cam->backgroundColor : Color::black());
    lastDrawn_ = 0;
    if (cam) {
        CameraView view = cam->view();
        sorted_.clear();
        for (WorldRenderer* r : renderers_) sorted_.push_back({r->sortingOrder, r->GetInstanceID(), r});
        // The instance id settles equal orders, so the result does not depend on the list order
        // that Unregister shuffles.
        std::sort(sorted_.begin(), sorted_.end(), [](const SortEntry& a, const SortEntry& b) {
            return a.order != b.order ? a.order < b.order : a.id < b.id;
        });
        for (const SortEntry& e : sorted_) e.renderer->Render(out, view);
        lastDrawn_ = static_cast<int>(sorted_.size());
    }
    // Drawing walks a copy because a layer's Draw may add or remove layers; one added now waits
    // for the next frame.
    layerScratch_ = layers_;
    std::sort(layerScratch_.begin(), layerScratch_.end(), [](const auto& a, const auto& b) {
        int oa = a.first->order(), ob = b.first->order();
        return oa != ob ? oa < ob : a.second < b.second;
    });
    for (auto& [layer, seq] : layerScratch_) {
        // A layer may remove another while drawing; skip the ones gone.
        bool live =
            std::any_of(layers_.begin(), layers_.end(), [&](const auto& e) { return e.first == layer; });
        if (live) layer->Draw(out);
    }
    out.EndFrame();
}

void RenderService::Register(WorldRenderer* r) {
    if (r->serviceIndex_ >= 0) return;
    r->serviceIndex_ = static_cast<int>(renderers_.size());
    r->service_ = this;
    renderers_.push_back(r);
}

// Constant time: the last renderer moves into the freed slot. The check against the stored pointer
// makes a repeated or foreign call do nothing.
void RenderService::Unregister(WorldRenderer* r) {
    int i = r->serviceIndex_;
    if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<size_t>(i)] != r) return;
    renderers_[static_cast<size_t>(i)] = renderers_.back();
    renderers_[static_cast<size_t>(i)]->serviceIndex_ = i;
    renderers_.pop_back();
    // Must follow the move above: when `r` is itself the last entry, that step has just written
    // its index back.
    r->serviceIndex_ = -1;
    r->service_ = nullptr;
}

void RenderService::Register(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderService::Unregister(Camera* c) { EraseValue(cameras_, c); }
void RenderService::Register(SpriteAnimator* a) {
    const size_t i = static_cast<size_t>(a->serviceIndex_);
    // The index alone proves nothing, so the slot must also hold this animator before it counts as
    // registered.
    if (a->serviceIndex_ >= 0 && i < animators_.size() && animators_[i] == a) return;
    a->serviceIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(a);
}
void RenderService::Unregister(SpriteAnimator* a) {
    const size_t i = static_cast<size_t>(a->serviceIndex_);
    if (a->serviceIndex_ < 0 || i >= animators_.size() || animators_[i] != a) return;
    // Leaves a hole instead of shifting, so the other animators' indices stay right, even in the
    // middle of Animate.
    animators_[i] = nullptr;
    a->serviceIndex_ = -1;
    animatorHoles_ = true;
}
void RenderService::Register(ParticleSystem* p) {
    if (std::find(particles_.begin(), particles_.end(), p) == particles_.end()) particles_.push_back(p);
}
void RenderService::Unregister(ParticleSystem* p) { EraseValue(particles_, p); }

}  // namespace engine
