/*
 * Builds an orthographic view from the object's world position and the current screen size, and
 * converts points between world and screen through it. No view is stored: each query reads
 * position and screen again, so a move or resize counts at once. Enabling registers the camera
 * with the render service, which main() asks for its choice.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::Reflect(FieldTable<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    RenderService* s = e->FindService<RenderService>();
    return s ? s->mainCamera() : nullptr;
}

void Camera::OnEnable() { RenderService::Current().Register(this); }

void Camera::OnDisable() {
    // Unlike OnEnable, this accepts a missing engine or service, as there is then no registration
    // to undo.
    if (Engine* e = Engine::CurrentOrNull())
        if (RenderService* s = e->FindService<RenderService>()) s->Unregister(this);
}

float Camera::pixelsPerUnit() const {
    // The floor keeps a zero or negative size out of the division. Size 10 on a screen 720 pixels
    // high gives 720 / 20 = 36.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return static_cast<float>(Screen::height()) / (2.0f * size);
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

CameraView Camera::view() const {
    CameraView v;
    Vector3 p = transform()->position();
    v.center = {p.x, p.y};
    v.pixelsPerUnit = pixelsPerUnit();
    v.screenWidth = static_cast<float>(Screen::width());
    v.screenHeight = static_cast<float>(Screen::height());
    return v;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    CameraView v = view();
    Vector2 w = v.ScreenToWorld({screen.x, screen.y});
    return {w.x, w.y, transform()->position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    CameraView v = view();
    Vector2 s = v.WorldToScreen({world.x, world.y});
    return {s.x, s.y, world.z - transform()->position().z};
}

}  // namespace engine
