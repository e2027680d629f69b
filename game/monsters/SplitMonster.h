#pragma once
// A monster whose death leaves SplitMonsterNum monsters of SplitMonsterId on a circle of
// SplitRadius around the place where it died, beside its drops.

#include "game/monsters/MonsterBase.h"

namespace ostra {

class SplitMonster : public MonsterBase {
    OSTRA_COMPONENT(SplitMonster, MonsterBase)
public:
    int SplitMonsterId = 0;
    int SplitMonsterNum = 0;

    void InitInfo(int id) override;
    void Despawn() override;

private:
    float SplitRadius = 0.3f;
};

}  // namespace ostra
