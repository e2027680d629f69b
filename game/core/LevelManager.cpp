/*
 * Keeps one battle's run: its clock, its stage or wave data, and its result. LoadLevel or
 * InitEndlessGameInfo resets the run; BattleUpdate then advances it in the LevelClock step, ahead
 * of the other battle steps. A stage takes its nodes from the templates once, while an endless
 * battle derives its waves from the elapsed time. LevelFinish fixes the result, and ClearLevelInfo
 * empties the scene but leaves the counters for the next reset.
 */
#include "game/core/LevelManager.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/IFallItemManager.h"
#include "game/core/IMonsterManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/ObjectPooler.h"
#include "game/core/UIName.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <string>

namespace ostra {
namespace {

OstraLevelTemplate* LevelTable() {
    TemplateManager* templates = TemplateManager::Instance();
    return templates ? templates->GetTemp<OstraLevelTemplate>() : nullptr;
}

// The stage to play when `wanted` has no record: the highest one below it, else the lowest.
const LevelInfo* FallbackLevel(OstraLevelTemplate& table, int wanted) {
    std::vector<const LevelInfo*> all;
    table.GetLevelInfoItems(all);
    const LevelInfo* pick = all.empty() ? nullptr : all.front();
    // Keeps the last id below `wanted`, so it counts on the table listing ids in ascending order:
    // from 1, 2, 3 a wanted 4 gives 3, and a wanted 0 leaves the first, 1.
    for (const LevelInfo* info : all)
        if (info->id() < wanted) pick = info;
    return pick ? table.GetLevelInfo(pick->id()) : nullptr;
}

IMonsterManager* Monsters() {
    GameManager* game = GameManager::Instance();
    return game ? game->monsterManager.Get() : nullptr;
}

void OpenScreen(const char* uiName) {
    if (IScreenStack* screens = IScreenStack::Instance()) screens->Open(uiName);
}

}  // namespace

LevelManager* LevelManager::Instance() { return instance_.Get(); }

void LevelManager::Awake() { instance_ = this; }

void LevelManager::OnEnable() { JoinBattleStep(BattleStep::LevelClock); }

void LevelManager::OnDisable() { LeaveBattleStep(); }

void LevelManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

const LevelInfo* LevelManager::GetLevelInfoByIndex(int LevelId) {
    OstraLevelTemplate* table = LevelTable();
    return table ? table->GetLevelInfo(LevelId) : nullptr;
}

const LevelInfo* LevelManager::GetCurLevelTempl() const { return GetLevelInfoByIndex(CurLevelIndex); }

void LevelManager::LoadLevel(int LevelId) {
    if (LevelId == -1) LevelId = DataMng::Instance()->RoleSlotData.CurLevelId;
    LevelRunTime = 0;
    CurLevelIndex = LevelId;
    MonsterKillNum = 0;
    bLevelFinish = false;
    bLevelSuccess = false;
    CurLevelInfo = GetLevelInfoByIndex(LevelId);
    if (!CurLevelInfo) {
        // After the last stage is won the stored stage is one past the table. The stored
        // progress stays as it is: the stage screens and the endless gate read it.
        OstraLevelTemplate* table = LevelTable();
        CurLevelInfo = table ? FallbackLevel(*table, LevelId) : nullptr;
        if (CurLevelInfo) {
            OstraDebug::Error("LoadLevel: the level table has no stage " + std::to_string(LevelId) +
                              "; stage " + std::to_string(CurLevelInfo->id()) + " is played instead");
            // Follows the stage actually played, so GetCurLevelTempl finds the same record as
            // CurLevelInfo.
            CurLevelIndex = CurLevelInfo->id();
        } else {
            OstraDebug::Error("LoadLevel: the level table has no stage " + std::to_string(LevelId) +
                              " and no other; the battle has no stage record");
        }
    }

    monsterCreateNodes_.clear();
    TemplateManager* templates = TemplateManager::Instance();
    MonsterCreateNodeTemplate* nodes = templates ? templates->GetTemp<MonsterCreateNodeTemplate>() : nullptr;
    if (CurLevelInfo && nodes) {
        // Node ids are computed from the stage id: stage 3 starts at 3 * 100 + 101 = 401, then 402
        // and so on. The first missing id ends the list, so a node after a gap is not loaded.
        const int first = CurLevelInfo->id() * 100 + 101;
        for (int n = 0; n < MaxStageNodes; ++n) {
            const MonsterCreateNodeInfo* node = nodes->GetMonsterCreateNodeInfo(first + n);
            if (!node) break;
            monsterCreateNodes_.push_back(node);
        }
    }

    if (IMonsterManager* monsters = Monsters()) {
        monsters->InitMonsterInfos();
        monsters->InitMonsterPools();
    }
}

// LastWaveNum starts at 0, a number no wave has, so the first update sees wave 1 as new and sets
// it up at once.
void LevelManager::InitEndlessGameInfo() {
    MonsterKillNum = 0;
    bLevelFinish = false;
    bLevelSuccess = false;
    LevelRunTime = 0;
    CurWaveNum = 0;
    LastWaveNum = 0;
    CurWaveCreateNum = 0;
    // A second endless battle must not inherit the last one's wave (its monster kind would be
    // barred from the first wave) nor a stage's nodes.
    monsterCreateInfo_ = {};
    monsterCreateNodes_.clear();
    if (IMonsterManager* monsters = Monsters()) {
        monsters->InitMonsterInfos();
        monsters->InitMonsterPools();
    }
}

// With ids 10, 20, 30 and except 20, skip is 1 and left is 2: a draw of 0 gives 10, and a draw of
// 1 is moved to 2 and gives 30. When `except` is not in the list, skip lies past the end and no
// draw moves. An empty list, or one holding only `except`, gives 0. The draw must stay below
// `left`, or the index would run past the end.
int LevelManager::GetRandomMonsterId(int except, std::span<const int32_t> ids) {
    // The list without its first `except`, picked from without copying it.
    size_t skip = ids.size();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == except) {
            skip = i;
            break;
        }
    const int left = static_cast<int>(ids.size()) - (skip < ids.size() ? 1 : 0);
    if (left <= 0) return 0;
    auto pick = static_cast<size_t>(engine::Random::Range(0, left));
    if (pick >= skip) ++pick;
    return ids[pick];
}

void LevelManager::UpdateEndlessGameInfo() {
    LevelRunTime += engine::Time::deltaTime();
    // Whole seconds, then whole periods, counted from 1: were UPGRADE_TIME 30, 59.9 seconds would
    // give 59 / 30 + 1 = 2, and 60 would give 3.
    CurWaveNum = static_cast<int32_t>(LevelRunTime) / UPGRADE_TIME + 1;
    if (CurWaveNum != LastWaveNum) {
        const int32_t w = CurWaveNum;
        // Read before the new id overwrites it, so that two waves in a row do not get the same
        // monster kind.
        const int except = monsterCreateInfo_.monsterId;
        monsterCreateNodes_.clear();
        monsterCreateInfo_.upgradeHp = UPGRADE_HpMax * w;
        monsterCreateInfo_.upgradeAttack = UPGRADE_Attack * w;
        monsterCreateInfo_.upgradeSpeed = UPGRADE_Speed * static_cast<float>(w);
        // Wave 1 gets 6 times UPGRADE_CreateNum, wave 2 gets 7 times.
        monsterCreateInfo_.createNum = UPGRADE_CreateNum * (w + 5);
        monsterCreateInfo_.monsterId = GetRandomMonsterId(except, MONSTER_TEMPL_ID);
        LastWaveNum = w;
        CurWaveCreateNum = 0;
        // True for wave numbers divisible by CREATE_BOSS_TIME. Being inside the wave change, the
        // boss is asked for once and not every frame.
        if (w % CREATE_BOSS_TIME == 0) {
            const int boss = GetRandomMonsterId(except, BOSS_TEMPL_ID);
            if (IMonsterManager* monsters = Monsters())
                monsters->CreateBoss(boss);
            else if (!noMonstersLogged_) {
                noMonstersLogged_ = true;
                OstraDebug::Warning(
                    "LevelManager: the scene has no monster manager; wave bosses are not created");
            }
        }
    }
    // In an endless battle this holds the wave number, not a stage id.
    CurLevelIndex = CurWaveNum;
}

void LevelManager::LevelFinish(bool bSuccess) {
    // The first result stands: a second call, such as a death after the win, neither opens another
    // screen nor raises the stored stage again.
    if (bLevelFinish) return;
    // Marked before the result screen opens: whatever that opening sets off (the hero dying
    // under it, a screen asking how the battle ended) already sees a finished battle.
    bLevelFinish = true;
    bLevelSuccess = bSuccess;
    if (bSuccess) {
        // Saved at once, as every change of the progress is: a quit after the win keeps it.
        RoleSlotData& progress = DataMng::Instance()->RoleSlotData;
        progress.CurLevelId += 1;
        progress.Save();
        OpenScreen(UIName::OstraLevelSuccessUI);
    } else {
        OpenScreen(UIName::OstraLevelFailUI);
    }
}

// The managers forget their objects before the pools are reset, because the reset destroys those
// objects. With no GameManager the pools are still reset.
void LevelManager::ClearLevelInfo() {
    GameManager* game = GameManager::Instance();
    if (IRoleManager* role = game ? game->roleManager.Get() : nullptr) role->DestroyRole();
    if (IMonsterManager* monsters = game ? game->monsterManager.Get() : nullptr) monsters->ClearMonsterInfo();
    if (IFallItemManager* drops = game ? game->fallItemManager.Get() : nullptr) drops->ClearItem();
    if (ObjectPooler* pools = ObjectPooler::Instance()) pools->Reset();
}

// The state picks the clock: a stage only adds time, as its nodes were loaded up front, an endless
// battle also works out its wave, and in Waiting nothing moves.
void LevelManager::BattleUpdate() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (game->state == GameState::Gaming)
        LevelRunTime += engine::Time::deltaTime();
    else if (game->state == GameState::Endless)
        UpdateEndlessGameInfo();
}

}  // namespace ostra
