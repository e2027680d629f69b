#pragma once
// The demo world that `ostra` shows until the game's own screens exist: the hero walking among
// bats, orbiting fireballs, bobbing coins and gems, a panel with Chinese and English text, a
// button that plays a sound and a filled bar, over a looping music track. A spawner copies a
// template and lets the copies expire, so every part of the frame loop runs.

namespace ostra_app {

struct DemoStats {
    int spawned = 0;
    int expired = 0;
    int clicks = 0;
};

/// Builds the demo scene in the current engine.
void BuildDemoScene();
const DemoStats& demoStats();
/// The centre of the demo's button in window pixels (bottom-left origin), for scripted clicks.
float demoButtonX();
float demoButtonY();

}  // namespace ostra_app
