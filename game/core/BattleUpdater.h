#pragma once
// A component that does its per-frame battle work in one step of the battle frame instead of in
// Update. It derives from engine::Component and from this, joins its step in OnEnable and leaves
// it in OnDisable; the frame then calls BattleUpdate once per frame in the step's turn, while
// the component is active, enabled and started. See BattleFrame.

#include "game/core/BattleStep.h"

#include <cstdint>

namespace ostra {

class BattleUpdater {
public:
    virtual ~BattleUpdater() = default;
    /// This frame's battle work (the scaled frame time is engine::Time::deltaTime()).
    virtual void BattleUpdate() = 0;

    /// True while the component is a member of a step.
    bool InBattleStep() const { return slot_ >= 0; }

protected:
    BattleUpdater() = default;
    BattleUpdater(const BattleUpdater&) = delete;
    BattleUpdater& operator=(const BattleUpdater&) = delete;

    /// Joins `step` at its end (joining again first leaves the old place). The object must be
    /// an engine::Component; call from OnEnable.
    void JoinBattleStep(BattleStep step);
    /// Leaves the step; call from OnDisable.
    void LeaveBattleStep();

private:
    friend class BattleFrame;
    BattleStep step_ = BattleStep::LevelClock;
    int32_t slot_ = -1;  // place in the step's list
};

}  // namespace ostra
