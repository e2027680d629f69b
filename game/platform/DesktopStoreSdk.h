#pragma once
// The store stand-in on desktop. There is no store here: review requests fail with the code
// the review API gives when no store app is installed ("PLAY_STORE_NOT_FOUND"), and the Android
// store calls become the stores' https pages (the app's own page for an empty id), opened
// through the engine's link handler (never a shell; tests and headless runs record instead).
// It says so once. Only https links are taken.

#include "game/platform/IStoreSdk.h"

#include <string>
#include <vector>

namespace ostra {

class DesktopStoreSdk : public IStoreSdk {
public:
    static constexpr const char* kNoStore = "PLAY_STORE_NOT_FOUND";
    /// The game's own package name, for its own store page.
    static constexpr const char* kPackageSetting = "store.packageName";

    engine::Task<ReviewResult> RequestReviewFlow() override;
    engine::Task<ReviewResult> LaunchReviewFlow(PlayReviewInfo info) override;
    bool CallAndroidStatic(const std::string& method, const std::string& pStr, std::string& error) override;
    bool OpenUrl(const std::string& url) override;

    /// Links handed to the link handler so far, in order.
    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    std::vector<std::string> opened_;
    bool told_ = false;
};

}  // namespace ostra
