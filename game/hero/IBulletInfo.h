#pragma once
// One firing weapon of the hero object as the hero's upkeep drives it: the weapon model's
// BulletInfo (game/weapons) implements it over its spawner. The upkeep steps it every battle
// frame and pauses and resumes it with the game.

#include "game/data/BulletType.h"

namespace ostra {

class IBulletInfo {
public:
    virtual ~IBulletInfo() = default;

    /// The weapon kind.
    virtual BulletType Type() const = 0;
    /// False when the kind has no hero firing class (the spawner is empty); such a holder is
    /// skipped by the upkeep.
    virtual bool HasSpawner() const = 0;
    /// The spawner's per-frame step (volley timing and projectile creation).
    virtual void Tick() = 0;
    /// The spawner's pause: its own timers stop.
    virtual void Pause() = 0;
    /// The spawner's resume.
    virtual void Resume() = 0;
};

}  // namespace ostra
