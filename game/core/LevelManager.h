#pragma once
// The clock of one battle and what the battle is made of. In stage mode: the stage record, the
// stage's monster creation nodes, the battle time, and the stage's end with success or failure.
// In endless mode: waves of UPGRADE_TIME seconds, each with its monster kind, its count, its
// strength growth, and a boss every CREATE_BOSS_TIME-th wave. The monster manager creates the
// monsters from this; the level run decides what is to be created.
//
// Its per-frame work is the first step of the battle frame (BattleStep::LevelClock), so the
// monster step of the same frame already sees this frame's time and wave.

#include "game/core/BattleUpdater.h"
#include "game/core/MonsterCreateInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

class LevelInfo;
class MonsterCreateNodeInfo;

class LevelManager : public engine::Component, public BattleUpdater {
    OSTRA_COMPONENT(LevelManager, engine::Component)
public:
    /// Length of an endless wave in seconds.
    static constexpr int32_t UPGRADE_TIME = 10;
    /// A boss comes at every wave whose number is a multiple of this.
    static constexpr int32_t CREATE_BOSS_TIME = 2;
    /// Per-wave steps of the creation count, speed, hit points and attack.
    static constexpr int32_t UPGRADE_CreateNum = 5;
    static constexpr float UPGRADE_Speed = 0.01f;
    static constexpr int32_t UPGRADE_HpMax = 25;
    static constexpr int32_t UPGRADE_Attack = 5;
    /// Creation nodes one stage may own: stage s owns s * 100 + 101 up to s * 100 + 200, so a
    /// stage's scan never runs into the next stage's ids.
    static constexpr int32_t MaxStageNodes = 100;

    /// The scene's level run, set when it is created; null when there is none.
    static LevelManager* Instance();

    /// Battle time in seconds; advances with the scaled frame time (stands still while paused).
    float LevelRunTime = 0;
    /// Stage mode: the stage id played; endless mode: the current wave number.
    int32_t CurLevelIndex = 0;
    /// The battle has been finished; guards LevelFinish.
    bool bLevelFinish = false;
    /// Stage mode: the stage record (owned by the level table); null without one.
    const LevelInfo* CurLevelInfo = nullptr;
    /// Monsters removed in this battle (counted by the monster manager).
    int32_t MonsterKillNum = 0;
    /// Endless mode: candidate monster ids, and candidate boss ids.
    std::array<int32_t, 13> MONSTER_TEMPL_ID{3, 8, 13, 18, 23, 28, 33, 38, 43, 48, 53, 58, 101};
    std::array<int32_t, 2> BOSS_TEMPL_ID{2003, 2008};
    /// Endless mode: wave number of the current time, from 1.
    int32_t CurWaveNum = 0;
    /// Endless mode: the wave whose data was last prepared (0 before the first).
    int32_t LastWaveNum = 0;
    /// Endless mode: monsters already created in the current wave (counted by the monster manager).
    int32_t CurWaveCreateNum = 0;
    /// How the finished battle ended (true: won); meaningful once bLevelFinish is set. The
    /// headless battle entry and the result screens read it.
    bool bLevelSuccess = false;

    /// Endless mode: the current wave's data.
    const ostra::MonsterCreateInfo& MonsterCreateInfo() const { return monsterCreateInfo_; }
    /// Stage mode: the stage's creation nodes in id order; emptied at every endless wave.
    const std::vector<const MonsterCreateNodeInfo*>& MonsterCreateNodes() const {
        return monsterCreateNodes_;
    }

    /// Prepares a stage battle of stage `LevelId` (-1: the player's current stage). A stage
    /// without a level record is a data error: the highest stage below it that has one is
    /// loaded instead (the lowest stage when none is below), and the stored progress stays.
    void LoadLevel(int LevelId = -1);
    /// Prepares an endless battle; the previous battle's wave data and nodes are cleared.
    void InitEndlessGameInfo();
    /// Finishes the battle once: on success the stored stage advances and the success screen
    /// opens, on failure the failure screen; a second call does nothing.
    void LevelFinish(bool bSuccess);
    /// Removes the battle from the world: the hero, the monsters, the drops, then every pool.
    /// The clock and counters stay until the next battle is prepared.
    void ClearLevelInfo();
    /// The level record of that id, or null.
    static const LevelInfo* GetLevelInfoByIndex(int LevelId);
    /// The level record of CurLevelIndex, or null.
    const LevelInfo* GetCurLevelTempl() const;
    /// One of `ids` chosen uniformly at random (engine random source) after taking out the
    /// first one equal to `except`; 0 when nothing is left.
    static int GetRandomMonsterId(int except, std::span<const int32_t> ids);
    /// Endless mode's per-frame work: the clock, the wave number, a new wave's data and boss.
    void UpdateEndlessGameInfo();

    void BattleUpdate() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ostra::MonsterCreateInfo monsterCreateInfo_;
    std::vector<const MonsterCreateNodeInfo*> monsterCreateNodes_;
    bool noMonstersLogged_ = false;
    static inline engine::Ref<LevelManager> instance_;
};

}  // namespace ostra
