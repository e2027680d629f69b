/*
 * Runs callbacks after a delay, repeatedly, or with progress reports on the way. The factory
 * methods build a timer and pass it through Register to the manager, whose frame pass calls
 * Update. Update compares the real time with the stored due times, and isDone tells the manager to
 * drop the timer at the end of a pass.
 */
#include "game/framework/OrvTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "game/framework/OrvTimerManager.h"

namespace ostra {

engine::Ref<OrvTimerManager> OrvTimer::manager;

float OrvTimer::Now() { return engine::Time::realtimeSinceStartup(); }

OrvTimer::OrvTimer(float duration_, bool isLoop_, std::function<void()> onComplete_)
    : duration(duration_), isLoop(isLoop_), onComplete(std::move(onComplete_)) {
    finalCompareTime = Now() + duration;
}

OrvTimer::OrvTimer(float duration_, float intervalTime_, std::function<void(float)> onUpdate,
                   std::function<void()> onComplete_)
    : duration(duration_),
      isLoop(false),
      onComplete(std::move(onComplete_)),
      intervalTime(intervalTime_),
      intervalHandler(std::move(onUpdate)) {
    float now = Now();
    finalCompareTime = now + duration;
    intervalCompareTime = now + intervalTime;
}

void OrvTimer::InitOrvTimerManager() {
    if (manager) return;
    if (auto* found = engine::FindObjectOfType<OrvTimerManager>()) {
        manager = found;
        return;
    }
    manager = engine::GameObject::Create("TimerManager")->AddComponent<OrvTimerManager>();
}

std::shared_ptr<OrvTimer> OrvTimer::Register(std::shared_ptr<OrvTimer> timer) {
    InitOrvTimerManager();
    manager->RegisterTimer(timer);
    return timer;
}

std::shared_ptr<OrvTimer> OrvTimer::RegisterOnceTime(float duration, std::function<void()> onComplete) {
    InitOrvTimerManager();
    return Register(std::make_shared<OrvTimer>(duration, false, std::move(onComplete)));
}

std::shared_ptr<OrvTimer> OrvTimer::RepeaterTime(float duration, std::function<void()> onUpdate) {
    InitOrvTimerManager();
    return Register(std::make_shared<OrvTimer>(duration, true, std::move(onUpdate)));
}

std::shared_ptr<OrvTimer> OrvTimer::RegisterIntervalTimer(float duration, float intervalTime,
                                                          std::function<void(float)> onUpdate,
                                                          std::function<void()> onComplete) {
    InitOrvTimerManager();
    return Register(
        std::make_shared<OrvTimer>(duration, intervalTime, std::move(onUpdate), std::move(onComplete)));
}

void OrvTimer::Cancel() { isDone = true; }

void OrvTimer::Restart() {
    // A timer that is not done is still held by the manager, so only a done one needs handing over
    // again.
    if (isDone) {
        InitOrvTimerManager();
        manager->RegisterTimer(shared_from_this());
    }
    isDone = false;
    float now = Now();
    finalCompareTime = now + duration;
    intervalCompareTime = now + intervalTime;
}

void OrvTimer::Update() {
    if (isDone) return;
    float now = Now();
    if (now >= finalCompareTime) {
        // The state moves on before the callback runs, so a callback may call Restart: its new due
        // time is not overwritten, and the cleared isDone keeps the timer in the manager's list.
        if (!isLoop) isDone = true;
        // Due at 10 with a duration of 2 and noticed at 10.3, a loop is next due at 12, not 12.3.
        finalCompareTime += duration;
        if (onComplete) onComplete();
    } else if (intervalTime > 0 && now >= intervalCompareTime) {
        intervalCompareTime += intervalTime;
        // With a duration of 10, due at 110 and now 103, this reports 1 - 7/10 = 0.3. The frame
        // that completes the timer takes the branch above, so 1 is not reported here.
        if (intervalHandler) intervalHandler(1.0f - (finalCompareTime - now) / duration);
    }
}

}  // namespace ostra
