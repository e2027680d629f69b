/*
 * Applies one award by its type. Hero-wide types change the RoleData held by DataMng, the weapon
 * award goes through the hero object's RoleLogic, and own-weapon types change the weapon passed
 * in, which is then told of the upgrade. The answer says whether AwardManager should count the
 * take, which is not the same as whether anything changed.
 */
#include "game/drops/AwardObtainFuncFactory.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"
#include "game/data/AwardTemplate.h"
#include "game/data/AwardType.h"
#include "game/data/BulletType.h"
#include "game/hero/IBulletObject.h"
#include "game/hero/RoleLogic.h"
#include "game/persist/DataMng.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace ostra {

namespace {

// Toward zero, as a cast would, but without the undefined cast of a value outside int (a table
// value is outside input); NaN gives 0.
int Truncate(float value) {
    // NaN is the one value that differs from itself; it has to go first, since both limit tests
    // below would be false for it and let it reach the cast.
    if (!(value == value)) return 0;
    // Double holds both int limits exactly, while float would round 2147483647 up to 2147483648.
    // So -2.7 gives -2 and 3e9 gives 2147483647.
    const double t = std::trunc(static_cast<double>(value));
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

}  // namespace

bool AwardObtainFuncFactory::AwardObtain(const AwardInfo& awardInfo, float value, IBulletObject* bullet) {
    RoleData& role = DataMng::Instance()->RoleData;
    const auto type = static_cast<AwardType>(awardInfo.type());
    // The range has to cover every own-weapon case below, because those cases use `bullet` without
    // a null test of their own. Keep this in mind when adding or reordering award types.
    const bool ownWeapon = type >= AwardType::AT_OwnBulletCD && type <= AwardType::AT_OwnBulletAttack;
    if (ownWeapon && !bullet) {
        OstraDebug::Warning(
            fmt::format("AwardObtain: award {} improves a weapon but none was given; "
                        "it changes nothing",
                        awardInfo.id()));
        // True makes the caller count the take although no value changed.
        return true;
    }
    switch (type) {
        // Health points and track counts are added as whole numbers, so 2.9 adds 2; the other hero
        // values take the fraction as it is.
        case AwardType::AT_HP: role.AddHp(Truncate(value)); break;
        case AwardType::AT_HPMax: role.AddHpMax(value); break;
        case AwardType::AT_Attack: role.AddAttack(value); break;
        case AwardType::AT_Speed: role.AddRoleSpeed(value); break;
        case AwardType::AT_CD: role.AddCd(value); break;
        case AwardType::AT_Recover: role.AddRecover(value); break;
        case AwardType::AT_PickRate: role.AddPickRate(value); break;
        case AwardType::AT_ExpRate: role.AddExpRate(value); break;
        case AwardType::AT_AppealRange: role.AddAppealRange(value); break;
        case AwardType::AT_BulletRange: role.AddBulletScale(value); break;
        case AwardType::AT_BulletTrackCount: role.AddTrackCount(Truncate(value)); break;
        case AwardType::AT_BulletDuration: role.AddBulletDuration(value); break;
        case AwardType::AT_BulletSpeed: role.AddBulletSpeed(value); break;
        case AwardType::AT_BulletObtain: {
            // The weapon is the record's own value; the value passed is not used.
            const int kind = Truncate(awardInfo.value());
            GameManager* game = GameManager::Instance();
            // Each step passes a null on to the next, so the single test of `logic` covers a
            // missing game manager, role manager, hero object or RoleLogic.
            IRoleManager* roles = game ? game->roleManager.Get() : nullptr;
            engine::GameObject* hero = roles ? roles->RoleObject() : nullptr;
            RoleLogic* logic = hero ? hero->GetComponent<RoleLogic>() : nullptr;
            if (!logic) {
                OstraDebug::Warning(
                    fmt::format("AwardObtain: award {} gives weapon {} but there is no hero; nothing happens",
                                awardInfo.id(), kind));
                // Unlike the missing weapon above, this answers false, so the award keeps its
                // count and can be offered again.
                return false;
            }
            logic->AddBullet(static_cast<BulletType>(kind));
            break;
        }
        case AwardType::AT_OwnBulletCD: bullet->AddCd(value); break;
        case AwardType::AT_OwnBulletRange: bullet->AddScaleRate(value); break;
        case AwardType::AT_OwnBulletTrackCount:
        case AwardType::AT_OwnBulletDuration: {
            // Rates the hero side does not name: they live on the weapon model's record.
            auto* weapon = dynamic_cast<BulletObject*>(bullet);
            if (!weapon) {
                OstraDebug::Warning(fmt::format(
                    "AwardObtain: award {} needs a weapon of the weapon model; it changes nothing",
                    awardInfo.id()));
                break;
            }
            // The two types share the cast above and part here. A track count value of 2 adds 2 to
            // the hurt count of a FlashChain weapon, and 2 to the track count of another kind.
            if (type == AwardType::AT_OwnBulletDuration)
                weapon->AddDurationRate(value);
            else if (weapon->Type() == BulletType::FlashChain)
                weapon->AddHurtCount(Truncate(value));  // a longer chain, not more chains
            else
                weapon->AddTrackCountAdd(Truncate(value));
            break;
        }
        case AwardType::AT_OwnBulletSpeed: bullet->AddSpeedRate(value); break;
        case AwardType::AT_OwnBulletAttack: bullet->AddDamageRate(value); break;
        default: break;
    }
    // Runs after the value has been applied, for the own-weapon types only. `bullet` cannot be
    // null in these cases, since the early return above has dealt with that.
    switch (type) {
        case AwardType::AT_OwnBulletCD:
        case AwardType::AT_OwnBulletRange:
        case AwardType::AT_OwnBulletTrackCount:
        case AwardType::AT_OwnBulletDuration:
        case AwardType::AT_OwnBulletSpeed:
        case AwardType::AT_OwnBulletAttack: bullet->NoteUpgrade(); break;
        default: break;
    }
    return true;
}

}  // namespace ostra
