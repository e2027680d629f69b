#pragma once
// A monster: walks straight at the hero, faces it, hurts it on contact (at once, then once per
// _hurtRoleCd seconds of contact), takes the weapons' damage, flashes red when hit, fades out
// and leaves play when its hit points are gone. The three kinds differ only in what their death
// leaves behind (NormalMonster, SplitMonster, TransferMonster); bosses are any of them set up
// from a boss record. The template decides the kind.
//
// Its per-frame work runs in the monster manager's step of the battle frame (MonsterUpdate),
// not in Update: one loop over the crowd. The hurt flash and the death fade are deadlines on the
// monster itself, checked in that loop on real time, so they die with the monster and cost no
// tween per hit.

#include "game/core/IPoolable.h"
#include "game/monsters/OstraEntity.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>

namespace engine {
class Collider2D;
class GameObject;
class SpriteAnimator;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace ostra {

class MBulletSpawner;
class MonsterInfo;
class MonsterManager;

class MonsterBase : public OstraEntity, public IPoolable {
    OSTRA_COMPONENT(MonsterBase, OstraEntity)
public:
    static constexpr float LeavePlayerDis = 0.2f;
    static constexpr float _hurtFlashTime = 0.1f;
    static constexpr float _deathAnimTime = 0.3f;
    static constexpr float _hurtRoleCd = 0.8f;

    int Id = 0;
    int HP = 0;
    float Speed = 0;
    int Attack = 0;
    /// The record it was set up from (owned by the monster manager's map); null before.
    const ostra::MonsterInfo* MonsterInfo = nullptr;
    bool bDeath = false;
    /// The projectile launcher, made when the monster wakes and kept from one life in the pool
    /// to the next; it fires only for a record with a bulletType.
    std::unique_ptr<MBulletSpawner> bulletSpawner;

    MonsterBase();
    ~MonsterBase() override;

    /// Sets the monster up from the record of `id` (and the endless wave's growth).
    virtual void InitInfo(int id);
    /// Nothing calls it; the base makes nothing.
    virtual engine::GameObject* Create() { return nullptr; }
    /// Nothing calls it; answers a kind field that nothing sets.
    virtual int GetMonsterType() { return monsterType_; }
    virtual void FallItem() {}
    void Spawn() override { ++spawnGeneration_; }
    void Despawn() override;
    /// Counts the times the monster was handed out by its pool: a weapon that keeps a monster
    /// across frames compares it to tell a new life of the same object from the one it saw.
    uint32_t SpawnGeneration() const { return spawnGeneration_; }

    void GetHurt(int damage);
    void GetFrozen();
    void StopFroze();
    void Evanish();
    void Death();
    void FlashColor();
    void ResetColor();
    void WalkToPlayer();
    void LookPlayer(engine::Vector2 dir);
    void EndlessUpgrade();
    void HurtPlayer();

    /// This frame's work, in the monster manager's step: effects, walking at `hero` (the hero's
    /// position this frame; null: no walking), flash and fade. `self` is its own transform (the
    /// manager keeps them beside the monsters, so the step need not read the object for it).
    void MonsterUpdate(const engine::Vector3* hero, engine::Transform* self);
    /// May walk and hurt now.
    bool CanMove() const { return bCanMove; }
    /// Seconds of contact counted toward the next contact hit.
    float LastHurtTime() const { return lastHurtTime; }
    /// True while the hurt flash shows.
    bool Flashing() const { return flashUntil_ >= 0; }

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnDestroy() override;

    /// The other side is the hero: an object with a parent, tagged "Player" or whose parent is.
    static bool IsHero(const engine::Collider2D* other);

private:
    friend class MonsterManager;
    /// Ends the fade when its time is up (then the monster leaves play).
    void UpdateFade(float now);
    void WalkTo(engine::Vector3 hero, engine::Transform* t);
    void LookAt(engine::Vector2 dir, engine::Transform* t);

    bool bCanMove = false;
    engine::Color _normalColor{};
    engine::Color _hurtColor{1, 0, 0, 1};
    engine::Ref<engine::SpriteRenderer> _sp;
    float lastHurtTime = 0;
    engine::Ref<engine::SpriteAnimator> animtor;
    int monsterType_ = 0;
    float flashUntil_ = -1;     // real time at which the flash ends; < 0: none
    float fadeStart_ = -1;      // real time at which the fade began; < 0: none
    float fadeFrom_ = 1;        // alpha when the fade began
    int32_t activeIndex_ = -1;  // place in the manager's active list; -1: not in play
    uint32_t spawnGeneration_ = 0;
    bool shoots_ = false;       // its record names a projectile (saves reading the launcher)
    // The local rotation last seen by LookPlayer and whether it faced left: the crowd turns
    // rarely, and working the facing out of the rotation's angles is the dearer part of a step.
    bool facingKnown_ = false;
    bool facingLeft_ = false;
    engine::Quaternion facingRotation_{};
};

}  // namespace ostra
