/*
 * Freezes the monster carrying the buff on Excute and releases it on Stop.
 */
#include "game/monsters/MFrozenObject.h"

#include "game/monsters/MonsterBase.h"

namespace ostra {

void MFrozenObject::Init(BuffType buffType, float buffValue) {
    BuffObject::Init(buffType, buffValue);
    // Set after the base Init, so buffValue cannot change these timings.
    interval = 0;
    delay = 0;
    duration = 2;
    monster = dynamic_cast<MonsterBase*>(entity);
}

void MFrozenObject::Excute() {
    BuffObject::Excute();
    if (monster) monster->GetFrozen();
}

void MFrozenObject::Stop() {
    BuffObject::Stop();
    if (monster) monster->StopFroze();
}

}  // namespace ostra
