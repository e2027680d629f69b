#pragma once
// The stats of one weapon the hero carries in this battle: the weapon record's base values, the
// weapon's own additive rates, and the effective values every projectile uses, which add the
// hero-wide rates of RoleData at the moment they are read (rates add, never multiply).

#include "game/data/BuffType.h"
#include "game/data/BulletHurtType.h"
#include "game/data/BulletType.h"
#include "game/hero/IBulletObject.h"

#include <cstdint>

namespace ostra {

class BulletObject : public IBulletObject {
public:
    BulletType type = BulletType::Point;
    float spawnCd = 0;
    float scale = 0;
    int32_t trackCount = 0;
    float spawnOnceTime = 0;
    float speed = 0;
    float duration = 0;
    BulletHurtType hurtType = BulletHurtType::Once;
    float hurtCd = 0;
    int32_t hurtCount = 0;
    float damage = 0;
    BuffType buffType = BuffType::None;
    float buffValue = 0;
    float speedRate = 0;
    float durationRate = 0;
    int32_t trackCountAdd = 0;
    float damageRate = 0;
    float cdRate = 0;
    float scaleRate = 0;
    float buffRate = 0;

    /// Loads the base values of `kind` from the weapon table.
    explicit BulletObject(BulletType kind);
    ~BulletObject() override { ++retired_; }
    BulletObject(const BulletObject&) = delete;
    BulletObject& operator=(const BulletObject&) = delete;

    /// Counts the stat records destroyed so far (a new battle's set-up drops the old ones):
    /// whoever keeps a record across frames compares it to know when to look the record up again.
    static uint32_t Retired() { return retired_; }

    /// Copies the weapon record's base values; false (logged) when the kind has no record, the
    /// values then stay as they were. A hurt type other than Once or Interval is taken as Once.
    bool LoadTemplateData();

    BulletType Type() const override { return type; }
    void Init() override {}

    /// speed x ((1 + hero speed rate) + own speed rate)
    float FSpeed() const;
    /// scale x ((1 + hero scale rate) + own scale rate)
    float FScale() const;
    /// hero extra projectiles + trackCount + own extra projectiles
    int32_t FTrackCount() const;
    /// spawnCd x ((1 - hero interval reduction) - own reduction); 0 or less: the weapon is silent
    float FCd() const;
    /// duration x ((1 + hero lifetime rate) + own lifetime rate); 0 or less: no time limit
    float FDuration() const;
    /// damage x ((1 + hero damage rate) + own damage rate)
    float FDamage() const;
    /// buffValue x ((1 + hero effect rate) + own effect rate)
    float FBuffValue() const;

    void AddCd(float value) override { cdRate += value; }
    void AddSpeedRate(float value) override { speedRate += value; }
    void AddDurationRate(float value) { durationRate += value; }
    void AddTrackCountAdd(int value) { trackCountAdd += value; }
    void AddDamageRate(float value) override { damageRate += value; }
    void AddScaleRate(float value) override { scaleRate += value; }
    void AddBuffRate(float value) override { buffRate += value; }
    void AddHurtCount(int value) { hurtCount += value; }
    /// 1, plus one for every award taken for this weapon; talents are not upgrades.
    int Level() const override { return 1 + upgrades_; }
    void NoteUpgrade() override { ++upgrades_; }
    /// trackCount, hurtCount and trackCountAdd by name (the battle screen's test inputs).
    bool GetIntField(std::string_view field, int& value) const override;
    bool SetIntField(std::string_view field, int value) override;

private:
    int upgrades_ = 0;
    static inline uint32_t retired_ = 0;
};

}  // namespace ostra
