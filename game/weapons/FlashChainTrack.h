#pragma once
// A chain lightning: links from the hero to its first monster and from each monster to the
// next, struck one by one every 0.2 s of real time from the launch (so the chain goes on during
// a pause), each strike applying the hit rules to its monster. When no link is left the chain
// is used up and goes back to the pool 0.2 s later; a chain launched without a monster is used
// up at once.
//
// Each target is kept with the life it had when chosen (MonsterBase::SpawnGeneration): a strike
// skips a monster that has died or has been taken again from its pool since, and a link to or
// from such a monster is not shown. The strikes go through the projectiles' real-time queue,
// each due 0.2 s after the one before (no drift from the frames that notice them, at most one
// per frame after a stall) and carrying the chain's own sequence number besides the launch
// generation, so a strike of an earlier launch never lands.
//
// The link effects are copies of `flashGo` under `flashRoot`, made when the copy wakes (as many
// as the weapon's chain is long) or when a longer chain needs more, and kept: a stopped chain
// hides its links and takes them again at its next launch.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ostra {

class BulletController;
class MonsterBase;
class UVFlashChain;

class FlashChainTrack : public BulletTrack {
    OSTRA_COMPONENT(FlashChainTrack, BulletTrack)
public:
    /// Real seconds between two strikes (and from the launch to the first).
    static constexpr float LinkInterval = 0.2f;
    /// Links a copy makes when it wakes for a weapon without a chain length ("no limit").
    static constexpr int DefaultLinks = 4;

    /// A chosen monster and the life it had then.
    struct Target {
        engine::Ref<MonsterBase> monster;
        uint32_t life = 0;
        /// The same monster, alive and in the same life as when chosen; null otherwise.
        MonsterBase* Current() const;
        /// The monster still exists in the life it had when chosen (dying or not).
        bool SameLife() const;
    };

    engine::Ref<engine::Transform> flashRoot;
    engine::Ref<engine::GameObject> flashGo;
    std::vector<Target> targetMonsters;
    std::vector<engine::Ref<UVFlashChain>> flashChains;
    float moveSpeed = 0;
    int showIndex = 0;
    engine::Ref<BulletController> bulletController;

    static void Reflect(engine::FieldTable<FlashChainTrack>& t);
    /// Forgets every target.
    void ClearTargets() { targetMonsters.clear(); }
    /// Appends a target in its current life.
    void AddTarget(MonsterBase* monster);
    /// Replaces the targets (each in its current life).
    void SetTargets(const std::vector<MonsterBase*>& monsters);
    /// The next strike: a link and its hit, or the end of the chain.
    void ShowFlash();
    /// Links made so far and kept for later launches (shown or not).
    int LinkObjects() const { return static_cast<int>(flashChains.size() + spare_.size()); }

    void Awake() override;
    void StartMove() override;
    void StopMove() override;
    void Move() override {}
    void UpdateSpeed() override;
    void OnBulletTimer(int32_t event) override;

private:
    /// A hidden link, from the kept ones or a new copy of flashGo; null without a template.
    UVFlashChain* TakeLink();
    /// A new hidden copy of flashGo under flashRoot; null without a template.
    UVFlashChain* MakeLink();
    void ScheduleNext();
    /// Hides every link of the launch and keeps it for the next.
    void HideLinks();
    double nextDue_ = 0;    // real time of the next strike
    int32_t sequence_ = 0;  // the strike that may land; any other is stale
    std::vector<engine::Ref<UVFlashChain>> spare_;
};

}  // namespace ostra
