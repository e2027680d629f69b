/*
 * Runs the sign-in of TapTapAntiAddiction against a scripted SDK, and at the end against the
 * desktop one. Creating the component sets off the whole path: the settings go to the SDK's init
 * calls, the login is awaited, the profile is fetched and its openid starts the kit. This spans
 * several frames, so a test first installs and scripts the SDK, then creates the component,
 * advances frames and reads what was recorded. Tests also search the log to see that tokens and
 * rejected settings do not appear in it.
 */
#include "game/platform/TapTapAntiAddiction.h"

#include "../services/ServicesFixture.h"
#include "engine/async/Async.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/platform/DesktopTapSdk.h"

#include <fstream>

namespace {

using ostra::TapTapAntiAddiction;

constexpr const char* kClientId = "abcdefghij01234567";
// Distinctive enough for ExpectNoSecret to find it in any log message that contains it.
constexpr const char* kToken = "TOKENsecretTOKENsecretTOKENsecretTOKEN12";

// Scripted SDK: sign-in outcomes chosen by the test; the login may be held open.
class FakeTap : public ostra::ITapSdk {
public:
    void TapBootstrapInit(const ostra::TapConfig& c) override { bootToken = c.clientToken; }
    void AntiAddictionInit(const ostra::AntiAddictionConfig& c,
                           std::function<void(int, std::string)> cb) override {
        config = c;
        // Kept so that a test can send the kit's notices itself, at a moment of its choosing.
        callback = std::move(cb);
    }
    void TapLoginInit(const std::string& id) override { loginInitWith = id; }
    engine::Task<ostra::AccessToken> Login() override {
        // With hold set, the login stays open until the test completes it; otherwise it takes one
        // frame and follows loginError.
        if (hold) co_return co_await hold->task();
        co_await engine::Async::NextFrame();
        // Error 1 is the SDK's own exception with a code, 2 is an ordinary runtime error, and any
        // other value lets the sign-in succeed.
        if (loginError == 1) throw ostra::TapException(80002, "player cancelled");
        if (loginError == 2) throw std::runtime_error("socket closed");
        co_return ostra::AccessToken{"kid", "secret-access-token"};
    }
    engine::Task<ostra::TapProfile> FetchProfile() override {
        co_await engine::Async::NextFrame();
        if (profileFails) throw std::runtime_error("no profile");
        co_return ostra::TapProfile{"name", openid, ""};
    }
    void AntiAddictionStartup(const std::string& user) override { started.push_back(user); }
    void AntiAddictionLeaveGame() override { ++left; }
    engine::Task<ostra::AccessToken> GetAccessToken() override {
        co_await engine::Async::NextFrame();
        // Answers like an install that has no stored sign-in.
        throw ostra::TapException(1, "none stored");
    }
    engine::Task<ostra::TapProfile> GetProfile() override {
        co_await engine::Async::NextFrame();
        co_return ostra::TapProfile{};
    }
    engine::Task<ostra::TDSUser> LoginWithTapTap() override {
        co_await engine::Async::NextFrame();
        co_return ostra::TDSUser{"object-7"};
    }

    std::string bootToken, loginInitWith, openid = "open-1";
    ostra::AntiAddictionConfig config;
    std::function<void(int, std::string)> callback;
    int loginError = 0;
    bool profileFails = false;
    // Empty by default, which means that the login does not wait.
    std::optional<engine::TaskCompletionSource<ostra::AccessToken>> hold;
    std::vector<std::string> started;
    int left = 0;
};

class TapTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Config::Set(TapTapAntiAddiction::kClientIdSetting, kClientId);
        engine::Config::Set(TapTapAntiAddiction::kClientTokenSetting, kToken);
        engine::Config::Set(TapTapAntiAddiction::kServerUrlSetting, "https://api.tap.invalid");
    }
    void TearDown() override {
        ostra::ITapSdk::SetCurrent(nullptr);
        ServicesTest::TearDown();
    }
    // Ownership passes to ITapSdk and the returned pointer only observes. Another call puts a new
    // fake in its place, so an earlier pointer should not be used after that.
    FakeTap* UseFake() {
        auto f = std::make_unique<FakeTap>();
        FakeTap* p = f.get();
        ostra::ITapSdk::SetCurrent(std::move(f));
        return p;
    }
    TapTapAntiAddiction* Create() {
        return engine::GameObject::Create("Tap")->AddComponent<TapTapAntiAddiction>();
    }
    // Looks for both secrets: the configured client token and the access token that the fake login
    // hands out.
    static void ExpectNoSecret(const engine::LogCapture& log) {
        for (const auto& e : log.entries()) {
            EXPECT_EQ(e.message.find(kToken), std::string::npos) << e.message;
            EXPECT_EQ(e.message.find("secret-access-token"), std::string::npos) << e.message;
        }
    }
};

TEST_F(TapTest, ASuccessfulSignInStartsTheKitWithTheProfilesOpenid) {
    FakeTap* tap = UseFake();
    engine::LogCapture log;
    auto* c = Create();
    // The fake needs one frame for the login and one for the profile; six leave room for the
    // component's own start.
    Frames(6);
    EXPECT_EQ(tap->bootToken, kToken);
    EXPECT_EQ(tap->config.gameId, kClientId);
    EXPECT_TRUE(tap->config.useTapLogin);
    EXPECT_TRUE(tap->config.showSwitchAccount);
    EXPECT_EQ(tap->loginInitWith, kClientId);
    EXPECT_TRUE(c->bLoginSuccessful);
    EXPECT_EQ(tap->started, std::vector<std::string>{"open-1"});
    // Plays a notice from the kit through the stored callback. The code and the text must both
    // reach the log.
    tap->callback(1001, "limit reached");
    EXPECT_TRUE(log.Contains("code: 1001 error Message: limit reached"));
    ExpectNoSecret(log);
    // The quit notice stops the kit.
    c->OnApplicationQuit();
    EXPECT_EQ(tap->left, 1);
}

TEST_F(TapTest, EverySignInFailureIsLoggedAndACancelSaysSo) {
    // Each round gets its own fake, log and component, so the counts of one failure do not mix
    // with those of the other.
    for (int kind : {1, 2}) {
        FakeTap* tap = UseFake();
        tap->loginError = kind;
        engine::LogCapture log;
        auto* c = Create();
        Frames(6);
        EXPECT_FALSE(c->bLoginSuccessful);
        // A cancel is recognised by the SDK's exception and gets a message of its own, while any
        // other exception is logged as one error with its text.
        if (kind == 1) {
            EXPECT_TRUE(log.Contains("encounter exception:80002 message:player cancelled"));
            EXPECT_TRUE(log.Contains("登录取消"));
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "socket closed"), 1);
        }
        EXPECT_EQ(tap->started.size(), 1u) << "the profile still comes and the kit starts";
    }
}

TEST_F(TapTest, TheKitStartsOnlyWithANonEmptyId) {
    FakeTap* tap = UseFake();
    // The sign-in itself works here; there is just no user to start the kit for.
    tap->openid = "";
    Create();
    Frames(6);
    EXPECT_TRUE(tap->started.empty());
    // Takes the place of the first fake, which is why tap was checked before this line.
    FakeTap* failing = UseFake();
    failing->profileFails = true;
    engine::LogCapture log;
    Create();
    Frames(6);
    EXPECT_TRUE(failing->started.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "profile"), 1);
}

TEST_F(TapTest, WithoutItsTokenNothingStartsAndTheSettingIsNotEchoed) {
    FakeTap* tap = UseFake();
    engine::Config::Set(TapTapAntiAddiction::kClientTokenSetting, "short-token");
    engine::LogCapture log;
    Create();
    Frames(4);
    // The login init was never reached, so a rejected token stops the path before any sign-in
    // begins.
    EXPECT_TRUE(tap->loginInitWith.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains("short-token"));
}

TEST_F(TapTest, ASignInWhoseOwnerWasDestroyedEndsQuietly) {
    FakeTap* tap = UseFake();
    // Has to be set before the component exists, because Login looks at it when it runs.
    tap->hold.emplace();
    auto* c = Create();
    // Gives the component time to start and reach the open login before its object is destroyed.
    Frames(2);
    engine::Destroy(c->gameObject());
    Frames(1);
    // Opened only now, so it holds just what the resumed sign-in writes.
    engine::LogCapture log;
    // The login succeeds after its owner is gone. The waiting code must notice this, end without
    // touching the component and not start the kit.
    tap->hold->TrySetResult(ostra::AccessToken{"kid", "secret-access-token"});
    Frames(4);
    EXPECT_TRUE(tap->started.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(log.Contains("login succeeded"));
}

TEST_F(TapTest, TheDesktopStandInGivesALocalProfileKeptPerInstall) {
    // With no SDK set, Current() supplies the desktop one, and the cast below depends on that.
    ostra::ITapSdk::SetCurrent(nullptr);
    auto* c = Create();
    Frames(6);
    auto& desk = static_cast<ostra::DesktopTapSdk&>(ostra::ITapSdk::Current());
    ASSERT_EQ(c->userIdentifier.size(), 32u);
    EXPECT_TRUE(desk.startedFor(c->userIdentifier));
    // Copied so that it can be compared with what the second component finds.
    std::string first = c->userIdentifier;
    std::string machine;
    // The result is not checked, because not every system has this file.
    engine::FileSystem::ReadAllText("/etc/machine-id", machine);
    EXPECT_EQ(machine.find(first), std::string::npos) << "never the machine's id";
    // A second start on the same install finds the same id.
    ostra::ITapSdk::SetCurrent(nullptr);
    auto* again = Create();
    Frames(6);
    EXPECT_EQ(again->userIdentifier, first);
    // The login-button path signs in from the stored state.
    auto t = again->OnLoginClicked();
    ASSERT_TRUE(Await(t));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(again->userIdentifier, first);
}

}  // namespace
