/*
 * Toggles a text overlay of the hero's numbers and refills it each frame while it is on. Update
 * clears the old text, reads the two toggles, and only then builds new text, so switching off
 * leaves the widget empty in the same frame. Touch tracking carries over between frames in
 * fingers_ and fingerCount_.
 */
#include "game/ui/screens/TestDebugPanel.h"

#include "game/hero/RoleHelper.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace ostra {

void TestDebugPanel::Awake() { text_ = GetComponent<engine::Text>(); }

void TestDebugPanel::Update() {
    engine::Text* text = text_.Get();
    if (text && !text->text.empty()) text->text.clear();
    // Evaluated before the key test on purpose of order: inside the || a Tab press would skip it,
    // and that frame's touch events would be missed.
    const bool tap = ThreeFingerTap();
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab) || tap) b_show = !b_show;
    if (!b_show || !text) return;
    text->text = BuildText();
}

// Keeps the ids of the fingers now down in the first fingerCount_ places of fingers_. A lifted
// finger is replaced by the last one: with 4, 7, 9 held, lifting 4 leaves 9, 7.
bool TestDebugPanel::ThreeFingerTap() {
    bool reached = false;
    for (const engine::PointerEvent& e : engine::Input::pointerEvents()) {
        if (e.pointerId < 0) continue;  // the mouse
        int* end = fingers_.data() + fingerCount_;
        int* at = std::find(fingers_.data(), end, e.pointerId);
        // A repeated Down for a held finger is ignored, as are new fingers once the array's ten
        // places are full.
        if (e.kind == engine::PointerEvent::Kind::Down && at == end &&
            fingerCount_ < static_cast<int>(fingers_.size())) {
            fingers_[static_cast<size_t>(fingerCount_++)] = e.pointerId;
            // Fires only as the count rises to three; a fourth finger does not toggle again, but
            // lifting one of three and touching again does.
            if (fingerCount_ == 3) reached = true;
        } else if (e.kind == engine::PointerEvent::Kind::Up && at != end) {
            *at = fingers_[static_cast<size_t>(--fingerCount_)];
        }
    }
    return reached;
}

std::string TestDebugPanel::BuildText() {
    // Needs the DataMng instance to exist, as it is used without a check.
    const RoleData& r = DataMng::Instance()->RoleData;
    std::string s;
    s += fmt::format("role_type: {} \t\t", RoleHelper::GetRoleTypeName(r.type));
    s += fmt::format("level: {} \t\t", r.level);
    s += fmt::format("hp: {} \t\t", r.hp);
    s += fmt::format("hp_max: {} \t\t", r.hpMax);
    s += fmt::format("hp_rate: {} \t\t", r.hpRate);
    s += fmt::format("recover: {} \t\t", r.recover);
    s += fmt::format("recover_rate: {} \t\t", r.recoverRate);
    s += fmt::format("pick_rate: {} \t\t", r.pickRate);
    s += fmt::format("pick_radius: {} \t\t", r.pickRadius);
    s += fmt::format("speed: {} \t\t", r.speed);
    s += fmt::format("speed_rate: {} \t\t", r.speedRate);
    s += "\n\n";
    s += fmt::format("bullet_cd_rate: {} \t\t", r.bCdRate);
    s += fmt::format("bullet_damage_rate: {} \t\t", r.bDamageRate);
    s += fmt::format("bullet_duration_rate: {} \t\t", r.bDurationRate);
    s += fmt::format("bullet_scale_rate: {} \t\t", r.bScaleRate);
    s += fmt::format("bullet_speed_rate: {} \t\t", r.bSpeedRate);
    s += fmt::format("bullet_track_rate: {} \t\t", r.bTrackCount);
    return s;
}

}  // namespace ostra
