#pragma once
// The demo world that `ostra` shows until the game's own screens exist: a ring of orbiting
// objects and a spawner that copies a template and lets the copies expire, so every part of the
// frame loop (start, update, fixed steps, instantiate, deferred destroy) runs.

namespace ostra_app {

struct DemoStats {
    int spawned = 0;
    int expired = 0;
};

/// Builds the demo scene in the current engine.
void BuildDemoScene(int orbiters);
const DemoStats& demoStats();

}  // namespace ostra_app
