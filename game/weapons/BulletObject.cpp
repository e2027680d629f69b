/*
 * Fills a weapon's base stats from its table record and works out the effective values from them.
 * Base values, own rates and hero rates stay apart, and the F methods combine them at each call,
 * so a changed rate shows at the next read without any refresh.
 */
#include "game/weapons/BulletObject.h"

#include "game/base/OstraDebug.h"
#include "game/data/BulletTemplate.h"
#include "game/persist/DataMng.h"
#include "game/weapons/BulletHelper.h"

#include <fmt/format.h>

namespace ostra {
namespace {

const RoleData& Hero() { return DataMng::Instance()->RoleData; }

}  // namespace

BulletObject::BulletObject(BulletType kind) : type(kind) {
    hurtType = BulletHurtType::Once;
    LoadTemplateData();
}

bool BulletObject::LoadTemplateData() {
    const TBulletInfo* info = BulletHelper::GetBulletTemp(type);
    // Leaves before the first write, so a failed load never mixes old and new values.
    if (!info) {
        OstraDebug::Error(fmt::format("BulletObject.LoadTemplateData: weapon kind {} has no weapon record",
                                      static_cast<int>(type)));
        return false;
    }
    spawnCd = info->spawnCd();
    const int32_t hurt = info->hurtType();
    // Checked before the cast, so hurtType only ever holds one of the two known values.
    if (hurt == static_cast<int32_t>(BulletHurtType::Once) ||
        hurt == static_cast<int32_t>(BulletHurtType::Interval)) {
        hurtType = static_cast<BulletHurtType>(hurt);
    } else {
        OstraDebug::Warning(
            fmt::format("BulletObject.LoadTemplateData: weapon kind {} has hurtType {}; taken as Once",
                        static_cast<int>(type), hurt));
        hurtType = BulletHurtType::Once;
    }
    hurtCd = info->hurtCd();
    // Loading again also replaces what AddHurtCount added, as that goes into this field;
    // trackCountAdd and the rates are kept.
    hurtCount = info->hurtCount();
    scale = static_cast<float>(info->scale());
    trackCount = info->trackCount();
    spawnOnceTime = info->spawnOnceTime();
    speed = info->speed();
    duration = info->duration();
    damage = info->damage();
    buffType = static_cast<BuffType>(info->buffType());
    buffValue = info->buffValue();
    return true;
}

float BulletObject::FSpeed() const { return speed * ((1 + Hero().bSpeedRate) + speedRate); }
float BulletObject::FScale() const { return scale * ((1 + Hero().bScaleRate) + scaleRate); }
int32_t BulletObject::FTrackCount() const { return Hero().bTrackCount + trackCount + trackCountAdd; }
// Reductions are subtracted: 2 s with 0.1 and 0.2 gives 1.4 s, and reductions totalling 1 bring it
// to about 0.
float BulletObject::FCd() const { return spawnCd * ((1 - Hero().bCdRate) - cdRate); }
float BulletObject::FDuration() const { return duration * ((1 + Hero().bDurationRate) + durationRate); }
float BulletObject::FDamage() const { return damage * ((1 + Hero().bDamageRate) + damageRate); }
float BulletObject::FBuffValue() const { return buffValue * ((1 + Hero().bBuffRate) + buffRate); }

}  // namespace ostra
