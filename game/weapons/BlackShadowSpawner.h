#pragma once
// Fires BlackShadow: the base volley, only while the nearest monster is within attackRange of
// the hero. Each shadow goes for the nearest of the ten nearest monsters that no shadow is on
// yet (the nearest of all when every one is taken), with the "Shadow" sound.
//
// `targets` holds the instance id of each shadow's monster, once per shadow: a multiset, as two
// shadows may share a monster when every candidate is taken. A shadow going back to the pool
// removes one occurrence of its own monster, so the other shadow keeps its claim. Ids rather
// than references, so that a monster destroyed meanwhile is still found and removed.

#include "game/weapons/BulletSpawner.h"

#include <cstdint>
#include <vector>

namespace ostra {

class BlackShadowSpawner : public BulletSpawner {
public:
    /// How many nearest monsters a shadow chooses from.
    static constexpr int ChoiceCount = 10;

    float attackRange = 10;
    std::vector<int32_t> targets;

    using BulletSpawner::BulletSpawner;
    bool CheckSpawn() override;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
    void Recycle(engine::GameObject* go) override;

    /// How many shadows are on the monster with this instance id.
    int TargetCount(int32_t monsterId) const;
};

}  // namespace ostra
