/*
 * Condenses the running battle into one JSON line read from the game's managers and the saved role
 * data. Begin must run when the battle is entered, because Summary reports the mode and seed it
 * stored and subtracts its coin count. Summary changes nothing, so it can be called at any moment,
 * finished battle or not.
 */
#include "game/autoplay/BattleReport.h"

#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
#include "game/hero/IBulletObject.h"
#include "game/persist/DataMng.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace ostra {

std::string BattleReport::HeroName(int kind) {
    static constexpr std::array<const char*, 10> names = {"Warrior", "Mage",     "FrostKing",   "Alchemist",
                                                          "Captain", "Archer",   "BlackWizard", "FearLord",
                                                          "Raymen",  "DevilMask"};
    // Kinds count from 1, so kind 1 reads names[0]; 0 or 11 falls through and comes back as its
    // digits.
    if (kind >= 1 && kind <= static_cast<int>(names.size())) return names[static_cast<size_t>(kind - 1)];
    return std::to_string(kind);
}

void BattleReport::Begin(bool endless, uint64_t seed) {
    endless_ = endless;
    seed_ = seed;
    coinsAtStart_ = DataMng::Instance()->RoleSlotData.MoneyNum();
}

std::string BattleReport::Summary() const {
    // The ordered variant keeps keys in the order they are inserted, so moving an assignment below
    // changes the bytes of the line.
    nlohmann::ordered_json j;
    const GameManager* game = GameManager::Instance();
    const LevelManager* level = LevelManager::Instance();
    j["mode"] = endless_ ? "endless" : "stage";
    // Without both managers the line holds just the mode and the error.
    if (!game || !level) {
        j["error"] = "the game scene has no GameManager or LevelManager";
        return j.dump();
    }
    DataMng* data = DataMng::Instance();
    const RoleData& role = data->RoleData;
    j["hero"] = HeroName(role.ID());
    j["stage"] = level->CurLevelIndex + 1;  // the battle screen's "stage N"
    if (endless_) j["wave"] = level->CurWaveNum;
    j["seed"] = seed_;
    // The key is left out while the battle still runs, so a reader must not expect it.
    if (level->bLevelFinish) j["result"] = level->bLevelSuccess ? "success" : "failure";
    // In whole milliseconds, cut as the clock's wave count cuts: 29.9999 s is still wave 3.
    j["battleTime"] = std::floor(static_cast<double>(level->LevelRunTime) * 1000.0) / 1000.0;
    j["state"] = ToString(game->state);
    j["paused"] = game->IsGamePause();
    j["level"] = role.level;
    j["kills"] = level->MonsterKillNum;
    // Signed, so a battle that ends with less money reports a loss: 500 at the start and 450 now
    // give -50.
    j["coins"] = static_cast<int64_t>(data->RoleSlotData.MoneyNum()) - coinsAtStart_;
    nlohmann::ordered_json weapons = nlohmann::ordered_json::array();
    for (const auto& [kind, weapon] : role.bullets) {
        nlohmann::ordered_json w;
        w["kind"] = ToString(kind);
        // An entry with no weapon object is still listed, at level 0.
        w["level"] = weapon ? weapon->Level() : 0;
        weapons.push_back(std::move(w));
    }
    j["weapons"] = std::move(weapons);
    return j.dump();
}

}  // namespace ostra
