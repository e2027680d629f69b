/*
 * Drives NativeUtil's store and review calls against a recording fake, then checks the desktop
 * store by itself. The fixture installs the fake as the current IStoreSdk and keeps a plain
 * pointer to read what arrived, while storeOverride chooses the store the code acts for. A review
 * takes two steps, a request that yields a ticket and a launch that uses it, and both span frames,
 * so tests finish each task with Await before they look. NativeUtil holds static state, which is
 * why it is reset before and after every test.
 */
#include "game/services/NativeUtil.h"

#include "../services/ServicesFixture.h"
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "game/platform/DesktopStoreSdk.h"
#include "game/services/BlockAdWidget.h"

#include <stdexcept>

namespace {

using ostra::IapProvider;
using ostra::NativeUtil;
using ostra::PlayReviewInfo;
using ostra::ReviewResult;

// Records the calls; review tickets count up; launches may be held open.
class FakeStore : public ostra::IStoreSdk {
public:
    // The ticket number is taken after the wait and counts from 1. A failed request returns an
    // error code instead of throwing, and uses up no number.
    engine::Task<ReviewResult> RequestReviewFlow() override {
        ++requests;
        co_await engine::Async::NextFrame();
        if (failRequest) co_return ReviewResult{"INTERNAL_ERROR", {}};
        co_return ReviewResult{"", PlayReviewInfo{++nextTicket}};
    }
    engine::Task<ReviewResult> LaunchReviewFlow(PlayReviewInfo info) override {
        // Noted before the two waits, so launched shows the order in which launches began, and a
        // second call can overlap one still open.
        launched.push_back(info.id);
        co_await engine::Async::NextFrame();
        co_await engine::Async::NextFrame();
        co_return ReviewResult{};
    }
    bool CallAndroidStatic(const std::string& method, const std::string& pStr, std::string& error) override {
        if (throwInBridge) throw std::runtime_error("no such class");
        // Kept as method(argument), so a call with an empty argument reads "openGPStore()".
        calls.push_back(method + "(" + pStr + ")");
        error.clear();
        return true;
    }
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    int requests = 0;
    int64_t nextTicket = 0;
    bool failRequest = false;
    bool throwInBridge = false;
    std::vector<int64_t> launched;
    std::vector<std::string> calls;
    std::vector<std::string> urls;
};

class NativeUtilTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        NativeUtil::Reset();
        auto f = std::make_unique<FakeStore>();
        // Taken before the move, which leaves f empty. The SDK slot owns the fake from then on, so
        // this pointer is good only until TearDown replaces it.
        store = f.get();
        ostra::IStoreSdk::SetCurrent(std::move(f));
    }
    void TearDown() override {
        NativeUtil::Reset();
        ostra::IStoreSdk::SetCurrent(nullptr);
        ServicesTest::TearDown();
    }
    FakeStore* store = nullptr;
};

TEST_F(NativeUtilTest, GPRateTwiceInARowPreparesTwiceAndOverlappingCallsNeverShareATicket) {
    NativeUtil::storeOverride = IapProvider::GP;
    auto first = NativeUtil::GPRate();
    ASSERT_TRUE(Await(first));
    auto second = NativeUtil::GPRate();
    ASSERT_TRUE(Await(second));
    // A launch uses up its ticket, so the second call has to request a new one: two requests,
    // tickets 1 and 2.
    EXPECT_EQ(store->requests, 2);
    EXPECT_EQ(store->launched, (std::vector<int64_t>{1, 2}));
    // Prepared once, then two calls at the same time: the ticket goes to one of them only.
    auto prep = NativeUtil::PrepareGPRate();
    // This preparation takes ticket 3. Of the two calls that follow only one may use it, and the
    // other has to fetch its own; which of them gets it is left open.
    ASSERT_TRUE(Await(prep));
    auto a = NativeUtil::GPRate();
    auto b = NativeUtil::GPRate();
    ASSERT_TRUE(Await(a));
    ASSERT_TRUE(Await(b));
    ASSERT_EQ(store->launched.size(), 4u);
    EXPECT_NE(store->launched[2], store->launched[3]);
}

TEST_F(NativeUtilTest, AFailedPreparationEndsGPRateAfterItsFirstLine) {
    store->failRequest = true;
    engine::LogCapture log;
    auto t = NativeUtil::GPRate();
    // The task still ends normally, since a failed request is reported in the log and not thrown
    // to the caller.
    ASSERT_TRUE(Await(t));
    EXPECT_TRUE(log.Contains("GPRate Start"));
    EXPECT_TRUE(log.Contains("GP _reviewManager.RequestReviewFlow Fail: INTERNAL_ERROR"));
    EXPECT_FALSE(log.Contains("GPRate finish prepare"));
    EXPECT_TRUE(store->launched.empty());
}

TEST_F(NativeUtilTest, StoreCallsFollowTheBuildsStore) {
    NativeUtil::storeOverride = IapProvider::Amazon;
    NativeUtil::Rate();
    NativeUtil::showAppStoreByIdString("com.other.app");
    NativeUtil::storeOverride = IapProvider::GP;
    NativeUtil::showAppStoreByIdString("com.other.app");
    // On this store the id is not passed on, so the call is recorded with an empty argument.
    NativeUtil::GoToStore("123");
    NativeUtil::storeOverride = IapProvider::Apple;
    NativeUtil::showAppStoreByIdString("123");  // opens nothing on an Apple build
    NativeUtil::GoToStore("123");
    // Refused, because the rest of the id would become an extra parameter of the link. Only the
    // plain 123 before it produces a URL.
    NativeUtil::GoToStore("123&evil=1");
    EXPECT_EQ(store->calls, (std::vector<std::string>{"openAmazonStore()", "openAmazonStore(com.other.app)",
                                                      "openGPStore(com.other.app)", "openGPStore()"}));
    EXPECT_EQ(store->urls, (std::vector<std::string>{"https://apps.apple.com/app/id123"}));
}

TEST_F(NativeUtilTest, AFailureInsideTheBridgeIsLoggedAndReturns) {
    store->throwInBridge = true;
    NativeUtil::storeOverride = IapProvider::GP;
    engine::LogCapture log;
    // The bridge throws in both calls. The exception must end inside NativeUtil and leave one
    // error line per call.
    EXPECT_NO_THROW(NativeUtil::OpenGPStore("com.x.y"));
    EXPECT_NO_THROW(NativeUtil::OpenAmazonStore(""));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NativeUtil open"), 2);
}

TEST_F(NativeUtilTest, AnAppleBuildsPromotionTapOpensTheStorePageAndCountsTheClick) {
    NativeUtil::storeOverride = IapProvider::Apple;
    auto* go = engine::GameObject::Create("Block");
    auto* block = go->AddComponent<ostra::BlockAdWidget>();
    // Of the two ids the Apple build uses "222", as the link below shows; "com.b" is the name used
    // in the error message.
    block->appInfo = {"com.b", "222", "", ""};
    block->adInfo = {"com.b", "MainBlock", "b.bundle", 1.0f};
    engine::LogCapture log;
    block->OnSelect();
    EXPECT_EQ(store->urls, (std::vector<std::string>{"https://apps.apple.com/app/id222"}));
    EXPECT_TRUE(log.Contains("CrossPromotionMainClick"));
    // No id for the running store: an error and nothing opened.
    block->appInfo.apple.clear();
    block->OnSelect();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BlockAdWidget OnSelect Should find appId for com.b"), 1);
    // Still the one link from the first tap.
    EXPECT_EQ(store->urls.size(), 1u);
}

TEST(DesktopStoreSdk, ReviewFailsAsWithoutAStoreAndPagesBecomeHttpsLinks) {
    engine::Engine engine;
    ostra::DesktopStoreSdk sdk;
    auto r = sdk.RequestReviewFlow();
    // The loop is bounded, so a task that never finishes fails the check below instead of hanging
    // the test run.
    for (int i = 0; i < 3 && !r.IsCompleted(); ++i) engine.RunFrame(1.0f / 60);
    ASSERT_TRUE(r.IsCompletedSuccessfully());
    // A missing store comes back as an error code in a task that succeeded, so callers need no
    // exception handling for it.
    EXPECT_EQ(r.Result().errorCode, ostra::DesktopStoreSdk::kNoStore);
    std::string error;
    EXPECT_TRUE(sdk.CallAndroidStatic("openGPStore", "com.other.app", error));
    // A package name that would add a parameter to the link is refused, and so is a method name
    // the desktop store does not know.
    EXPECT_FALSE(sdk.CallAndroidStatic("openGPStore", "com.x&y=1", error));
    EXPECT_FALSE(sdk.CallAndroidStatic("rm -rf", "com.other.app", error));
    EXPECT_FALSE(sdk.OpenUrl("javascript:alert(1)"));
    EXPECT_FALSE(sdk.OpenUrl("http://plain.example"));
    // Refused calls leave no trace: of the five attempts only the first produced a link.
    EXPECT_EQ(sdk.openedUrls(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.other.app"}));
}

}  // namespace
