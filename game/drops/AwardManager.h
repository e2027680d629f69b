#pragma once
// The level-up awards: which awards may still be offered in this battle, the draw of an offer
// and the choice taken. General awards (ids below 1000) raise a hero-wide value or give a new
// weapon; own-weapon awards (ids from 1000) improve a weapon the hero carries and are offered
// only while it carries one of the award's weapons. Every award may be taken maxGetNum + 1 times
// per battle. One per game scene, found through IAwardManager::Instance(); the hero's level-up
// reaches the draw through IAwardDraw, the award choice screen the grant through IAwardGrant.
//
// Beyond the draw as first designed: an empty pool falls back to the other one, and when fewer
// awards can be offered than asked for, the offer is shorter (possibly empty) instead of failing.

#include "game/core/IAwardManager.h"
#include "game/hero/IAwardDraw.h"
#include "game/hero/IAwardGrant.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ostra {

class AwardInfo;
class AwardTemplate;
class IBulletObject;

class AwardManager : public IAwardManager, public IAwardDraw, public IAwardGrant {
    OSTRA_COMPONENT(AwardManager, IAwardManager)
public:
    /// The scene's award manager, set when it is created; null when there is none.
    static AwardManager* Instance();

    /// Every award record, in id order.
    std::vector<const AwardInfo*> _awardInfos;
    /// General awards that may be offered now.
    std::vector<const AwardInfo*> _awardPool;
    /// Own-weapon awards that may be offered now.
    std::vector<const AwardInfo*> _ownWeaponPool;
    /// How many times each award was taken in this battle, in award id order.
    std::map<int, int32_t> _awardState;
    /// The award table.
    AwardTemplate* _awardTempl = nullptr;

    /// Rebuilds the lists from the award table and sets every count to 0.
    void InitAwardInfo() override;
    /// Draws up to `Count` different awards: each slot from the own-weapon pool with chance one
    /// half while it has any, else from the general pool; an empty pool gives way to the other.
    /// Shorter than `Count` (logged) when both run dry.
    std::vector<const AwardInfo*> GetRandomAwardInfo(int Count) override;
    /// Applies award `Id` with `AwardValue` (to `bullet` for an own-weapon award) and counts it.
    /// An own-weapon award without a weapon has no effect but is counted (logged); the weapon
    /// award without a hero object does nothing and is not counted (logged).
    void RoleObtainAward(int Id, float AwardValue, IBulletObject* bullet) override;
    /// Refills both pools from the counts, the weapons carried and the roster.
    void UpdateAwardPool();
    /// The general-award condition: a weapon award only for a weapon that some owned hero
    /// starts with and the hero does not carry yet; every other award always.
    bool CanObtainAward(int Id) const;
    /// True when the hero carries a weapon of kind `id`.
    static bool HasUnlockBullet(int id);
    /// True for own-weapon award ids (1000 and above).
    static bool IsOwnBulletInfo(int Id) { return Id >= 1000; }
    /// How many times award `Id` was taken in this battle.
    int32_t GetAwardCount(int Id) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<AwardManager> instance_;
};

}  // namespace ostra
