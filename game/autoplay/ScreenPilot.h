#pragma once
// The bot's way through the front end, as a player taps it: on the main menu it goes to the hero
// shop when another hero is wanted, taps the owned hero's card and closes the shop, then opens
// the stage list and taps the stage (or the start button, or the endless button); on a result
// screen it plays on (the next stage after a win, the same after a loss) or goes back to the
// menu. Every press is a pointer tap (down, then up the next frame) at the centre of the button
// where it is drawn; it reads the screens to know where, and calls none of their operations.

#include "game/autoplay/FrontEndPilot.h"

#include "engine/core/Math.h"

namespace engine {
class Button;
}

namespace ostra {

class ScreenPilot final : public FrontEndPilot {
public:
    struct Plan {
        /// Hero kind to pick in the shop (an owned one); 0 keeps the selected hero.
        int hero = 0;
        /// 1-based stage to tap in the stage list; 0 takes the main menu's start button (the
        /// player's current stage).
        int stage = 0;
        bool endless = false;
        /// After a battle: back to the menu (and the plan's stage again) instead of playing on.
        bool menuAfterResult = false;
        /// Buy this many hero draws when the shop is open, while the purse allows.
        int draws = 0;
    };
    /// Frames to wait after a tap before looking again: a screen's open or close (0.2 s) ends.
    static constexpr int kSettleFrames = 20;

    ScreenPilot() = default;
    explicit ScreenPilot(Plan plan) : plan_(plan) {}

    void Steer(const BattleSight& sight, engine::InputFeed& feed) override;

    const Plan& plan() const { return plan_; }
    /// Taps made so far (for tests and logs).
    int taps() const { return taps_; }
    /// Draws bought so far.
    int drawsDone() const { return drawsDone_; }

private:
    bool Tap(engine::Button* button, engine::InputFeed& feed);

    Plan plan_;
    int wait_ = 0;
    bool pendingUp_ = false;
    engine::Vector2 upAt_{};
    int taps_ = 0;
    int drawsDone_ = 0;
    bool shopVisited_ = false;  // since the last result: the menu does not open the shop again
    bool heroTapped_ = false;
};

}  // namespace ostra
