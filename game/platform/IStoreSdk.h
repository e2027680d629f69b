#pragma once
// The app-store side of the device as the game calls it: the in-app review flow (request a
// ticket, launch it) and the store pages (the Android calls openGPStore / openAmazonStore of
// the framework's Java class, and links through the platform's link handler). A real binding
// replaces the desktop stand-in with SetCurrent. A failure is reported, never thrown.

#include "engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ostra {

/// A review ticket: serves one launch.
struct PlayReviewInfo {
    int64_t id = 0;
};

/// The outcome of a review call: `errorCode` is the name of the error code, "" on success.
struct ReviewResult {
    std::string errorCode;
    PlayReviewInfo info;
    bool ok() const { return errorCode.empty(); }
};

class IStoreSdk {
public:
    virtual ~IStoreSdk() = default;

    virtual engine::Task<ReviewResult> RequestReviewFlow() = 0;
    virtual engine::Task<ReviewResult> LaunchReviewFlow(PlayReviewInfo info) = 0;
    /// Calls a static method of the Android-side class with the current activity and `pStr`;
    /// false with `error` set when the call fails in the bridge.
    virtual bool CallAndroidStatic(const std::string& method, const std::string& pStr,
                                   std::string& error) = 0;
    /// Opens an https link with the platform's link handler; false when it refuses.
    virtual bool OpenUrl(const std::string& url) = 0;

    /// The SDK in use: the desktop stand-in unless another was set.
    static IStoreSdk& Current();
    /// Replaces the SDK in use; null goes back to the desktop stand-in.
    static void SetCurrent(std::unique_ptr<IStoreSdk> sdk);
};

}  // namespace ostra
