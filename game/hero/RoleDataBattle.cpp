// RoleData's battle operations: set-up from the hero, star and level-up records, growth,
// healing and damage, and the carried weapons. The record itself is declared in game/persist.

#include "game/persist/RoleData.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/IAwardManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/data/AwardTemplate.h"
#include "game/data/BulletTemplate.h"
#include "game/data/RoleLevelUpTemplate.h"
#include "game/data/RoleStarTemplate.h"
#include "game/data/RoleTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/framework/AudioMng.h"
#include "game/hero/IAwardDraw.h"
#include "game/hero/IAwardSelectPanel.h"
#include "game/hero/IBulletFactory.h"
#include "game/hero/IBulletObject.h"
#include "game/hero/IRoleHurtView.h"
#include "game/hero/RoleTalentManager.h"
#include "game/persist/DataMng.h"

#include <fmt/format.h>

namespace ostra {
namespace {

template <class Table>
Table* TableOf() {
    TemplateManager* tables = TemplateManager::Instance();
    return tables ? tables->GetTemp<Table>() : nullptr;
}

}  // namespace

RoleData::RoleData() : talentManager(std::make_unique<RoleTalentManager>(*this)) {}

RoleData::~RoleData() = default;

const TRoleInfo* RoleData::templateData() const {
    RoleTemplate* table = TableOf<RoleTemplate>();
    return table ? table->GetTRoleInfo(ID()) : nullptr;
}

void RoleData::Init(RoleType kind) {
    // Without its hero record a kind has no base values and no starting weapon: refuse it
    // before anything changes, so the previous hero stays whole.
    RoleTemplate* heroes = TableOf<RoleTemplate>();
    if (!heroes || !heroes->GetTRoleInfo(static_cast<int32_t>(kind))) {
        OstraDebug::Error(fmt::format("RoleData.Init: hero kind {} has no hero record; the hero is unchanged",
                                      static_cast<int32_t>(kind)));
        return;
    }
    type = kind;
    expRate = 0;
    pickRate = 0;
    moneyRate = 0;
    appealRadius = 2;
    InitRoleBulletRates();
    InitRoleStarInfo();
    LoadConfigData();
    LockAllBullet();
    if (const TRoleInfo* info = templateData()) UnlockBullet(info->bulletType());
    talentManager->AddRoleTalent();
    hp = GetCurMaxHp();
    level = 1;
    exp = 0;
}

void RoleData::InitRoleBulletRates() {
    bSpeedRate = 0;
    bDurationRate = 0;
    bTrackCount = 0;
    bDamageRate = 0;
    bCdRate = 0;
    bScaleRate = 0;
    bBuffRate = 0;
}

void RoleData::InitRoleStarInfo() {
    const int star = DataMng::Instance()->RoleSlotData.GetRoleStar(ID());
    // The previous battle's record must not survive a search that finds nothing.
    roleStarInfo = nullptr;
    if (RoleStarTemplate* stars = TableOf<RoleStarTemplate>()) {
        std::vector<const TRoleStarInfo*> all;
        stars->GetTRoleStarInfoItems(all);
        for (const TRoleStarInfo* info : all)
            if (info && info->roleType() == ID() && info->starNum() == star) roleStarInfo = info;
    }
    if (!roleStarInfo) {
        OstraDebug::Warning(
            fmt::format("RoleData: no star record for hero kind {} at {} stars; no star bonus", ID(), star));
        hpRate = 0;
        speedRate = 0;
        recoverRate = 0;
        bDamageRate = 0;
        bCdRate = 0;
        return;
    }
    hpRate = roleStarInfo->hpRate();
    speedRate = roleStarInfo->speedRate();
    recoverRate = roleStarInfo->recoverRate();
    bDamageRate = roleStarInfo->attackRate();
    bCdRate = -roleStarInfo->cdRate();
}

void RoleData::LoadConfigData() {
    const TRoleInfo* info = templateData();
    if (!info) return;
    hp = hpMax = info->baseHp();
    def = info->baseDef();
    speed = static_cast<float>(info->baseSpeed());
    pickRadius = info->pickRadius();
    recover = info->recover();
}

IBulletObject* RoleData::UnlockBullet(BulletType kind) {
    if (IBulletObject* carried = GetBullet(kind)) return carried;
    const int32_t id = static_cast<int32_t>(kind);
    BulletTemplate* weapons = TableOf<BulletTemplate>();
    if (!weapons || !weapons->GetTBulletInfo(id)) {
        OstraDebug::Error(fmt::format("RoleData.UnlockBullet: weapon kind {} has no weapon record", id));
        return nullptr;
    }
    IBulletFactory* factory = IBulletFactory::Current();
    if (!factory) {
        OstraDebug::Error(
            fmt::format("RoleData.UnlockBullet: no weapon model is registered; kind {} not carried", id));
        return nullptr;
    }
    // The hero's upkeep steps a spawner for every carried weapon: a kind without a hero firing
    // class (the monsters' projectile) cannot be carried.
    if (!factory->HasSpawnerClass(kind)) {
        OstraDebug::Error(fmt::format("RoleData.UnlockBullet: weapon kind {} has no hero firing class", id));
        return nullptr;
    }
    std::unique_ptr<IBulletObject> weapon = factory->CreateBulletObject(kind);
    if (!weapon) return nullptr;
    weapon->Init();
    bullets.emplace_back(kind, std::move(weapon));
    return bullets.back().second.get();
}

void RoleData::LockAllBullet() { bullets.clear(); }

IBulletObject* RoleData::GetBullet(BulletType kind) const {
    for (const auto& [k, weapon] : bullets)
        if (k == kind) return weapon.get();
    return nullptr;
}

void RoleData::AddExp(int amount) {
    exp += static_cast<int32_t>((1 + expRate) * static_cast<float>(amount));
    while (CheckLevelUp()) {
        // Every level gained is heard, also several in one pickup: no exclusive time.
        if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound("LevelUp", 0);
    }
}

bool RoleData::CheckLevelUp() {
    RoleLevelUpTemplate* curve = TableOf<RoleLevelUpTemplate>();
    const RoleLevelUpInfo* next = curve ? curve->GetRoleLevelUpInfo(level) : nullptr;
    if (!next || exp < next->needExp()) return false;
    // A record that does not lead upwards would level up forever.
    if (next->level() <= level) {
        OstraDebug::Error(
            fmt::format("RoleData: level-up record {} leads to level {}, not above {}; levelling stops",
                        next->id(), next->level(), level));
        return false;
    }
    LevelUp(*next);
    return true;
}

void RoleData::LevelUp(const RoleLevelUpInfo& next) {
    level = next.level();
    // A finished battle shows its result screen: a late level-up changes the level only.
    if (LevelManager* run = LevelManager::Instance(); run && run->bLevelFinish) return;
    GameManager* game = GameManager::Instance();
    if (game) game->PauseGame();
    IScreenStack* screens = IScreenStack::Instance();
    engine::Component* screen = screens ? screens->Open(UIName::OstraAwardSelect) : nullptr;
    if (!screen) {
        // Nobody could choose: a battle paused for a choice that never shows would stay paused.
        if (game) game->ResumeGame();
        return;
    }
    auto* draw = dynamic_cast<IAwardDraw*>(IAwardManager::Instance());
    if (!draw) {
        OstraDebug::Warning("RoleData.LevelUp: the scene has no award draw; nothing is offered");
        return;
    }
    std::vector<const AwardInfo*> offer = draw->GetRandomAwardInfo(3);
    std::vector<int> ids;
    ids.reserve(offer.size());
    for (const AwardInfo* award : offer)
        if (award) ids.push_back(award->id());
    if (auto* panel = dynamic_cast<IAwardSelectPanel*>(screen)) panel->SetItems(ids);
}

void RoleData::AddHp(int amount) {
    hp += amount;
    const int cap = GetCurMaxHp();
    if (hp > cap) hp = cap;
}

void RoleData::Gethur(int damage) {
    if (IScreenStack* screens = IScreenStack::Instance())
        if (auto* view = dynamic_cast<IRoleHurtView*>(screens->GetUIByName(UIName::OstraGameUI)))
            view->ShowRoleHurt(static_cast<float>(damage), static_cast<float>(hp));
    hp -= damage;
    if (hp <= 0) {
        if (LevelManager* run = LevelManager::Instance()) run->LevelFinish(false);
    }
}

int RoleData::GetCurMaxHp() const { return static_cast<int>((1 + hpRate) * static_cast<float>(hpMax)); }

}  // namespace ostra
