#pragma once
// Frame time as game code reads it. Scaled time stops at time scale 0; unscaled and real time
// never do. During FixedUpdate, deltaTime is the fixed step.

namespace engine {

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedTimeStep = false;
    double fixedAccumulator = 0;
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float timeScale();
void SetTimeScale(float scale);
float time();
float unscaledTime();
float fixedTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float maximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
float realtimeSinceStartup();
double realtimeSinceStartupAsDouble();
int frameCount();
bool inFixedTimeStep();
}  // namespace Time

}  // namespace engine
