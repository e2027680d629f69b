#pragma once
// Monster spawning as the level run and the session call it. The game scene's MonsterManager
// (game/monsters) derives from this, and GameManager::monsterManager is wired to it in the scene.

#include "engine/core/Component.h"

namespace ostra {

class IMonsterManager : public engine::Component {
    OSTRA_COMPONENT(IMonsterManager, engine::Component)
public:
    /// Rebuilds the monster records from the monster table (at every battle start).
    virtual void InitMonsterInfos() = 0;
    /// Starts an empty map of monster pools (right after InitMonsterInfos).
    virtual void InitMonsterPools() = 0;
    /// Creates one boss of monster id `id` on the spawn circle around the hero; nothing for an
    /// id without a record or a template.
    virtual void CreateBoss(int id) = 0;
    /// Forgets the battle's monsters (the pool reset that follows destroys the objects).
    virtual void ClearMonsterInfo() = 0;
};

}  // namespace ostra
