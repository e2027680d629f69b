#pragma once
// Fires FlashChain: one chain per volley whatever the projectile count, and only while the
// nearest monster is within attackRange of the hero (a chain does not leap at a monster off
// the screen). The chain starts at the living monster nearest to the hero and takes, nearest to
// that one first, the living monsters within connectRange of it, at most hurtCount of them (all
// monsters in play when hurtCount is 0 or less); the first one farther away ends the list.
// No sound.

#include "game/weapons/BulletSpawner.h"

#include <vector>

namespace ostra {

class FlashChainTrack;

class FlashChainSpawner : public BulletSpawner {
public:
    /// Nearest monsters looked at for the first link, so that one dying in this frame is passed.
    static constexpr int FirstChoiceCount = 4;

    float attackRange = 10;
    float connectRange = 5;

    using BulletSpawner::BulletSpawner;
    bool CheckSpawn() override;
    void StartSpawn() override;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;

    /// Writes the chain's targets for a launch now into `track` (none without a monster).
    void ChooseTargets(FlashChainTrack& track);
};

}  // namespace ostra
