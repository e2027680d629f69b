#pragma once
// What the crowd benchmarks put in place of the parts of the game that are not in their frame:
// the monster kinds they spawn and the weapons' volleys (the hero and screen stand-ins are
// BattleStandIns.h).
// Include in one file of a benchmark program (each bench/*.cpp is a program of its own).

#include "BattleStandIns.h"
#include "game/data/BuffType.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace ostra_bench {

/// Plain, splitting (Slime_2) and shooting kinds over the three tiers.
inline constexpr int kCrowdKinds[] = {1, 3, 5, 8, 16, 18, 20, 26, 31, 36, 46, 51};

/// The weapons' load: 20 volleys at the nearest 5 monsters to points 3 units around the hero,
/// one hit of 40 each on the first that lives, every tenth hit also a freeze. `found` is the
/// caller's reused buffer, `hits` its running count.
inline void WeaponVolleys(ostra::MonsterManager& manager, engine::Vector3 hero,
                          std::vector<ostra::MonsterNode>& found, int& hits) {
    for (int q = 0; q < 20; ++q) {
        const float a = static_cast<float>(q) * 0.314f;
        manager.FindNearestMosnter(engine::Vector3{hero.x + 3 * std::cos(a), hero.y + 3 * std::sin(a), 0}, 5,
                                   found);
        for (const ostra::MonsterNode& node : found) {
            ostra::MonsterBase* m = node.value->GetComponent<ostra::MonsterBase>();
            if (!m || m->bDeath) continue;
            m->GetHurt(40);
            // Weapons freeze only monsters that still live.
            if (++hits % 10 == 0 && !m->bDeath) m->AddBuff(ostra::BuffType::Frozen, 1);
            break;
        }
    }
}

}  // namespace ostra_bench
