#pragma once
// The drop manager as a dying monster calls it: the scene's FallItemManager (game/drops), wired
// as GameManager::fallItemManager, implements this beside IFallItemManager.

#include "engine/core/Math.h"

namespace ostra {

class IMonsterDrops {
public:
    virtual ~IMonsterDrops() = default;
    /// Leaves the drops of monster id `monsterId` at `position`.
    virtual void SpawnFallItemByMonster(int monsterId, engine::Vector3 position) = 0;
};

}  // namespace ostra
