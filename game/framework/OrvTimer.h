#pragma once
// A callback timer on real time (it keeps running while the battle is paused), driven once a
// frame by the scene's OrvTimerManager. Timers are shared: the manager holds the live ones and
// callers may keep the handle to cancel or restart.
//
// A looping timer's next due time grows from the scheduled time, not from the frame that
// noticed it, so it never drifts; after a stall it catches up one period per frame.

#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace ostra {

class OrvTimerManager;

class OrvTimer : public std::enable_shared_from_this<OrvTimer> {
public:
    /// A one-shot timer calling `onComplete` after `duration` seconds of real time.
    static std::shared_ptr<OrvTimer> RegisterOnceTime(float duration, std::function<void()> onComplete);
    /// A timer calling `onUpdate` every `duration` seconds of real time until cancelled.
    static std::shared_ptr<OrvTimer> RepeaterTime(float duration, std::function<void()> onUpdate);
    /// A one-shot timer of `duration` that also reports its progress (0 to just below 1) every
    /// `intervalTime` seconds.
    static std::shared_ptr<OrvTimer> RegisterIntervalTimer(float duration, float intervalTime,
                                                           std::function<void(float)> onUpdate,
                                                           std::function<void()> onComplete);
    /// Makes sure a manager exists: the known one, else one found in the scene, else a new
    /// object "TimerManager" with one.
    static void InitOrvTimerManager();

    /// Due after `duration`, once or every `duration`.
    OrvTimer(float duration, bool isLoop, std::function<void()> onComplete);
    /// Due once after `duration`, reporting progress every `intervalTime`.
    OrvTimer(float duration, float intervalTime, std::function<void(float)> onUpdate,
             std::function<void()> onComplete);

    /// Stops the timer: no callback runs again; the manager drops it at the end of its next pass.
    void Cancel();
    /// Starts the period (and the progress period) again from now, registering the timer again
    /// if it was done.
    void Restart();
    /// Finished or cancelled.
    bool IsDone() const { return isDone; }
    void IsDone(bool done) { isDone = done; }

    float duration = 0;
    bool isLoop = false;
    bool isDone = false;
    std::function<void()> onComplete;
    /// Real time since start-up at which the period elapses next.
    float finalCompareTime = 0;
    /// Period of the progress callback; 0 when there is none.
    float intervalTime = 0;
    float intervalCompareTime = 0;
    std::function<void(float)> intervalHandler;

    /// The one manager, once made (reads null after its object was destroyed).
    static engine::Ref<OrvTimerManager> manager;

private:
    friend class OrvTimerManager;
    /// The per-frame step; the manager's alone.
    void Update();
    static float Now();
    static std::shared_ptr<OrvTimer> Register(std::shared_ptr<OrvTimer> timer);
};

}  // namespace ostra
