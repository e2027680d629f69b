#pragma once
// The bot as an input source: each frame, in the engine's input phase, it looks at the game
// through its BattleView, lets its AutoplayBrain decide, and feeds the result as a player's
// input: the gamepad's left stick for walking, the keys 1 to 3 for the award cards. It calls no
// game operation, so a recording of its input replays the same battle without it.

#include "engine/input/Input.h"
#include "game/autoplay/AutoplayBrain.h"
#include "game/autoplay/BattleSight.h"

#include <memory>

namespace ostra {

class BattleView;
class FrontEndPilot;

class AutoplayInput final : public engine::InputSource {
public:
    /// Frames between two presses while the award choice stays open.
    static constexpr int kAwardRetryFrames = 30;

    explicit AutoplayInput(std::unique_ptr<BattleView> view, AutoplayBrain brain = {});
    ~AutoplayInput() override;

    void Poll(engine::InputFeed& feed) override;
    /// Takes the frames outside a battle from now on; null for none. Not owned.
    void SetFrontEndPilot(FrontEndPilot* pilot) { pilot_ = pilot; }
    /// The same, owned from now on.
    void SetFrontEndPilot(std::unique_ptr<FrontEndPilot> pilot);
    const BattleSight& sight() const { return sight_; }

private:
    void Stick(engine::InputFeed& feed, engine::Vector2 move);

    std::unique_ptr<BattleView> view_;
    AutoplayBrain brain_;
    BattleSight sight_;
    FrontEndPilot* pilot_ = nullptr;
    std::unique_ptr<FrontEndPilot> ownedPilot_;
    engine::Vector2 stick_{};
    engine::KeyCode held_ = engine::KeyCode::None;
    int awardWait_ = 0;
};

}  // namespace ostra
