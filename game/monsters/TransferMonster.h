#pragma once
// A monster that turns into others at its death (a nest, an urn, an egg): the same rule as
// SplitMonster, under its own kind.

#include "game/monsters/MonsterBase.h"

namespace ostra {

class TransferMonster : public MonsterBase {
    OSTRA_COMPONENT(TransferMonster, MonsterBase)
public:
    int SplitMonsterId = 0;
    int SplitMonsterNum = 0;

    void InitInfo(int id) override;
    void Despawn() override;

private:
    float SplitRadius = 0.3f;
};

}  // namespace ostra
