/*
 * Answers game code's time queries from the running engine's TimeState, or from one static idle
 * state when there is no engine. Each call looks the state up afresh, and the setters write
 * straight into it.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine::Time {
namespace {
// The reference is mutable, so a value set while no engine runs stays in the idle state for later
// calls without one.
TimeState& T() {
    static TimeState idle;  // what time reads as when no engine runs
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time() : idle;
}
}  // namespace

float deltaTime() {
    const TimeState& t = T();
    return t.inFixedTimeStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float timeScale() { return T().timeScale; }
// A negative scale is stored as 0: -0.5 pauses scaled time.
void SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float time() { return static_cast<float>(T().time); }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
float fixedTime() { return static_cast<float>(T().fixedTime); }
float fixedDeltaTime() { return T().fixedDeltaTime; }
void SetFixedDeltaTime(float seconds) {
    // Zero or a negative step is ignored and the previous one stays, unlike the time scale, which
    // clamps.
    if (seconds > 0) T().fixedDeltaTime = seconds;
}
float maximumDeltaTime() { return T().maximumDeltaTime; }
void SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) T().maximumDeltaTime = seconds;
}
float realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
// Keeps the stored double, where the float version loses fine steps as the run grows long.
double realtimeSinceStartupAsDouble() { return T().realtimeSinceStartup; }
int frameCount() { return T().frameCount; }
bool inFixedTimeStep() { return T().inFixedTimeStep; }

}  // namespace engine::Time
