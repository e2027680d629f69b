/*
 * Each poll goes through a fixed order: release last frame's key, refresh the sight, then steer by
 * the brain in a battle or by the pilot outside one. The stick value, the held key and the retry
 * countdown carry over between polls, so each path leaves them ready for the next.
 */
#include "game/autoplay/AutoplayInput.h"

#include "game/autoplay/BattleView.h"
#include "game/autoplay/FrontEndPilot.h"

namespace ostra {

AutoplayInput::AutoplayInput(std::unique_ptr<BattleView> view, AutoplayBrain brain)
    : view_(std::move(view)), brain_(brain) {}

AutoplayInput::~AutoplayInput() = default;

void AutoplayInput::SetFrontEndPilot(std::unique_ptr<FrontEndPilot> pilot) {
    ownedPilot_ = std::move(pilot);
    pilot_ = ownedPilot_.get();
}

void AutoplayInput::Stick(engine::InputFeed& feed, engine::Vector2 move) {
    // Only changes are fed, as a stick reports them; its y grows downwards.
    if (move == stick_) return;
    stick_ = move;
    feed.GamepadAxisValue(engine::GamepadAxis::LeftX, move.x);
    feed.GamepadAxisValue(engine::GamepadAxis::LeftY, -move.y);
}

void AutoplayInput::Poll(engine::InputFeed& feed) {
    // A key is held for one frame, as a tap.
    if (held_ != engine::KeyCode::None) {
        feed.KeyUp(held_);
        held_ = engine::KeyCode::None;
    }
    if (view_) view_->Look(sight_);
    if (!sight_.inBattle) {
        // Centres the stick first: since only changes are fed, the last battle heading would
        // otherwise stay pressed.
        Stick(feed, {});
        awardWait_ = 0;
        if (pilot_) pilot_->Steer(sight_, feed);
        return;
    }
    const BotDecision d = brain_.Think(sight_);
    Stick(feed, d.move);
    if (!sight_.awardOpen) {
        awardWait_ = 0;
        return;
    }
    // After a press, 30 polls count down here and the 31st presses again if the choice is still
    // open.
    if (awardWait_ > 0) {
        --awardWait_;
        return;
    }
    if (d.awardCard >= 1 && d.awardCard <= 3) {
        // Relies on consecutive digit key codes: card 2 gives Alpha0 + 2, the key 2.
        held_ = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + d.awardCard);
        feed.KeyDown(held_);
        awardWait_ = kAwardRetryFrames;
    }
}

}  // namespace ostra
