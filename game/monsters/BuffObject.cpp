/*
 * Runs a timed effect on an entity: Update gathers time, opens the effect after its delay,
 * executes it at intervals and has the entity remove it when its duration is over.
 */
#include "game/monsters/BuffObject.h"

#include "game/monsters/MFrozenObject.h"
#include "game/monsters/OstraEntity.h"

namespace ostra {

void BuffObject::Init(BuffType buffType, float buffValue) {
    type = buffType;
    value = buffValue;
    canExcute = false;
    time = 0;
}

void BuffObject::Excute() {
    if (entity) entity->ShowBuff(type, true);
}

void BuffObject::Stop() {
    if (entity) entity->ShowBuff(type, false);
}

void BuffObject::Reset() {
    canExcute = false;
    totalTime = 0;
    time = 0;
}

void BuffObject::Update(float deltaTime) {
    totalTime += deltaTime;
    if (!canExcute) {
        if (totalTime < delay) return;
        canExcute = true;
        time = 0;
    }
    time += deltaTime;
    // An interval of 0 executes in the very frame the delay ends.
    if (time < interval) return;
    Excute();
    // Cleared before the removal below, which may end this object's life.
    time = 0;
    if ((duration <= 0 || totalTime >= duration + delay) && entity) entity->RemoveBuff(this);
}

const std::map<BuffType, BuffDefines::Factory>& BuffDefines::BuffTypeObjects() {
    static const std::map<BuffType, Factory> objects{
        {BuffType::Frozen, [](BuffType t) { return std::make_unique<MFrozenObject>(t); }},
    };
    return objects;
}

}  // namespace ostra
