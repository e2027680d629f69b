#include "game/framework/OrvTimerManager.h"

#include "engine/core/Log.h"
#include "game/framework/OrvTimer.h"

#include <algorithm>
#include <exception>
#include <string>

namespace ostra {

void OrvTimerManager::RegisterTimer(std::shared_ptr<OrvTimer> timer) {
    if (!timer) return;
    // A timer restarted before the pass that found it done has dropped it is still here.
    if (std::find(_timers.begin(), _timers.end(), timer) != _timers.end()) return;
    if (std::find(_timersToAdd.begin(), _timersToAdd.end(), timer) != _timersToAdd.end()) return;
    _timersToAdd.push_back(std::move(timer));
}

void OrvTimerManager::Update() {
    if (!_timersToAdd.empty()) {
        _timers.insert(_timers.end(), _timersToAdd.begin(), _timersToAdd.end());
        _timersToAdd.clear();
    }
    // Index loop: a callback may register timers (they wait in _timersToAdd) but the list
    // itself only changes here.
    try {
        for (size_t i = 0; i < _timers.size(); ++i) {
            std::shared_ptr<OrvTimer> timer = _timers[i];  // a callback may drop the last outside handle
            timer->Update();
        }
    } catch (const std::exception& e) {
        // The rest of the pass waits for the next frame; done timers stay until a pass completes.
        engine::Log::Error(std::string("OrvTimerManager: a timer callback failed: ") + e.what());
        return;
    } catch (...) {
        engine::Log::Error("OrvTimerManager: a timer callback failed");
        return;
    }
    std::erase_if(_timers, [](const std::shared_ptr<OrvTimer>& t) { return t->isDone; });
}

}  // namespace ostra
