#pragma once
// A monster that leaves only its drops behind.

#include "game/monsters/MonsterBase.h"

namespace ostra {

class NormalMonster : public MonsterBase {
    OSTRA_COMPONENT(NormalMonster, MonsterBase)
public:
    /// Nothing calls it: a copy of the record's template under the world root.
    engine::GameObject* Create() override;
};

}  // namespace ostra
