/*
 * Builds the hero cards, sells draws and plays their highlight. The outcome is settled at the
 * purchase: OnClickBuyRole takes the price and has the roster pick the hero, and what follows is
 * only a show. Update moves the highlight over _rollRoleItems until it reaches that hero, then
 * FinishRoll announces the result and refreshes the cards. While bShowAnim is set, the drawable
 * list stays as it is, and neither buying nor selecting is possible.
 */
#include "game/ui/screens/OstraRoleShop.h"

#include "game/data/RoleTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/framework/AudioMng.h"
#include "game/framework/OrvResManager.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIHelp.h"
#include "game/ui/screens/OstraLanguage.h"
#include "game/ui/screens/OstraRoleItem.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace ostra {

namespace {

void Play(const char* sound, float exclusiveTime = 0.02f) {
    if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound(sound, exclusiveTime);
}

}  // namespace

void OstraRoleShop::Reflect(engine::FieldTable<OstraRoleShop>& t) {
    t.Field("closeBtn", &OstraRoleShop::closeBtn)
        .Field("roleList", &OstraRoleShop::roleList)
        .Field("RollRoleBtn", &OstraRoleShop::RollRoleBtn)
        .Field("moneyText", &OstraRoleShop::moneyText);
}

void OstraRoleShop::Start() {
    SetSelect(DataMng::Instance()->RoleSlotData.selectRoleId);
    // The flag is true from construction, so an earlier OnEnable updates only the purse. It must
    // be off before the UpdateRoleItems call below, or the cards would stay unfilled.
    bShowAnim = false;
    _roleInfo.clear();
    TemplateManager* templates = TemplateManager::Instance();
    if (RoleTemplate* table = templates ? templates->GetTemp<RoleTemplate>() : nullptr)
        table->GetTRoleInfoItems(_roleInfo);
    engine::GameObject* card = OrvResManager::Instance()->LoadTemplate("UI/OstraRoleItem");
    _roleItems.clear();
    if (card && roleList) {
        for (size_t i = 0; i < _roleInfo.size(); ++i) {
            engine::GameObject* copy = engine::Instantiate(card, roleList->transform());
            if (!copy) continue;
            copy->SetActive(true);
            if (auto* item = copy->GetComponent<OstraRoleItem>()) _roleItems.emplace_back(item);
        }
    }
    if (RollRoleBtn) {
        RollRoleBtn->onClick.RemoveAllListeners();
        RollRoleBtn->onClick.AddListener([this] { OnClickBuyRole(); });
    }
    if (closeBtn) {
        closeBtn->onClick.RemoveAllListeners();
        closeBtn->onClick.AddListener([this] { (void)OnClickClose(); });
    }
    ClearAnimTar();
    // Needed before UpdateRoleItems, which lights the selected card but does not clear the mark of
    // another.
    ClearSelect();
    UpdateRoleItems();
}

void OstraRoleShop::OnEnable() {
    BaseUI::OnEnable();
    UpdateRoleItems();
}

void OstraRoleShop::Update() {
    UpdateRollAnim();
    // Set after the animation step, so the button is usable again in the same frame in which a
    // draw ends.
    if (engine::Button* buy = RollRoleBtn.Get()) buy->interactable = !bShowAnim;
}

void OstraRoleShop::UpdateRoleItems() {
    RefreshMoney();
    // Refreshing during a draw would rebuild the list the highlight is running over, and
    // UpdateInfo would reset the highlight itself.
    if (bShowAnim) return;
    _rollRoleItems.clear();
    const RoleSlotData& roster = DataMng::Instance()->RoleSlotData;
    // Cards and heroes are paired by position, and a card gets its id here, not when it is
    // created. With fewer cards than heroes, the last heroes go without one.
    const size_t n = std::min(_roleInfo.size(), _roleItems.size());
    for (size_t a = 0; a < n; ++a) {
        OstraRoleItem* item = _roleItems[a].Get();
        if (!item) continue;
        item->SetRoleId(_roleInfo[a]->id());
        item->UpdateInfo();
        if (roster.CanRoll(_roleInfo[a]->id())) _rollRoleItems.emplace_back(item);
    }
    for (const auto& ref : _roleItems)
        if (OstraRoleItem* item = ref.Get(); item && item->GetRoleId() == _selectRoleId)
            item->ShowSelectImage(true);
}

void OstraRoleShop::ClearSelect() {
    for (const auto& ref : _roleItems)
        if (OstraRoleItem* item = ref.Get()) item->ShowSelectImage(false);
}

void OstraRoleShop::ClearAnimTar() {
    for (const auto& ref : _roleItems)
        if (OstraRoleItem* item = ref.Get()) item->SetAnimTar(false);
}

void OstraRoleShop::SetSelect(int Id) {
    DataMng::Instance()->RoleSlotData.SetSelectRole(Id);
    _selectRoleId = Id;
}

void OstraRoleShop::OnClickBuyRole() {
    // A draw being shown, or a second tap of the same frame (two pointers, a tap and a key),
    // would take the price again for a draw the player never sees.
    const int frame = engine::Time::frameCount();
    if (bShowAnim || frame == lastBuyFrame_) return;
    // Noted before the checks below, so a refused tap also uses up its frame and shows its tip
    // once.
    lastBuyFrame_ = frame;
    RoleSlotData& roster = DataMng::Instance()->RoleSlotData;
    // Exactly 500 coins are enough and leave 0; 499 are refused.
    if (roster.moneyNum < _roleRollCost) {
        Play("ErrorTip");
        UIHelp::ShowTip(OstraLanguage::Text(OstraText::NoMoney, "金币不足"));
        return;
    }
    // Asked before paying: with every hero at five stars a draw gives nothing, so it costs nothing.
    if (roster.GetSlotPool().empty()) {
        Play("ErrorTip");
        UIHelp::ShowTip(OstraLanguage::Text(OstraText::NothingToDraw, "已经没有可以抽的了"));
        return;
    }
    roster.moneyNum -= _roleRollCost;
    roster.Save();
    RefreshMoney();
    const TRoleInfo* drawn = roster.RandomGetRole();
    if (!drawn) {
        Play("ErrorTip");
        UIHelp::ShowTip(OstraLanguage::Text(OstraText::NothingToDraw, "已经没有可以抽的了"));
        return;
    }
    bShowAnim = true;
    // No card has position -1, so the first highlighted card is heard as a step too.
    _lastRollIndex = -1;
    _animTime = 0;
    _obtainRoleId = drawn->id();
}

void OstraRoleShop::SetAnimTar(int index) {
    // Only the drawable cards are put out. The others keep the highlight that marks five stars.
    for (const auto& ref : _rollRoleItems)
        if (OstraRoleItem* item = ref.Get()) item->SetAnimTar(false);
    if (index >= 0 && index < static_cast<int>(_rollRoleItems.size()))
        if (OstraRoleItem* item = _rollRoleItems[static_cast<size_t>(index)].Get()) item->SetAnimTar(true);
    if (index != _lastRollIndex) {
        _lastRollIndex = index;
        // Every step is heard, also two within the sound's usual exclusive time (a slow frame).
        Play("ui_open", 0);
    }
}

void OstraRoleShop::UpdateRollAnim() {
    if (!bShowAnim) return;
    const int n = static_cast<int>(_rollRoleItems.size());
    if (n == 0) {  // the cards went away under the draw: end it where it stands
        FinishRoll();
        return;
    }
    _animTime += engine::Time::deltaTime();
    // The first pass gives each card 0.4 seconds. With 5 cards it lasts 2 seconds, and at 0.9
    // seconds card 2 is lit (0.9 / 0.4 = 2.25). At exactly 2 seconds the division can give 5,
    // hence the limit of n - 1.
    const float pass = static_cast<float>(n) * _animSelectNextSpeed;
    if (_animTime <= pass) {
        SetAnimTar(std::min(static_cast<int>(_animTime / _animSelectNextSpeed), n - 1));
        return;
    }
    // The second pass starts again from card 0. With 5 cards and the drawn hero at position 3, it
    // lights 0, 1 and 2 and ends at about 3.2 seconds, when p becomes 3.
    const int p = static_cast<int>((_animTime - pass) / _animSelectNextSpeed);
    if (p < n) {
        OstraRoleItem* item = _rollRoleItems[static_cast<size_t>(p)].Get();
        if (item && item->GetRoleId() != _obtainRoleId) {
            SetAnimTar(p);
            return;
        }
    }
    // Also reached when a card has gone or a slow frame carries p past the last card. The result
    // does not suffer, since FinishRoll works from _obtainRoleId and not from p.
    FinishRoll();
}

void OstraRoleShop::FinishRoll() {
    TemplateManager* templates = TemplateManager::Instance();
    RoleTemplate* table = templates ? templates->GetTemp<RoleTemplate>() : nullptr;
    const TRoleInfo* info = table ? table->GetTRoleInfo(_obtainRoleId) : nullptr;
    // Names the hero from the text table, else from the hero table, else by the bare id.
    const std::string name = OstraLanguage::Text(OstraText::HeroName + _obtainRoleId,
                                                 info ? info->name() : std::to_string(_obtainRoleId));
    UIHelp::ShowTip(
        OstraLanguage::Format(OstraLanguage::Text(OstraText::DrawWon, "恭喜获得英雄：{0}！"), name));
    // Must be off first, or UpdateRoleItems would stop after the purse. That call rebuilds
    // _rollRoleItems, so the hero's position is looked up only afterwards.
    bShowAnim = false;
    UpdateRoleItems();
    Play("Victory");
    // The highlight stays on the hero drawn. A hero that has just reached five stars has left
    // the drawable cards; its card keeps the highlight as its five-star mark.
    int index = -1;
    for (size_t i = 0; i < _rollRoleItems.size(); ++i)
        if (OstraRoleItem* item = _rollRoleItems[i].Get(); item && item->GetRoleId() == _obtainRoleId)
            index = static_cast<int>(i);
    if (index >= 0) {
        // This is the step onto the drawn card, which UpdateRollAnim leaves out. With a single
        // drawable card the highlight is already at position 0, so no further step is heard.
        SetAnimTar(index);
    } else {
        for (const auto& ref : _rollRoleItems)
            if (OstraRoleItem* item = ref.Get()) item->SetAnimTar(false);
        Play("ui_open", 0);  // the highlight moved onto the drawn hero's card all the same
        _lastRollIndex = -1;
    }
}

engine::Task<void> OstraRoleShop::OnClickClose() {
    co_await engine::Async::BindTo(gameObject());
    co_await Close();
}

void OstraRoleShop::OnClickCloseUI() {
    (void)Close();
    // Ends only the show: the price and the drawn hero were settled at the purchase. The tip and
    // sounds of FinishRoll are skipped.
    bShowAnim = false;
    _animTime = 0;
}

void OstraRoleShop::RefreshMoney() {
    if (engine::Text* text = moneyText.Get())
        text->text = std::to_string(DataMng::Instance()->RoleSlotData.MoneyNum());
}

}  // namespace ostra
