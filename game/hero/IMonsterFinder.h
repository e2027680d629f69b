#pragma once
// The nearest-monster query as the hero's helper calls it. The game scene's MonsterManager
// (game/monsters), wired as GameManager::monsterManager, implements this beside IMonsterManager.

#include "engine/core/Math.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class IMonsterFinder {
public:
    virtual ~IMonsterFinder() = default;
    /// Replaces `out` with the scene objects of the up to `FindCount` monsters nearest to
    /// (position.x, position.y), nearest first. Reuses `out`'s storage.
    virtual void FindNearestMosnter(engine::Vector3 position, int FindCount,
                                    std::vector<engine::GameObject*>& out) = 0;
};

}  // namespace ostra
