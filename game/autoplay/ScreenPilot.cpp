/*
 * Works through the menus by sending pointer events, at most one per Steer call. Steer first
 * releases a press begun by Tap, then lets the settle frames run out, and only then picks a button
 * from the top screen and the plan. The shop and hero flags last until a result screen clears
 * them, while the tap and draw counts run on for the pilot's whole life.
 */
#include "game/autoplay/ScreenPilot.h"

#include "game/persist/DataMng.h"
#include "game/ui/framework/TipUI.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/screens/OstraLevelResultUI.h"
#include "game/ui/screens/OstraMainUI.h"
#include "game/ui/screens/OstraRoleItem.h"
#include "game/ui/screens/OstraRoleShop.h"
#include "game/ui/screens/OstraStageItem.h"
#include "game/ui/screens/OstraStageUI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace ostra {
namespace {

// The top-most open screen: closing screens and toasts (which take no taps) are passed over.
BaseUI* TopScreen() {
    UIManager* manager = UIManager::Instance();
    if (!manager) return nullptr;
    // The back of uiStack is its top, so the walk goes from back to front.
    for (auto it = manager->uiStack.rbegin(); it != manager->uiStack.rend(); ++it) {
        BaseUI* screen = it->Get();
        if (!screen || screen->IsClosing() || !screen->gameObject()->activeInHierarchy()) continue;
        if (dynamic_cast<TipUI*>(screen)) continue;
        return screen;
    }
    return nullptr;
}

}  // namespace

// On false nothing was sent and no wait was started, so the next Steer call looks at the screen
// afresh.
bool ScreenPilot::Tap(engine::Button* button, engine::InputFeed& feed) {
    if (!button || !button->IsUsable()) return false;
    engine::RectTransform* rect = engine::RectTransform::Of(button->gameObject());
    if (!rect) return false;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    // Opposite corners give the centre: (100, 40) and (300, 100) meet at (200, 70).
    const engine::Vector2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    feed.Pointer({engine::PointerEvent::Kind::Down, -1, at});
    pendingUp_ = true;
    // The release goes to the stored point, so it matches the press even if the button moves or
    // goes away in between.
    upAt_ = at;
    wait_ = kSettleFrames;
    ++taps_;
    return true;
}

void ScreenPilot::Steer(const BattleSight&, engine::InputFeed& feed) {
    // This must come before the wait, which Tap has already set, or the button would be held down
    // for all the settle frames. With the press in call 1, the release is in call 2, calls 3 to 22
    // count down, and call 23 looks again.
    if (pendingUp_) {
        feed.Pointer({engine::PointerEvent::Kind::Up, -1, upAt_});
        pendingUp_ = false;
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    BaseUI* top = TopScreen();
    if (!top) return;
    const RoleSlotData& roster = DataMng::Instance()->RoleSlotData;
    const bool wantHero = plan_.hero > 0 && roster.selectRoleId != plan_.hero;

    if (auto* result = dynamic_cast<OstraLevelResultUI*>(top)) {
        // Cleared so that the next visit to the menu may open the shop again; drawsDone_ stays, as
        // the plan's draws are a total.
        shopVisited_ = false;
        heroTapped_ = false;
        const bool playOn = plan_.stage == 0 && !plan_.endless && !plan_.menuAfterResult;
        Tap(playOn ? result->playOnBtn.Get() : result->returnBtn.Get(), feed);
        return;
    }
    if (auto* shop = dynamic_cast<OstraRoleShop*>(top)) {
        if (!shop->CanSelectRole()) return;  // a draw is being shown
        if (drawsDone_ < plan_.draws && roster.MoneyNum() >= OstraRoleShop::_roleRollCost) {
            if (Tap(shop->RollRoleBtn.Get(), feed)) ++drawsDone_;
            return;
        }
        // wantHero stays true if the tap selected nothing; heroTapped_ then lets the next look go
        // on to closing the shop instead of tapping the card forever.
        if (wantHero && !heroTapped_)
            for (const engine::Ref<OstraRoleItem>& item : shop->_roleItems)
                if (item && item->GetRoleId() == plan_.hero && Tap(item->selectButton.Get(), feed)) {
                    heroTapped_ = true;  // a locked card takes the tap and selects nothing
                    return;
                }
        shopVisited_ = true;
        Tap(shop->closeBtn.Get(), feed);
        return;
    }
    if (auto* stages = dynamic_cast<OstraStageUI*>(top)) {
        // Stage 3 is item 2; stage 0 gives -1, which fails the range check and taps the return
        // button.
        const int i = plan_.stage - 1;
        if (i >= 0 && i < static_cast<int>(stages->stageItems.size()) &&
            stages->stageItems[static_cast<size_t>(i)])
            Tap(stages->stageItems[static_cast<size_t>(i)]->btn.Get(), feed);
        else
            Tap(stages->returnBtn.Get(), feed);
        return;
    }
    if (auto* menu = dynamic_cast<OstraMainUI*>(top)) {
        // The same test as in the shop, so the shop is not opened for a draw the purse cannot pay.
        const bool wantDraw = drawsDone_ < plan_.draws && roster.MoneyNum() >= OstraRoleShop::_roleRollCost;
        if ((wantHero || wantDraw) && !shopVisited_) {
            Tap(menu->shopBtn.Get(), feed);
            return;
        }
        // Endless wins over a stage when the plan sets both.
        if (plan_.endless)
            Tap(menu->endlessBtn.Get(), feed);
        else if (plan_.stage > 0)
            Tap(menu->stageBtn.Get(), feed);
        else
            Tap(menu->startBtn.Get(), feed);
        return;
    }
    // Anything else on top (the battle screen before its result shows, the settings) is waited
    // out: a key here could open the pause menu over a finished battle.
}

}  // namespace ostra
