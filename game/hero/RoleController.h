#pragma once
// The hero's controller: moves the hero object, turns its picture left or right by mirroring
// and switches its walk animation. It is steered by one source at a time: the on-screen
// joystick's drag events (while a drag runs), else the keyboard (WASD and the arrow keys), else
// a gamepad's left stick. Every source gives a unit direction, so all walk at the speed of a
// full joystick deflection. The facing changes only with a direction that has a length.
//
// When it starts it loads the hero's camera ("Prefab/Camera/RoleCamera") as a child, so the
// camera follows the hero; the mirroring that faces the hero left is undone on the camera, so
// the view never mirrors or swings. Its per-frame work is in the battle frame's hero step.

#include "game/core/BattleUpdater.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace ostra {

class BaseEventParams;

class RoleController : public engine::Component, public BattleUpdater {
    OSTRA_COMPONENT(RoleController, engine::Component)
public:
    /// Movement speed factor: world units per second per point of speed.
    static constexpr float SpeedToWorld = 0.02f;
    /// Stick deflections below this are no input.
    static constexpr float StickDeadZone = 0.2f;

    /// The hero's centre point (set in the template); weapons start from it.
    engine::Ref<engine::Transform> centerTrans;
    /// Current move direction; (0, 0) while the hero stands.
    engine::Vector2 moveDir{};
    /// Facing, a unit vector.
    engine::Vector2 forward{-1, 0};
    /// The camera (set in the template, else the loaded camera's).
    engine::Ref<engine::Camera> roleCamera;
    /// The animation on the hero object's first child.
    engine::Ref<engine::Animator> animator;
    /// The camera object loaded for the hero.
    engine::Ref<engine::GameObject> Camera;

    /// The facing in degrees: atan(y / x), plus 180 when x < 0 (between -90 and 270).
    float GetForwardAngle() const;

    void OnJoyStickBeginDrag(BaseEventParams* params);
    void OnJoyStickDrag(BaseEventParams* params);
    void OnJoyStickEndDrag(BaseEventParams* params);

    static void Reflect(engine::FieldTable<RoleController>& t);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BattleUpdate() override;

private:
    enum class Source { None, Joystick, Keys, Stick };
    /// Takes the keyboard's or the stick's direction while no drag runs.
    void ReadDevices();
    /// Mirrors the hero for its facing, and the camera back.
    void Face();

    Source source_ = Source::None;
    float facingSign_ = 0;  // the x scale last written; 0 before the first frame
    engine::Vector3 cameraOffset_{};
};

}  // namespace ostra
