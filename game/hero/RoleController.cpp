/*
 * Moves and faces the hero from a single direction, moveDir, which joystick events and polled
 * devices both write and BattleUpdate consumes once per battle step. source_ decides who may write
 * it: while it is Joystick, ReadDevices leaves the direction alone. forward is kept apart from
 * moveDir so that the facing survives a stop. Event subscriptions last from Awake to OnDestroy,
 * whereas the battle step is joined and left with enabling and disabling.
 */
#include "game/hero/RoleController.h"

#include "game/core/GameManager.h"
#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"
#include "game/framework/OrvResManager.h"
#include "game/hero/OstraOnJoyStickDragParams.h"
#include "game/persist/DataMng.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace ostra {
namespace {

// Without a GameManager, a time scale of zero counts as the pause.
bool Paused() {
    GameManager* game = GameManager::Instance();
    return game ? game->IsGamePause() : engine::Time::timeScale() == 0;
}

// A zero vector stays zero instead of being divided by its zero length.
engine::Vector2 Unit(engine::Vector2 v) {
    const float length = std::sqrt(v.sqrMagnitude());
    return length > 0 ? v / length : engine::Vector2{};
}

}  // namespace

void RoleController::Reflect(engine::FieldTable<RoleController>& t) {
    t.Field("centerTrans", &RoleController::centerTrans).Field("roleCamera", &RoleController::roleCamera);
}

void RoleController::Awake() {
    forward = {-1, 0};
    if (transform()->childCount() > 0)
        animator = transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
    OrvEventManager* bus = OrvEventManager::Instance();
    bus->RegisterEventMessage(OrvEventName::OstraOnJoyStickBeginDrag,
                              OrvEventHandle(this, &RoleController::OnJoyStickBeginDrag));
    bus->RegisterEventMessage(OrvEventName::OstraOnJoyStickDrag,
                              OrvEventHandle(this, &RoleController::OnJoyStickDrag));
    bus->RegisterEventMessage(OrvEventName::OstraOnJoyStickEndDrag,
                              OrvEventHandle(this, &RoleController::OnJoyStickEndDrag));
}

void RoleController::Start() {
    engine::GameObject* original = OrvResManager::Instance()->LoadTemplate("Prefab/Camera/RoleCamera");
    if (!original) return;
    engine::GameObject* camera = engine::Instantiate(original);
    camera->transform()->SetParent(transform(), false);
    // Read after parenting, so it is relative to the hero; Face rebuilds the camera's place from
    // it at each turn.
    cameraOffset_ = camera->transform()->localPosition();
    Camera = camera;
    if (!roleCamera) roleCamera = camera->GetComponent<engine::Camera>();
    facingSign_ = 0;  // the new camera takes the facing at the next frame
}

void RoleController::OnEnable() { JoinBattleStep(BattleStep::HeroUpkeep); }

void RoleController::OnDisable() { LeaveBattleStep(); }

// Mirrors the registrations in Awake; a handler added there needs its removal here too, since the
// bus would otherwise keep a handle to a destroyed component.
void RoleController::OnDestroy() {
    OrvEventManager* bus = OrvEventManager::Instance();
    bus->UnRegisterEventMessage(OrvEventName::OstraOnJoyStickBeginDrag,
                                OrvEventHandle(this, &RoleController::OnJoyStickBeginDrag));
    bus->UnRegisterEventMessage(OrvEventName::OstraOnJoyStickDrag,
                                OrvEventHandle(this, &RoleController::OnJoyStickDrag));
    bus->UnRegisterEventMessage(OrvEventName::OstraOnJoyStickEndDrag,
                                OrvEventHandle(this, &RoleController::OnJoyStickEndDrag));
}

void RoleController::OnJoyStickBeginDrag(BaseEventParams*) {
    // The drag owns the hero from now on; the devices wait until it ends.
    source_ = Source::Joystick;
}

void RoleController::OnJoyStickDrag(BaseEventParams* params) {
    // A drag during a pause changes neither direction nor facing; the values from before the pause
    // stay.
    if (Paused()) return;
    auto* drag = dynamic_cast<OstraOnJoyStickDragParams*>(params);
    if (!drag) return;
    source_ = Source::Joystick;
    moveDir = drag->dir.ToVector2();
    // A finger back on its start point gives no direction: the hero keeps its facing.
    if (engine::Vector2 dir = Unit(moveDir); dir.sqrMagnitude() > 0) forward = dir;
}

// Not held back by a pause, so a finger lifted while paused does not leave the hero walking on
// resume.
void RoleController::OnJoyStickEndDrag(BaseEventParams*) {
    moveDir = {};
    source_ = Source::None;
}

void RoleController::ReadDevices() {
    if (source_ == Source::Joystick) return;
    using engine::KeyCode;
    engine::InputService& input = engine::Input::Service();
    // Opposite keys cancel out: A with D gives x = 0. W with D gives (1, 1), which Unit later
    // shortens to about (0.71, 0.71), so diagonals are no faster.
    const engine::Vector2 keys{
        (input.GetKey(KeyCode::D) || input.GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) -
            (input.GetKey(KeyCode::A) || input.GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f),
        (input.GetKey(KeyCode::W) || input.GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) -
            (input.GetKey(KeyCode::S) || input.GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f)};
    // The stick's y grows downwards.
    const engine::Vector2 stick{input.gamepadAxis(engine::GamepadAxis::LeftX),
                                -input.gamepadAxis(engine::GamepadAxis::LeftY)};
    Source next = Source::None;
    engine::Vector2 dir{};
    // Keys win over the stick. The dead zone is compared in squares: a deflection of (0.1, 0.1)
    // gives 0.02, below 0.04, and counts as no input.
    if (keys.sqrMagnitude() > 0) {
        next = Source::Keys;
        dir = keys;
    } else if (stick.sqrMagnitude() >= StickDeadZone * StickDeadZone) {
        next = Source::Stick;
        dir = stick;
    }
    if (next == Source::None) {
        // Letting go stops the hero, also while paused, as the end of a drag does.
        if (source_ != Source::None) moveDir = {};
        source_ = Source::None;
        return;
    }
    // Leaves source_ as it was, so a device that was steering before the pause is still recognised
    // when it is released.
    if (Paused()) return;
    source_ = next;
    moveDir = Unit(dir);
    forward = moveDir;
}

void RoleController::BattleUpdate() {
    // Read first, so a key pressed or released takes effect in this same step.
    ReadDevices();
    const bool moving = moveDir.sqrMagnitude() > 0;
    if (moving) {
        // With speed 100 and speedRate 0.5 the hero covers 100 * 1.5 * 0.02 = 3 world units per
        // second.
        const RoleData& data = DataMng::Instance()->RoleData;
        const float step = data.speed * (1 + data.speedRate) * SpeedToWorld * engine::Time::deltaTime();
        engine::Vector3 p = transform()->localPosition();
        p.x += step * moveDir.x;
        p.y += step * moveDir.y;
        transform()->SetLocalPosition(p);
    }
    Face();
    if (engine::Animator* anim = animator.Get()) anim->SetBool("move", moving);
}

// An x of exactly 0 counts as left. Scales are written only when the sign changes; a facingSign_
// of 0 matches neither side and so forces a write, which is how a newly loaded camera gets its
// mirroring.
void RoleController::Face() {
    const float sign = forward.x <= 0 ? -1.0f : 1.0f;
    if (sign == facingSign_) return;
    facingSign_ = sign;
    transform()->SetLocalScale({sign, 1, 1});
    // The camera is a child: mirror it back, so its world place and scale stay as placed.
    if (engine::GameObject* camera = Camera.Get()) {
        // Both signs cancel the parent's: under a hero scale of -1, an offset x of 2 becomes -2
        // locally and lands at +2 again.
        camera->transform()->SetLocalPosition({sign * cameraOffset_.x, cameraOffset_.y, cameraOffset_.z});
        camera->transform()->SetLocalScale({sign, 1, 1});
    }
}

float RoleController::GetForwardAngle() const {
    // Handles vertical directions apart, as y / x would divide by zero; a zero vector yields 0.
    if (forward.x == 0) return forward.y > 0 ? 90.0f : (forward.y < 0 ? -90.0f : 0.0f);
    float a = std::atan(forward.y / forward.x) * 57.29578f;
    // atan alone cannot tell opposite directions apart: (-1, 1) gives -45 and becomes 135, while
    // (-1, -1) gives 45 and becomes 225.
    if (forward.x < 0) a += 180;
    return a;
}

}  // namespace ostra
