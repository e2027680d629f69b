#pragma once
// The door to the device's app stores: the in-app review flow and store pages, for the store
// this build sells through (Util::GetIapProvider). Main thread only. A failure inside the
// platform bridge is logged and the call returns; nothing throws across.

#include "engine/async/Task.h"
#include "game/framework/Util.h"
#include "game/platform/IStoreSdk.h"

#include <optional>
#include <string>

namespace ostra {

class NativeUtil {
public:
    /// The ticket of the last successful preparation; emptied by each launch.
    static std::optional<PlayReviewInfo> _playReviewInfo;

    static void PrepareRate();
    static engine::Task<void> PrepareGPRate();
    static void Rate();
    static engine::Task<void> GPRate();
    /// Apple: the App Store page of `AppleAppId` (digits only) through the link handler.
    static void GoToStore(const std::string& AppleAppId);
    static void OpenGPStore(const std::string& pStr = "");
    static void OpenAmazonStore(const std::string& pStr = "");
    static void showAppStoreByIdString(const std::string& numStr);
    static void showAppStoreByIdNumber(int num);

    /// The store of this build: Util::GetIapProvider(), unless a store build is stood in for
    /// (tests of the other stores' paths on desktop).
    static IapProvider Store();
    static std::optional<IapProvider> storeOverride;

    /// Drops the ticket, the store stand-in and the running routines (tests).
    static void Reset();
};

}  // namespace ostra
