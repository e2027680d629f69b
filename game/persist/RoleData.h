#pragma once
// The hero's numbers in the running battle: hit points, level and experience, movement, pickup
// reach, the bonus rates that awards and talents raise, and the weapons carried. One instance
// lives in DataMng for the whole program run and is rebuilt by Init for every battle; it is a
// record kind but is never loaded or saved.
//
// The record is declared here, beside its holder and the money account that reads pickRate;
// its battle operations (set-up, growth, damage, weapons) reach the session, the screens and the
// weapons, and are defined with the hero in game/hero/RoleDataBattle.cpp. The weapons are
// reached through IBulletObject (game/hero), which the weapon model implements.

#include "game/data/BulletType.h"
#include "game/data/RoleType.h"
#include "game/persist/Storage.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ostra {

class IBulletObject;
class RoleLevelUpInfo;
class RoleTalentManager;
class TRoleInfo;
class TRoleStarInfo;

class RoleData : public Storage {
public:
    RoleType type = static_cast<RoleType>(0);
    int32_t hp = 0;
    int32_t hpMax = 0;
    int32_t def = 0;
    int32_t recover = 0;
    float speed = 1.0f;
    int32_t level = 1;
    int32_t exp = 0;
    float pickRadius = 0.5f;
    float appealRadius = 2.0f;
    float hpRate = 0.0f;
    float recoverRate = 0.0f;
    float speedRate = 0.0f;
    float pickRate = 0.0f;
    float expRate = 0.0f;
    float moneyRate = 0.0f;
    /// The star record applied to this battle; shared with its table, never owned.
    const TRoleStarInfo* roleStarInfo = nullptr;
    float bSpeedRate = 0.0f;
    float bDurationRate = 0.0f;
    int32_t bTrackCount = 0;
    float bDamageRate = 0.0f;
    float bCdRate = 0.0f;
    float bScaleRate = 0.0f;
    float bBuffRate = 0.0f;
    /// The weapons carried, one per kind, in the order they were added.
    std::vector<std::pair<BulletType, std::unique_ptr<IBulletObject>>> bullets;
    /// Applies the talent of the hero kind; made with the record.
    std::unique_ptr<RoleTalentManager> talentManager;

    RoleData();
    ~RoleData() override;
    RoleData(const RoleData&) = delete;
    RoleData& operator=(const RoleData&) = delete;

    /// The hero kind as its number.
    int32_t ID() const { return static_cast<int32_t>(type); }
    /// The hero record of the kind, or null.
    const TRoleInfo* templateData() const;

    /// Rebuilds the hero for a new battle of `kind`. A kind without a hero record is refused
    /// (logged) and leaves everything as it was.
    void Init(RoleType kind);
    /// Init's steps: the star record's rates, the hero record's base values, the weapon rates.
    void InitRoleStarInfo();
    void LoadConfigData();
    void InitRoleBulletRates();

    /// Adds the weapon when it is not carried yet; the carried one. Null (logged) for a kind
    /// without a weapon record or a hero firing class, or when no weapon model is registered.
    IBulletObject* UnlockBullet(BulletType kind);
    IBulletObject* UnlockBullet(int kind) { return UnlockBullet(static_cast<BulletType>(kind)); }
    /// Removes every weapon.
    void LockAllBullet();
    /// The carried weapon of that kind, or null.
    IBulletObject* GetBullet(BulletType kind) const;
    /// How many weapons are carried.
    int GetUnlockBulletNum() const { return static_cast<int>(bullets.size()); }

    /// Adds experience (times 1 + expRate, truncated) and levels up as far as it reaches.
    void AddExp(int amount);
    /// One level step: true when the current level's record was reached and LevelUp ran.
    bool CheckLevelUp();
    /// Takes the level of `next`; while the battle runs, pauses it and offers three awards.
    void LevelUp(const RoleLevelUpInfo& next);
    /// Heals, capped at the effective maximum.
    void AddHp(int amount);
    /// Takes damage; at 0 hit points or fewer the battle is lost.
    void Gethur(int damage);
    /// (int)((1 + hpRate) * hpMax).
    int GetCurMaxHp() const;
    /// hp, or 0 when hp is negative.
    int GetCurHp() const { return hp < 0 ? 0 : hp; }
    /// speed * (1 + speedRate).
    float GetCurSpeed() const { return speed * (1 + speedRate); }

    // Rate modifiers: each adds its argument to one field.
    void AddHpMax(float value) { hpRate += value; }
    void AddAttack(float value) { bDamageRate += value; }
    void AddDamage(float value) { bDamageRate += value; }
    void AddRoleSpeed(float value) { speedRate += value; }
    void AddCd(float value) { bCdRate += value; }
    void AddRecover(float value) { recoverRate += value; }
    void AddPickRate(float value) { pickRate += value; }
    void AddExpRate(float value) { expRate += value; }
    void AddMoneyRate(float value) { moneyRate += value; }
    void AddAppealRange(float value) { appealRadius += value; }
    void AddBulletScale(float value) { bScaleRate += value; }
    void AddTrackCount(int value) { bTrackCount += value; }
    void AddBulletDuration(float value) { bDurationRate += value; }
    void AddBulletSpeed(float value) { bSpeedRate += value; }

    /// Every member once, in the order of its JSON form, for writing and reading alike (defined
    /// with the record's JSON form in RoleData.cpp).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v);

    std::string GetName() const override { return "RoleData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
