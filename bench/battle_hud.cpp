// One frame of the battle screen's own work over a battle of the shipped game scene (the screen
// from its template, no crowd): the caption and clock, level, coins, nine stat lines, the
// experience bar, the hurt flash and the damage numbers. Two loads: "steady" (nothing changes)
// and "busy" (a pickup every frame moves the bar, a damage number every other frame, a hit on
// the hero every tenth frame restarts the flash). Beside it, the same widgets as first
// designed: every text formatted every frame, a new 0.5 s fill tween started every frame, a new
// fade sequence per hit (their tweens are made and killed but not stepped here, so that side
// is a lower bound).
// "allocs/frame" counts heap allocations in the measured frames.

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/data/StringManager.h"
#include "game/framework/AudioMng.h"
#include "game/monsters/DamageNumbers.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/screens/ExpBar.h"
#include "game/ui/screens/LevelTxt.h"
#include "game/ui/screens/MoneyInfoPanel.h"
#include "game/ui/screens/OstraGameUI.h"
#include "game/ui/screens/PersonalInfo.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "support/AllocationCounter.h"

#include <string>

namespace {

using namespace ostra;
constexpr float kFrame = 1.0f / 60.0f;

class HudBattle {
public:
    HudBattle() {
        engine::Application::SetPersistentDataPath("/tmp/ostra-bench-hud");
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        DataMng::ResetInstance();
        engine::Random::InitState(7);
        if (!engine::SceneManager::LoadScene("Game")) return;
        engine_.RunFrame(kFrame);
        GameManager* game = GameManager::Instance();
        if (!game) return;
        game->monsterManager = nullptr;  // the screen alone: no crowd
        if (AudioMng* audio = AudioMng::Instance()) audio->SetSoundMute(true);
        game->EnterGame(0);
        for (int i = 0; i < 30; ++i) engine_.RunFrame(kFrame);
        UIManager* screens = UIManager::Instance();
        ui_ = screens ? dynamic_cast<OstraGameUI*>(screens->GetUIByName(UIName::OstraGameUI)) : nullptr;
        if (!ui_) return;
        engine::GameObject* root = ui_->gameObject();
        bar_ = root->GetComponentInChildren<ExpBar>();
        level_ = root->GetComponentInChildren<LevelTxt>();
        money_ = root->GetComponentInChildren<MoneyInfoPanel>();
        auto* stats = engine::GameObject::Create("Stats", root->transform());
        for (int i = 0; i < PersonalInfo::LineCount; ++i)
            lines_[i] = engine::GameObject::Create("Line", stats->transform())->AddComponent<engine::Text>();
        info_ = stats->AddComponent<PersonalInfo>();
        numbers_ = ui_->damageNumbers.Get();
        levelText_ = root->GetComponentInChildren<LevelTxt>()->text.Get();
        DataMng::Instance()->RoleData.level = 1000;  // no level-up record: the bar is full, no award
    }
    bool ok() const { return ui_ && bar_ && level_ && money_ && info_ && numbers_; }

    void Frame(bool busy, bool asWritten) {
        RoleData& hero = DataMng::Instance()->RoleData;
        ++frame_;
        if (busy) {
            hero.exp += 1;
            hero.level = frame_ % 2 ? 2 : 1000;  // the bar's target moves every frame
            if (frame_ % 10 == 0) Hurt(asWritten);
            if (frame_ % 2 == 0) ui_->ShowDamage(10 + frame_ % 90, {0, 0, 0});
        }
        engine_.time().deltaTime = kFrame;
        engine_.time().unscaledDeltaTime = kFrame;
        if (asWritten) {
            AsWritten(hero);
        } else {
            ui_->Update();
            bar_->Update();
            level_->Update();
            money_->Update();
            info_->Update();
        }
        numbers_->Update();
    }

private:
    void Hurt(bool asWritten) {
        if (!asWritten) return ui_->ShowRoleHurt(20, 100);
        // A new sequence per hit, as first designed.
        engine::Image* overlay = ui_->RoleGetHurt.Get();
        hurtSeq_.Kill(true);
        overlay->gameObject()->SetActive(true);
        overlay->color.a = 0.5f;
        hurtSeq_ = engine::Tween::Sequence()
                       ->Append(engine::Tween::DOFade(overlay, 0, OstraGameUI::RoleHurtTime)
                                    ->SetId("RoleHurt"))
                       ->AppendCallback([overlay] { overlay->gameObject()->SetActive(false); })
                       ->SetAutoKill(false)
                       ->SetUpdate(true);
    }
    void AsWritten(const RoleData& hero) {
        LevelManager* run = LevelManager::Instance();
        ui_->levelText->text = fmt::format("第{}关", run->CurLevelIndex + 1);
        if (levelText_) levelText_->text = "LV." + std::to_string(hero.level);
        money_->MoneyNum->text = std::to_string(DataMng::Instance()->RoleSlotData.moneyNum);
        StringManager* strings = StringManager::Instance();
        const auto lines = PersonalInfo::Lines(hero, [strings](int id) { return strings->GetStr(id); });
        for (int k = 0; k < PersonalInfo::LineCount; ++k) lines_[k]->text = lines[static_cast<size_t>(k)];
        fill_.Kill(false);
        fill_ = engine::Tween::DOFillAmount(bar_->expImg.Get(), ExpBar::TargetFill(), ExpBar::TweenTime);
    }

    engine::Engine engine_;
    OstraGameUI* ui_ = nullptr;
    ExpBar* bar_ = nullptr;
    LevelTxt* level_ = nullptr;
    MoneyInfoPanel* money_ = nullptr;
    PersonalInfo* info_ = nullptr;
    DamageNumbers* numbers_ = nullptr;
    engine::Text* levelText_ = nullptr;
    engine::Text* lines_[PersonalInfo::LineCount] = {};
    engine::Tween fill_, hurtSeq_;
    int frame_ = 0;
};

template <bool Busy, bool AsWritten>
void BM_BattleHud(benchmark::State& state) {
    HudBattle hud;
    if (!hud.ok()) {
        state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
        return;
    }
    for (int i = 0; i < 120; ++i) hud.Frame(Busy, AsWritten);  // every list at its size
    const long before = ostra_bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        hud.Frame(Busy, AsWritten);
        ++frames;
    }
    const long allocs = ostra_bench::AllocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(1L, frames));
}

BENCHMARK(BM_BattleHud<false, false>)->Name("BattleHud/steady");
BENCHMARK(BM_BattleHud<false, true>)->Name("BattleHud/steady/asFirstDesigned");
BENCHMARK(BM_BattleHud<true, false>)->Name("BattleHud/busy");
BENCHMARK(BM_BattleHud<true, true>)->Name("BattleHud/busy/asFirstDesigned");

}  // namespace

BENCHMARK_MAIN();
