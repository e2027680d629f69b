#pragma once
// Base of everything drawn in the world through the camera (sprites, text meshes, lines,
// particles). While active and enabled it is listed with the RenderService, which draws the
// list by `sortingOrder`, ties by creation order (older first, so below).

#include "engine/core/Component.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"

namespace engine {

class WorldRenderer : public Component {
    OSTRA_COMPONENT(WorldRenderer, Component)
public:
    static void Reflect(FieldTable<WorldRenderer>& t);

    /// Higher orders draw on top.
    int sortingOrder = 0;

    /// Draws this renderer through `view`.
    virtual void Render(Renderer& renderer, const CameraView& view) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Screen corners of `local` (in the object's units) through the world matrix and the
    /// view; flips mirror about the object's origin.
    static Quad LocalToScreen(const Rect& local, const Matrix4x3& world, const CameraView& view,
                              bool flipX = false, bool flipY = false);
    /// True when the quad lies wholly outside the screen.
    static bool OffScreen(const Quad& q, const CameraView& view);

private:
    friend class RenderService;
    int serviceIndex_ = -1;
    RenderService* service_ = nullptr;
};

}  // namespace engine
