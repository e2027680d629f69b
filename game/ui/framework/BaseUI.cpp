/*
 * Runs a screen's opening and closing as two coroutines that share one counter. Open and Close
 * each raise sequence_, pass the new number to their coroutine and do not wait for it; after its
 * animation the coroutine compares that number with sequence_ and leaves the mask or the parking
 * alone if a newer run has begun. Both animations go through PlayOnRealTime. Input is held off by
 * a transparent full-screen child, active exactly when the screen is not interactable.
 */
#include "game/ui/framework/BaseUI.h"

#include "game/base/OstraDebug.h"
#include "game/framework/AudioMng.h"
#include "game/framework/TrackEvent.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UIOpenEventParams.h"

#include "engine/animation/Animator.h"
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <exception>
#include <limits>

namespace ostra {

void BaseUI::Reflect(engine::FieldTable<BaseUI>& t) {
    t.Field("IsPlaySound", &BaseUI::IsPlaySound).Field("IsShowBanner", &BaseUI::IsShowBanner);
}

void BaseUI::Awake() { OnCreate(); }
void BaseUI::OnEnable() { RegisterEventMessage(); }
void BaseUI::OnDisable() { UnRegisterEventMessage(); }
void BaseUI::OnDestroy() { DestoryHandler(); }

void BaseUI::OnCreate() { isUIPause = false; }

// Undoes what the last showing left behind. Above all it takes the mask down: Close puts it up and
// the close sequence never removes it, so a screen without an animator would stay blocked if an
// override skipped this.
void BaseUI::Init(BaseEventParams*) {
    SetInteractable(true);
    canClick = true;
    isUIPause = false;
}

void BaseUI::OnPause() {
    engine::Log::Info("BaseUI - " + uiName + " Pause");
    isUIPause = true;
}

void BaseUI::OnResume() {
    engine::Log::Info("BaseUI - " + uiName + " Resume");
    isUIPause = false;
}

void BaseUI::Open() {
    // Fire and forget: the sequence reports its own failures.
    (void)OpenSequence(++sequence_);
}

// Without an animator nothing is awaited and the mask is not touched, so OnAfterOpen follows
// directly. An open that was overtaken returns before OnAfterOpen.
engine::Task<void> BaseUI::OpenSequence(uint64_t sequence) {
    engine::Log::Info("BaseUI - " + uiName + " Open");
    if (IsPlaySound)
        if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound("ui_open");
    CheckBanner();
    ScreenTrackEvent screen;
    screen.Name = uiName;
    screen.Trigger();
    if (GetAnimator()) {
        co_await engine::Async::BindTo(gameObject());
        SetInteractable(false);
        canClick = false;
        try {
            co_await engine::Async::EndOfFrame();
            co_await PlayOnRealTime("Open");
        } catch (const std::exception& e) {
            // The mask must not stay up over a screen that is open.
            engine::Log::Error(std::string("BaseUI Open: ") + e.what());
        }
        // A newer open or a close took the screen over meanwhile: it decides the mask.
        if (sequence != sequence_) co_return;
        SetInteractable(true);
        canClick = true;
    }
    OnAfterOpen();
}

engine::Task<void> BaseUI::Close() {
    // Both tests are needed. After InterruptClose, pendingClose_ still holds the old source while
    // isClosing_ is false; after a finished close, isClosing_ is still true while pendingClose_ is
    // empty. In either case a new close must start.
    if (isClosing_ && pendingClose_) return pendingClose_->task();
    engine::Log::Info("BaseUI - " + uiName + " Close");
    if (UIManager* manager = UIManager::Instance()) manager->ResumeLowerUI();
    SetInteractable(false);
    isClosing_ = true;
    engine::TaskCompletionSource<void> done;
    // Stored before the sequence starts: without an animator the sequence has nothing to await and
    // can reset pendingClose_ on its way. For the same reason the return below uses the local
    // source.
    pendingClose_ = done;
    (void)CloseSequence(++sequence_, done);
    return done.task();
}

engine::Task<void> BaseUI::CloseSequence(uint64_t sequence, engine::TaskCompletionSource<void> done) {
    if (IsPlaySound)
        if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound("ui_close");
    if (GetAnimator()) {
        co_await engine::Async::BindTo(gameObject());
        try {
            co_await PlayOnRealTime("Close");
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("BaseUI Close: ") + e.what());
        }
    }
    // The flag alone is not enough. If close 5 is interrupted and close 6 begins, isClosing_ is
    // true again, and only 5 != 6 keeps the older sequence from parking the screen early.
    if (isClosing_ && sequence == sequence_) {
        pendingClose_.reset();
        if (UIManager* manager = UIManager::Instance()) {
            UICloseEventParams request(uiName);
            manager->CloseUI(&request);
        }
    }
    done.TrySetResult();
}

// The name is taken by value because the coroutine keeps its parameters across the wait, when a
// caller's temporary could be gone.
engine::Task<void> BaseUI::PlayOnRealTime(std::string state) {
    engine::Animator* animator = GetAnimator();
    if (!animator) co_return;
    animator->Play(state, 0, 0.0f);
    float length = animator->HasState(state) ? animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    // A clip of 0.5 s at speed 2 waits 0.25 s. Speed 0 would divide by zero, so it counts as no
    // wait; negative, NaN and infinite results are dropped by the test below.
    float wait = animator->speed == 0.0f ? 0.0f : length / animator->speed;
    if (wait > 0.0f && wait < std::numeric_limits<float>::infinity())
        co_await engine::Async::DelayRealtime(wait);
}

void BaseUI::InterruptClose() {
    isClosing_ = false;
    // Whoever waits for the interrupted close hears of it when its animation ends.
}

void BaseUI::SetInteractable(bool interactable) { GetMuskObject()->SetActive(!interactable); }

engine::GameObject* BaseUI::GetMuskObject() {
    if (!musk_) {
        engine::GameObject* go = engine::GameObject::Create("Musk", transform());
        auto* rect = engine::RectTransform::Of(go);
        // Over the whole screen: a touch anywhere is taken while the screen animates.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        go->AddComponent<engine::CanvasRenderer>();
        auto* image = go->AddComponent<engine::Image>();
        image->color = engine::Color{1, 1, 1, 0};
        go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics = false;
        go->AddComponent<engine::CanvasGroup>()->interactable = true;
        musk_ = go;
    }
    PlaceMusk();
    return musk_.Get();
}

void BaseUI::PlaceMusk() {
    if (!musk_) return;
    auto* own = GetComponent<engine::Canvas>();
    auto* canvas = musk_->GetComponent<engine::Canvas>();
    if (!canvas) return;
    canvas->overrideSorting = true;
    // A screen at order 200 gets its mask at 298; a screen without its own canvas gets 98.
    canvas->sortingOrder = (own ? own->sortingOrder : 0) + 98;
    // Last among the screen's children, so that within the screen it is hit first as well.
    musk_->transform()->SetAsLastSibling();
}

void BaseUI::CheckBanner() {
    CheckBannerTrackEvent banner;
    banner.UIName = uiName;
    banner.Trigger();
}

engine::Animator* BaseUI::GetAnimator() {
    if (!animatorLookedUp_) {
        // Set even when nothing is found, so an animator added after the first call is not
        // noticed.
        animatorLookedUp_ = true;
        animator_ = GetComponent<engine::Animator>();
        if (animator_) animator_->unscaledTime = true;
    }
    return animator_.Get();
}

}  // namespace ostra
