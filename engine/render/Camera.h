#pragma once
// An orthographic camera looking down -z at the plane z = 0. It shows 2 * orthographicSize
// world units of height over the screen's height, centred on its object's world position, so
// a camera under the hero follows the hero. Rotation is not applied.

#include "engine/core/Component.h"
#include "engine/render/RenderService.h"

namespace engine {

class Camera : public Component {
    OSTRA_COMPONENT(Camera, Component)
public:
    static void Reflect(FieldTable<Camera>& t);

    /// Half the height of the view in world units.
    float orthographicSize = 10;
    /// What the frame is cleared to.
    Color backgroundColor = Color(0.09f, 0.10f, 0.14f, 1);

    /// The main camera of the current engine (see RenderService::mainCamera), or null.
    static Camera* main();

    /// The world point under a screen position (pixels from the bottom-left); z is the
    /// camera's z plus the position's z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The screen position (pixels from the bottom-left) of a world point; z is the distance
    /// in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen pixels per world unit at the current screen size.
    float pixelsPerUnit() const;
    /// Width over height of the screen.
    float aspect() const;
    /// The view this camera gives at the current screen size.
    CameraView view() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
