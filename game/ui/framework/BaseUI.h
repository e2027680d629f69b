#pragma once
// Base of every screen: the open and close sequences (sound, analytics, the "Open" and "Close"
// animations), the touch mask that blocks input while a screen animates, pausing under a screen
// opened above it, and the hooks screens override. The screen stack (UIManager) owns screens.
//
// The sequences run on real time: the award choice, the settings and the result screens open
// while the game's time scale is 0, and must animate and take taps all the same. Each open and
// each close takes a new sequence number; a sequence that ends after a newer one began leaves
// the screen to the newer one (it neither shows a closing screen as usable nor parks a screen
// that was opened again).

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Animator;
class Canvas;
class GameObject;
}  // namespace engine

namespace ostra {

class BaseEventParams;

class BaseUI : public engine::Component {
    OSTRA_COMPONENT(BaseUI, engine::Component)
public:
    static void Reflect(engine::FieldTable<BaseUI>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Whether opening and closing this screen pauses and resumes the screen below it.
    virtual bool IsCallLowerPauseOrResume() { return true; }
    /// Runs once when the screen object is made.
    virtual void OnCreate();
    /// Every opening, before Open, with the request (a UIOpenEventParams). Screens call it first.
    virtual void Init(BaseEventParams* data);
    /// The open sequence has finished.
    virtual void OnAfterOpen() {}
    /// A screen was opened directly above this one.
    virtual void OnPause();
    /// The screen above this one started closing.
    virtual void OnResume();
    /// Subscribes to event-bus events; runs each time the screen becomes active.
    virtual void RegisterEventMessage() {}
    /// The counterpart; runs each time the screen becomes inactive.
    virtual void UnRegisterEventMessage() {}
    /// The screen object is being destroyed.
    virtual void DestoryHandler() {}

    /// Starts the open sequence and returns at once.
    void Open();
    /// Runs the close sequence; completes once the screen is parked (or, when an opening
    /// interrupted it, once its animation is over). A close asked for while one is pending
    /// answers that pending close.
    engine::Task<void> Close();
    /// Cancels a pending close: its sequence will not park the screen.
    void InterruptClose();
    void SetCanClick() { canClick = true; }
    /// Shows the touch mask when `interactable` is false, hides it when true.
    void SetInteractable(bool interactable);
    /// The touch mask, made on the first call; every call places it just above the screen.
    engine::GameObject* GetMuskObject();
    /// Re-places the mask (if made) after the screen's sort order changed.
    void PlaceMusk();
    /// Reports the screen to the banner check of the analytics.
    void CheckBanner();

    bool IsUiPause() const { return isUIPause; }
    /// The root's animator, looked up on first use and set to run on real time; may be null.
    engine::Animator* GetAnimator();
    bool IsClosing() const { return isClosing_; }

    bool IsPlaySound = true;
    bool IsShowBanner = true;
    std::string uiName;
    bool isUIPause = false;

protected:
    bool canClick = false;

private:
    engine::Task<void> OpenSequence(uint64_t sequence);
    engine::Task<void> CloseSequence(uint64_t sequence, engine::TaskCompletionSource<void> done);
    /// Plays `state` from its start and waits its length on real time.
    engine::Task<void> PlayOnRealTime(std::string state);

    engine::Ref<engine::Animator> animator_;
    bool animatorLookedUp_ = false;
    engine::Ref<engine::GameObject> musk_;
    bool isClosing_ = false;
    uint64_t sequence_ = 0;
    std::optional<engine::TaskCompletionSource<void>> pendingClose_;
};

}  // namespace ostra
