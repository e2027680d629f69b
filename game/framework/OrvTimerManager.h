#pragma once
// Drives every OrvTimer once per frame, on real time. Timers registered during a pass run from
// the next frame on; timers found done at the end of a pass are dropped.

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace ostra {

class OrvTimer;

class OrvTimerManager : public engine::Component {
    OSTRA_COMPONENT(OrvTimerManager, engine::Component)
public:
    /// Hands a timer to the manager for the next pass. A timer it already holds is not taken a
    /// second time (it would fire twice per frame).
    void RegisterTimer(std::shared_ptr<OrvTimer> timer);
    /// Timers live in the manager now, registered ones not yet taken in included.
    int timerCount() const { return static_cast<int>(_timers.size() + _timersToAdd.size()); }

    void Update() override;

private:
    std::vector<std::shared_ptr<OrvTimer>> _timers;
    std::vector<std::shared_ptr<OrvTimer>> _timersToAdd;
};

}  // namespace ostra
