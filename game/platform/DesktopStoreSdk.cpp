/*
 * Answers the store interface on a machine with no app store, and holds the process-wide slot that
 * decides which implementation callers get. Review calls resume a frame later with an error code
 * instead of a ticket. CallAndroidStatic turns a method name and an id into a web address and
 * passes it to OpenUrl, which checks the scheme, logs the one-time notice and records the link.
 */
#include "game/platform/DesktopStoreSdk.h"

#include "engine/async/Async.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <cctype>

namespace ostra {

namespace {

std::unique_ptr<IStoreSdk>& Slot() {
    static std::unique_ptr<IStoreSdk> sdk;
    return sdk;
}

// Package names and store codes only: letters, digits, "." and "_".
bool IsStoreId(const std::string& id) {
    if (id.empty() || id.size() > 150) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return true;
}

}  // namespace

IStoreSdk& IStoreSdk::Current() {
    if (!Slot()) Slot() = std::make_unique<DesktopStoreSdk>();
    // The reference points into the slot, so it must not be used after SetCurrent has replaced the
    // object.
    return *Slot();
}

void IStoreSdk::SetCurrent(std::unique_ptr<IStoreSdk> sdk) { Slot() = std::move(sdk); }

engine::Task<ReviewResult> DesktopStoreSdk::RequestReviewFlow() {
    co_await engine::Async::NextFrame();
    co_return ReviewResult{kNoStore, {}};
}

engine::Task<ReviewResult> DesktopStoreSdk::LaunchReviewFlow(PlayReviewInfo) {
    co_await engine::Async::NextFrame();
    co_return ReviewResult{kNoStore, {}};
}

bool DesktopStoreSdk::CallAndroidStatic(const std::string& method, const std::string& pStr,
                                        std::string& error) {
    std::string id = pStr.empty() ? engine::Config::GetString(kPackageSetting) : pStr;
    // The id goes into the query string unescaped, so this check also covers the configured name:
    // "a&b" is refused because "&" would start another parameter.
    if (!IsStoreId(id)) {
        error = "no valid store id";
        return false;
    }
    std::string url;
    if (method == "openGPStore")
        url = "https://play.google.com/store/apps/details?id=" + id;
    else if (method == "openAmazonStore")
        url = "https://www.amazon.com/gp/mas/dl/android?p=" + id;
    else {
        error = "no such method: " + method;
        return false;
    }
    if (!OpenUrl(url)) {
        error = "link refused";
        return false;
    }
    return true;
}

bool DesktopStoreSdk::OpenUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0) return false;
    if (!told_) {
        engine::Log::Info("DesktopStoreSdk: no app store here; store pages open as web links");
        told_ = true;
    }
    if (!engine::Application::OpenUrl(url)) return false;
    // Recorded after the handler has accepted the link, so refused links do not appear in the
    // list.
    opened_.push_back(url);
    return true;
}

}  // namespace ostra
