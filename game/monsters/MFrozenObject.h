#pragma once
// The freeze: two seconds without walking, hurting or animating, whatever its strength.

#include "game/monsters/BuffObject.h"

namespace ostra {

class MonsterBase;

class MFrozenObject : public BuffObject {
public:
    explicit MFrozenObject(BuffType buffType) : BuffObject(buffType) {}

    /// The carrying entity as a monster, or null.
    MonsterBase* monster = nullptr;

    void Init(BuffType buffType, float value) override;
    void Excute() override;
    void Stop() override;
};

}  // namespace ostra
