#include "game/monsters/MonsterBase.h"

#include "game/core/GameManager.h"
#include "game/core/IFallItemManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/data/BuffType.h"
#include "game/data/BulletType.h"
#include "game/data/MonsterTemplate.h"
#include "game/framework/AudioMng.h"
#include "game/monsters/IDamageView.h"
#include "game/monsters/IMonsterDrops.h"
#include "game/monsters/MBulletSpawner.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cstring>

namespace ostra {

MonsterBase::MonsterBase() = default;
MonsterBase::~MonsterBase() = default;

void MonsterBase::Awake() {
    AwakeEntity();
    animtor = gameObject()->GetComponentInChildren<engine::SpriteAnimator>(true);
    // The weapons freeze: a pooled copy makes its freeze when it is made, not at its first hit;
    // its launcher too (idle unless its record names a projectile), not at its first setup.
    PrepareBuff(BuffType::Frozen);
    if (!bulletSpawner) bulletSpawner = std::make_unique<MBulletSpawner>(BulletType::MonsterPoint);
}

void MonsterBase::InitInfo(int id) {
    if (!_sp) _sp = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!animtor) animtor = gameObject()->GetComponentInChildren<engine::SpriteAnimator>(true);
    if (_sp) {
        _normalColor = _sp->color;
        _normalColor.a = 1;
        _sp->color = _normalColor;
    }
    Id = id;
    bCanMove = true;
    bDeath = false;
    // A pooled monster taken again starts clean: no effect of its last life, animation running.
    ClearBuffs();
    if (animtor) animtor->speed = 1;
    flashUntil_ = -1;
    fadeStart_ = -1;
    MonsterManager* manager = MonsterManager::Instance();
    MonsterInfo = manager ? manager->GetTemplById(id) : nullptr;
    if (MonsterInfo) {
        HP = MonsterInfo->hp();
        Attack = MonsterInfo->attack();
        Speed = MonsterInfo->speed();
    }
    EndlessUpgrade();
    lastHurtTime = 0;
    shoots_ = MonsterInfo && MonsterInfo->bulletType() != 0;
    if (shoots_) {
        // Every monster projectile is of the one monster kind, whatever the record names.
        if (!bulletSpawner) bulletSpawner = std::make_unique<MBulletSpawner>(BulletType::MonsterPoint);
        bulletSpawner->Prepare(this);
    } else if (bulletSpawner) {
        bulletSpawner->CancelTimer();
    }
}

void MonsterBase::EndlessUpgrade() {
    GameManager* game = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!game || !level || game->state != GameState::Endless) return;
    const ostra::MonsterCreateInfo& wave = level->MonsterCreateInfo();
    if (Id <= 999) {
        HP += wave.upgradeHp;
        Attack += wave.upgradeAttack;
        Speed += wave.upgradeSpeed;
    } else {
        const float a = 1 + 0.1f * static_cast<float>(level->CurWaveNum);
        HP = static_cast<int>(a * static_cast<float>(wave.upgradeHp));
        Attack = static_cast<int>(a * static_cast<float>(wave.upgradeAttack));
        Speed = static_cast<float>(static_cast<int>(a * wave.upgradeSpeed));
    }
}

void MonsterBase::MonsterUpdate(const engine::Vector3* hero, engine::Transform* self) {
    const float now = engine::Time::unscaledTime();
    UpdateEntity();
    if (hero && bCanMove) WalkTo(*hero, self);
    if (shoots_ && !bDeath && bulletSpawner) bulletSpawner->Tick(engine::Time::deltaTime());
    if (flashUntil_ >= 0 && now >= flashUntil_) ResetColor();
    if (fadeStart_ >= 0) UpdateFade(now);
}

void MonsterBase::WalkToPlayer() {
    if (!bCanMove) return;
    if (GameManager* game = GameManager::Instance()) WalkTo(game->GetPlayerPos(), transform());
}

void MonsterBase::WalkTo(engine::Vector3 hero, engine::Transform* t) {
    engine::Vector3 p = t->position();
    const engine::Vector2 to{hero.x - p.x, hero.y - p.y};
    const float d = to.magnitude();
    // Beyond LeavePlayerDis the distance is never 0, so the direction is always a unit vector.
    if (d <= LeavePlayerDis) return;
    const engine::Vector2 dir{to.x / d, to.y / d};
    const float step = Speed * engine::Time::deltaTime();
    p.x += dir.x * step;
    p.y += dir.y * step;
    t->SetPosition(p);
    LookAt(dir, t);
}

void MonsterBase::LookPlayer(engine::Vector2 dir) { LookAt(dir, transform()); }

void MonsterBase::LookAt(engine::Vector2 dir, engine::Transform* t) {
    const bool left = dir.x < 0;
    const engine::Quaternion q = t->localRotation();
    // The same answer as the angles give, worked out again only when the rotation changed.
    if (!facingKnown_ || std::memcmp(&q, &facingRotation_, sizeof q) != 0) {
        facingLeft_ = t->localEulerAngles().y > 90.0f;
        facingRotation_ = q;
        facingKnown_ = true;
    }
    if (left != facingLeft_) t->SetLocalEulerAngles({0, left ? 180.0f : 0.0f, 0});
}

void MonsterBase::GetHurt(int damage) {
    if (bDeath) return;
    HP = std::max(0, HP - damage);
    if (IScreenStack* screens = IScreenStack::Instance())
        if (auto* view = dynamic_cast<IDamageView*>(screens->GetUIByName(UIName::OstraGameUI)))
            view->ShowDamage(damage, transform()->position());
    if (HP > 0) {
        FlashColor();
    } else {
        if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound("MonsterDeath", 0.02f);
        Evanish();
    }
}

void MonsterBase::GetFrozen() {
    bCanMove = false;
    if (animtor) animtor->speed = 0;
}

void MonsterBase::StopFroze() {
    // A freeze that ends during the death fade must not set the dying monster walking.
    bCanMove = !bDeath;
    if (animtor) animtor->speed = 1;
}

void MonsterBase::FlashColor() {
    if (!_sp) return;
    _sp->color = {_hurtColor.r, _hurtColor.g, _hurtColor.b, _sp->color.a};
    // One deadline per monster: a hit during the flash only moves it on.
    flashUntil_ = engine::Time::unscaledTime() + _hurtFlashTime;
}

void MonsterBase::ResetColor() {
    flashUntil_ = -1;
    if (!_sp) return;
    // The fade owns the alpha while it runs.
    const float a = fadeStart_ >= 0 ? _sp->color.a : _normalColor.a;
    _sp->color = {_normalColor.r, _normalColor.g, _normalColor.b, a};
}

void MonsterBase::Evanish() {
    bCanMove = false;
    if (bDeath) return;
    bDeath = true;
    if (bulletSpawner) bulletSpawner->CancelTimer();
    fadeStart_ = engine::Time::unscaledTime();
    fadeFrom_ = _sp ? _sp->color.a : 1.0f;
}

void MonsterBase::UpdateFade(float now) {
    const float t = std::min(1.0f, (now - fadeStart_) / _deathAnimTime);
    // The out-quad ease of the engine's fades.
    const float eased = t * (2 - t);
    if (_sp) _sp->color.a = fadeFrom_ * (1 - eased);
    if (t >= 1) {
        fadeStart_ = -1;
        Death();
    }
}

void MonsterBase::Death() {
    GameManager* game = GameManager::Instance();
    if (auto* manager = dynamic_cast<MonsterManager*>(game ? game->monsterManager.Get() : nullptr))
        manager->KillMonster(gameObject());
    else if (MonsterManager* own = MonsterManager::Instance())
        own->KillMonster(gameObject());
}

void MonsterBase::Despawn() {
    if (bulletSpawner) bulletSpawner->CancelTimer();
    if (HP > 0) return;
    GameManager* game = GameManager::Instance();
    if (auto* drops = dynamic_cast<IMonsterDrops*>(game ? game->fallItemManager.Get() : nullptr))
        drops->SpawnFallItemByMonster(Id, transform()->position());
}

bool MonsterBase::IsHero(const engine::Collider2D* other) {
    if (!other) return false;
    const engine::GameObject* go = other->gameObject();
    const engine::Transform* parent = go->transform()->parent();
    // A collider whose object has no parent is not the hero (the hero lives under the world
    // root). The hero's collider sits on a child of the object tagged "Player", or on that
    // object itself (the shipped hero templates).
    return parent && (parent->gameObject()->CompareTag("Player") || go->CompareTag("Player"));
}

void MonsterBase::OnTriggerEnter2D(engine::Collider2D* other) {
    if (bDeath || !bCanMove || !IsHero(other)) return;
    HurtPlayer();
}

void MonsterBase::OnTriggerStay2D(engine::Collider2D* other) {
    if (bDeath || !bCanMove || !IsHero(other)) return;
    lastHurtTime += engine::Time::fixedDeltaTime();
    // Forty steps of 0.02 s sum to a hair under 0.8 in float: the cooldown counts whole steps.
    if (lastHurtTime >= _hurtRoleCd - 1e-4f) {
        HurtPlayer();
        lastHurtTime -= _hurtRoleCd;
    }
}

void MonsterBase::HurtPlayer() {
    if (DataMng* data = DataMng::Instance()) data->RoleData.Gethur(Attack);
}

void MonsterBase::OnDestroy() {
    if (bulletSpawner) bulletSpawner->CancelTimer();
    if (MonsterManager* manager = MonsterManager::Instance()) manager->Forget(this);
}

}  // namespace ostra
