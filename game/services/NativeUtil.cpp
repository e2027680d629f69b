/*
 * Opens store pages and runs the in-app review flow, choosing the path by the store that Store()
 * reports. The review flow has two steps that share _playReviewInfo: PrepareGPRate fills it and
 * GPRate spends it, preparing first when it is empty. PrepareRate and Rate start these coroutines
 * without awaiting them and hand the tasks to Keep. Store pages go through CallStore, except on
 * Apple, where a link is opened.
 */
#include "game/services/NativeUtil.h"

#include "engine/core/Log.h"
#include "game/framework/Util.h"

#include <cctype>
#include <exception>
#include <vector>

namespace ostra {

std::optional<PlayReviewInfo> NativeUtil::_playReviewInfo;
std::optional<IapProvider> NativeUtil::storeOverride;

IapProvider NativeUtil::Store() { return storeOverride ? *storeOverride : Util::GetIapProvider(); }

namespace {

// Fire-and-forget routines are kept until they end, so that none is lost while pending.
std::vector<engine::Task<void>>& Running() {
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other files' globals.
    static std::vector<engine::Task<void>> tasks;
    return tasks;
}

void Keep(engine::Task<void> task) {
    auto& tasks = Running();
    // Finished tasks are swept only here, so an ended routine stays in the list until the next
    // Keep or Reset. One that has already completed on arrival is never stored.
    std::erase_if(tasks, [](const engine::Task<void>& t) { return t.IsCompleted(); });
    if (!task.IsCompleted()) tasks.push_back(std::move(task));
}

void CallStore(const char* method, const std::string& pStr) {
    std::string error;
    bool ok = false;
    // The bridge can fail by returning false with `error` filled or by throwing. In the second
    // case `ok` keeps its initial false, so both end in the one log line below.
    try {
        ok = IStoreSdk::Current().CallAndroidStatic(method, pStr, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) engine::Log::Error(std::string("NativeUtil ") + method + " failed: " + error);
}

// Guards the id that GoToStore appends to a link: "123456789" passes, while "", "id123" and a
// 13-digit number do not.
bool AllDigits(const std::string& s) {
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void NativeUtil::PrepareRate() {
    if (Store() == IapProvider::GP) Keep(PrepareGPRate());
}

// A failed request returns before the assignment, so a ticket from an earlier preparation stays in
// place.
engine::Task<void> NativeUtil::PrepareGPRate() {
    ReviewResult r = co_await IStoreSdk::Current().RequestReviewFlow();
    if (!r.ok()) {
        engine::Log::Info("GP _reviewManager.RequestReviewFlow Fail: " + r.errorCode);
        co_return;
    }
    _playReviewInfo = r.info;
}

void NativeUtil::Rate() {
    switch (Store()) {
        case IapProvider::Amazon: OpenAmazonStore(""); break;
        case IapProvider::GP: Keep(GPRate()); break;
        case IapProvider::Apple: break;
    }
}

engine::Task<void> NativeUtil::GPRate() {
    engine::Log::Info("GPRate Start");
    // With a ticket left by PrepareRate the launch follows at once; otherwise the request is
    // awaited first. If that fails too, PrepareGPRate has already logged the reason and nothing is
    // launched.
    if (!_playReviewInfo) co_await PrepareGPRate();
    if (!_playReviewInfo) co_return;
    // The ticket is taken before the launch is awaited: a call overlapping this one finds none
    // and prepares its own, so no ticket is launched twice.
    PlayReviewInfo ticket = *_playReviewInfo;
    // The ticket is spent even when the launch then fails, so the next GPRate has to request a new
    // one.
    _playReviewInfo.reset();
    engine::Log::Info("GPRate finish prepare");
    ReviewResult r = co_await IStoreSdk::Current().LaunchReviewFlow(ticket);
    if (!r.ok()) engine::Log::Info("GP _reviewManager.LaunchReviewFlow Fail: " + r.errorCode);
}

void NativeUtil::GoToStore(const std::string& AppleAppId) {
    switch (Store()) {
        case IapProvider::Apple: {
            if (!AllDigits(AppleAppId)) {
                engine::Log::Error("NativeUtil GoToStore: not an App Store id");
                return;
            }
            // Starts false so that a handler that throws and one that refuses the link end in the
            // same log line.
            bool ok = false;
            try {
                ok = IStoreSdk::Current().OpenUrl("https://apps.apple.com/app/id" + AppleAppId);
            } catch (const std::exception&) {}
            if (!ok) engine::Log::Error("NativeUtil GoToStore: the link was refused");
            break;
        }
        case IapProvider::GP: OpenGPStore(""); break;
        case IapProvider::Amazon: OpenAmazonStore(""); break;
    }
}

void NativeUtil::OpenGPStore(const std::string& pStr) { CallStore("openGPStore", pStr); }

void NativeUtil::OpenAmazonStore(const std::string& pStr) { CallStore("openAmazonStore", pStr); }

// Unlike GoToStore, which passes an empty string to the Amazon and GP bridges, this hands them the
// caller's string unchanged.
void NativeUtil::showAppStoreByIdString(const std::string& numStr) {
    switch (Store()) {
        case IapProvider::Amazon: OpenAmazonStore(numStr); break;
        case IapProvider::GP: OpenGPStore(numStr); break;
        case IapProvider::Apple: break;
    }
}

void NativeUtil::showAppStoreByIdNumber(int num) {
    engine::Log::Info("<color=green>Native-->showAppStoreByIdNumber</color> " + std::to_string(num) + " " +
                      std::to_string(-1));
}

void NativeUtil::Reset() {
    _playReviewInfo.reset();
    storeOverride.reset();
    Running().clear();
}

}  // namespace ostra
