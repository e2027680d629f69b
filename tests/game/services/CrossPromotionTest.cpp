/*
 * Runs the promotion service end to end against a local HTTP server: enciphered answers are
 * fetched, promotions are filtered, bundle files are downloaded, and block widgets are filled from
 * them. Most tests call Serve to start the server and write the settings, then Update to fetch,
 * and then load blocks and let frames pass so that the loads can finish. CrossPromotion and
 * TrackEventMng are singletons shared by the tests, so the fixture resets both before and after
 * each one. The server's handler records the request paths under a mutex, which the tests also
 * take to read them.
 */
#include "game/services/CrossPromotion.h"

#include "ServicesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/net/Http.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/TrackEvent.h"
#include "game/framework/TrackEventMng.h"
#include "game/persist/SecurityUtil.h"
#include "game/services/BlockAdWidget.h"
#include "support/LoopbackService.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace {

using ostra::CrossPromotion;
using ostra::CrossPromotionConfig;
using ostra_test::LoopbackReply;
using ostra_test::LoopbackRequest;
using ostra_test::LoopbackService;

// Serve enciphers with this key and also stores it as the setting, so both sides agree; the test
// that empties the setting leaves the server side as it is.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// The same body is served for any name below /res/android/, so tests tell bundles apart by name
// and not by content.
constexpr const char* kBundle = R"({"name":"PromoVisual"})";

class CrossPromotionTest : public ServicesTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so both resets run while its
        // environment is in place.
        ServicesTest::SetUp();
        CrossPromotion::Instance()->Reset();
        ostra::TrackEventMng::Instance()->RemoveAllEventListener();
    }
    void TearDown() override {
        CrossPromotion::Instance()->Reset();
        ostra::TrackEventMng::Instance()->RemoveAllEventListener();
        ServicesTest::TearDown();
    }

    // Serves the two routes with enciphered answers (made here, on the main thread) and the
    // bundles below /res/android/.
    void Serve(const std::string& basic, const std::string& ads) {
        // Enciphering before the server starts means the handler only reads these strings and
        // needs no lock for them.
        basicCipher = ostra::SecurityUtil::Encrypt(R"({"result":)" + basic + "}", kKey);
        adsCipher = ostra::SecurityUtil::Encrypt(R"({"result":)" + ads + "}", kKey);
        server = std::make_unique<LoopbackService>([this](const LoopbackRequest& r) {
            {
                // The handler runs outside the test's own thread, so the list is locked just for
                // the append and released before the reply is built.
                std::lock_guard lock(mutex);
                paths.push_back(r.path);
            }
            if (r.path == "/api/CrossPromotion/getBasicInfo") return LoopbackReply{200, basicCipher};
            if (r.path == "/api/CrossPromotion/getAdInfos") return LoopbackReply{200, adsCipher};
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (r.path.rfind("/res/android/", 0) == 0) return LoopbackReply{200, kBundle};
            return LoopbackReply{404, ""};
        });
        // A failed ASSERT here leaves only Serve, not the calling test; the test goes on without
        // the settings below.
        ASSERT_TRUE(server->ok());
        // The API address ends in a slash and the resource address does not; the service must join
        // both into the exact routes matched above.
        engine::Config::Set(CrossPromotionConfig::kApiUrlSetting, server->Url("/api/"));
        engine::Config::Set(CrossPromotionConfig::kResUrlSetting, server->Url("/res"));
        engine::Config::Set(CrossPromotionConfig::kKeySetting, kKey);
    }

    bool Update() {
        auto* cp = CrossPromotion::Instance();
        cp->Init(CrossPromotionConfig("user-1", "com.maker.ostra"));
        auto task = cp->UpdateServerInfo();
        // The task also ends when the update fails, so its end alone proves nothing; the flag
        // tells success from failure. The 20 seconds turn a hang into a failed test.
        return Await(task, 20.0) && cp->isUpdateServerInfoFinished;
    }

    std::vector<std::string> AllFiles() {
        std::vector<std::string> out;
        // Walks the whole directory of the test and not just the download folder, so that a file
        // written in a wrong place shows up too.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), dir.path()).string());
        // Directory iteration has no fixed order, and the result is compared with an ordered list.
        std::sort(out.begin(), out.end());
        return out;
    }

    // A block: the widget on an object, with a container for the visual.
    ostra::BlockAdWidget* MakeBlock(engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create("Block", parent);
        auto* holder = engine::GameObject::Create("AdObj", go->transform());
        auto* block = go->AddComponent<ostra::BlockAdWidget>();
        // The loaded visual becomes a child of this object, so its child count tells how many
        // visuals the block holds.
        block->AdObj = holder;
        return block;
    }

    std::unique_ptr<LoopbackService> server;
    // Bodies of the two API answers; the handler reads them while the server is up, so they must
    // not change after Serve.
    std::string basicCipher, adsCipher;
    // Guards paths, which the handler appends to and the tests read.
    std::mutex mutex;
    std::vector<std::string> paths;
};

// The two result row limits are left out and so fall back to -1, no limit; com.b also omits two of
// its store ids.
const char* kBasic = R"({"appInfos":[{"app":"com.a","apple":"111","googlePlay":"com.a.game","amazon":""},
    {"app":"com.b","apple":"222"}],"clearUIBlockNum":8,"mainUIMaxSameAppNum":3})";

TEST_F(CrossPromotionTest, HostileAnswersWriteNothingOutsideTheDownloadFolder) {
    // Six records, of which two are valid. Three fail by name and one by placement, which makes
    // the four warnings below; 1e39 is beyond the float range but is clamped, so b.bundle stays.
    Serve(kBasic, R"([{"toApp":"com.a","placement":"MainBlock","adName":"a.bundle","eCPM":1},
        {"toApp":"com.a","placement":"MainBlock","adName":"../../../escape","eCPM":1},
        {"toApp":"com.a","placement":"MainBlock","adName":"..","eCPM":1},
        {"toApp":"com.b","placement":"ClearBlocks","adName":"/tmp/abs","eCPM":1},
        {"toApp":"com.b","placement":"ClearBlocks","adName":"b.bundle","eCPM":1e39},
        {"toApp":"com.b","placement":"Elsewhere","adName":"c.bundle","eCPM":1}])");
    engine::LogCapture log;
    ASSERT_TRUE(Update());
    auto* cp = CrossPromotion::Instance();
    ASSERT_EQ(cp->adInfos.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "drops a bad"), 4);
    // The download folder lies three levels below the test directory, so "../../../escape" would
    // land directly in that directory and appear in this list.
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"data/CrossPromotion/BlockAd/a.bundle",
                                                    "data/CrossPromotion/BlockAd/b.bundle"}));
    std::lock_guard lock(mutex);
    // The order matters as well: basic info, then the promotions, then one request for each kept
    // bundle. A dropped name must not even be requested.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/api/CrossPromotion/getBasicInfo", "/api/CrossPromotion/getAdInfos",
                                        "/res/android/a.bundle", "/res/android/b.bundle"}));
}

TEST_F(CrossPromotionTest, AMissingKeyKeepsTheServiceFromStarting) {
    Serve(kBasic, "[]");
    // Has to come after Serve, which sets the key, and before Update, which reads the settings.
    engine::Config::Set(CrossPromotionConfig::kKeySetting, "");
    engine::LogCapture log;
    EXPECT_FALSE(Update());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CrossPromotion UpdateServerInfo Fail"), 1);
    std::lock_guard lock(mutex);
    // The update must stop before it sends anything, so not even the basic info route is called.
    EXPECT_TRUE(paths.empty());
}

TEST_F(CrossPromotionTest, ABrokenAnswerFailsTheUpdateWithItsLine) {
    // The body deciphers and parses, but its result is a string where an object is expected, so
    // the failure arises in the reader and not in the transport.
    Serve(R"("not an object")", "[]");
    engine::LogCapture log;
    EXPECT_FALSE(Update());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CrossPromotion UpdateServerInfo Fail: "), 1);
    // Without a successful update nothing can be loaded, and the call reports that by returning
    // false.
    EXPECT_FALSE(CrossPromotion::Instance()->LoadMainUIAd(nullptr));
}

TEST_F(CrossPromotionTest, MainBlockShowsTheLatestLoadAndCountsImpressions) {
    Serve(kBasic, R"([{"toApp":"com.a","placement":"MainBlock","adName":"a.bundle","eCPM":1},
        {"toApp":"com.b","placement":"MainBlock","adName":"b.bundle","eCPM":1}])");
    ASSERT_TRUE(Update());
    std::vector<std::string> impressions;
    int target = 0;
    ostra::TrackEventMng::Instance()->AddEventListener(
        ostra::TrackEventType::CrossPromotionMainImpression,
        ostra::TrackEventListener(&target, "t", [&](ostra::TrackEvent& e) {
            // The cast to a reference throws if an event of another type arrives, so a wrong event
            // cannot pass unnoticed.
            impressions.push_back(dynamic_cast<ostra::CrossPromotionAdTrackEvent&>(e).AdName);
        }));
    auto* cp = CrossPromotion::Instance();
    auto* block = MakeBlock();
    // Two loads asked at once: only the later one may end up in the block.
    ASSERT_TRUE(cp->LoadMainUIAd(block));
    // The second call comes before any frame has run, so the first load is overtaken while it is
    // still under way.
    ASSERT_TRUE(cp->LoadMainUIAd(block));
    Frames(5);
    // Both requests count as impressions although only one visual stays; the block must match the
    // second.
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_TRUE(block->isShowActive);
    EXPECT_EQ(block->adInfo.adName, impressions[1]);
    // A late result of the first load must not leave its visual beside the newer one.
    EXPECT_EQ(block->AdObj->transform()->childCount(), 1);
    // The choice is random: if both draws give the same bundle, one read serves both, otherwise
    // there are two.
    EXPECT_EQ(cp->adLoader.fileLoads, impressions[0] == impressions[1] ? 1 : 2)
        << "each bundle file read once";
}

TEST_F(CrossPromotionTest, APromotionWhoseBundleFileIsMissingIsNeitherShownNorCounted) {
    Serve(kBasic, R"([{"toApp":"com.b","placement":"ClearBlocks","adName":"b.bundle","eCPM":1}])");
    ASSERT_TRUE(Update());
    auto* cp = CrossPromotion::Instance();
    EXPECT_TRUE(cp->CanShowClearUIAds());
    // The file goes away after a successful update, so the promotion is still in the list and only
    // a look at the disk can rule it out.
    std::filesystem::remove(CrossPromotionConfig::LocalPathName() + "/b.bundle");
    EXPECT_FALSE(cp->CanShowClearUIAds());
    auto* row = engine::GameObject::Create("Row");
    MakeBlock(row->transform());
    // The call still returns true, so its result does not mean that a block was shown; the two
    // counts below are what must stay at 0.
    EXPECT_TRUE(cp->LoadClearUIAds(row));
    EXPECT_EQ(cp->logic.clearCurrentCPDiplayNum, 0);
    EXPECT_EQ(cp->logic.data.GetClearUIAppDisplayNum("com.b"), 0);
}

TEST_F(CrossPromotionTest, ConcurrentLoadsOfOneBundleReadItOnceAndAFailedLoadReleasesWaiters) {
    const std::string folder = CrossPromotionConfig::LocalPathName();
    // The files are written directly, so this test needs neither server nor update.
    ASSERT_TRUE(engine::FileSystem::WriteAllText(folder + "/ok.bundle", kBundle));
    ASSERT_TRUE(engine::FileSystem::WriteAllText(folder + "/broken.bundle", "{not json"));
    auto& loader = CrossPromotion::Instance()->adLoader;
    auto a = loader.LoadAd("ok.bundle");
    // Asked before the first load is awaited, so it has to join that load instead of starting
    // another read.
    auto b = loader.LoadAd("ok.bundle");
    ASSERT_TRUE(Await(a));
    ASSERT_TRUE(Await(b));
    EXPECT_NE(a.Result(), nullptr);
    EXPECT_NE(b.Result(), nullptr);
    // The file is read once, but the callers get separate objects, so one can change or destroy
    // its visual without touching the other.
    EXPECT_NE(a.Result(), b.Result());
    EXPECT_EQ(loader.fileLoads, 1);
    engine::LogCapture log;
    auto c = loader.LoadAd("broken.bundle");
    auto d = loader.LoadAd("broken.bundle");
    // The short limit makes a waiter that is never released fail the test after 2 seconds.
    ASSERT_TRUE(Await(c, 2.0));
    ASSERT_TRUE(Await(d, 2.0)) << "a waiter of a failed load ends";
    EXPECT_EQ(c.Result(), nullptr);
    EXPECT_EQ(d.Result(), nullptr);
    // A name left in this list would make later loads of the same bundle wait for a load that has
    // already ended.
    EXPECT_TRUE(loader.loadingAdNames.empty());
    // ok.bundle exists and has loaded before, yet the path form of its name must give null.
    auto e = loader.LoadAd("../ok.bundle");
    ASSERT_TRUE(Await(e));
    EXPECT_EQ(e.Result(), nullptr);
}

TEST_F(CrossPromotionTest, TheAnalyticsListenersRegisterOncePerProcess) {
    Serve(kBasic, "[]");
    auto* cp = CrossPromotion::Instance();
    cp->Init(CrossPromotionConfig("u", "com.maker.ostra"));
    cp->Init(CrossPromotionConfig("u", "com.maker.ostra"));
    auto& lists = ostra::TrackEventMng::Instance()->listenerList;
    // SetUp cleared the listeners, so a count of 1 means that two Init calls together added just
    // one.
    EXPECT_EQ(lists[ostra::TrackEventType::CrossPromotionMainClick].size(), 1u);
}

TEST_F(CrossPromotionTest, TheResultRowReusesCopiesAndHidesBlocksAndWidensToFit) {
    // No limits are given, so neither the block count nor a cap cuts the row and the three apps
    // must all appear.
    Serve(R"({"appInfos":[{"app":"com.a"},{"app":"com.b"},{"app":"com.c"}]})",
          R"([{"toApp":"com.a","placement":"ClearBlocks","adName":"a.bundle","eCPM":1},
              {"toApp":"com.b","placement":"ClearBlocks","adName":"b.bundle","eCPM":2},
              {"toApp":"com.c","placement":"ClearBlocks","adName":"c.bundle","eCPM":3}])");
    ASSERT_TRUE(Update());
    auto* cp = CrossPromotion::Instance();
    int target = 0;
    std::vector<std::vector<std::string>> impressions;
    ostra::TrackEventMng::Instance()->AddEventListener(
        ostra::TrackEventType::CrossPromotionClearImpression,
        ostra::TrackEventListener(&target, "t", [&](ostra::TrackEvent& e) {
            impressions.push_back(dynamic_cast<ostra::CrossPromotionClearImpressionTrackEvent&>(e).AppNames);
        }));
    auto* screen = engine::GameObject::Create("Screen");
    screen->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    // One block to copy from.
    auto* row = engine::GameObject::Create("Row", screen->transform());
    row->AddComponent<engine::RectTransform>();
    // This block is the pattern for the copies, and its width of 100 enters the row width checked
    // below.
    MakeBlock(row->transform())->gameObject()->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 80});
    ASSERT_TRUE(cp->LoadClearUIAds(row));
    Frames(5);
    // One block was there, so the two missing ones were made as copies.
    ASSERT_EQ(row->transform()->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* block = row->transform()->GetChild(i)->gameObject()->GetComponent<ostra::BlockAdWidget>();
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->isShowActive) << i;
        EXPECT_EQ(block->clearPos, i);
        EXPECT_EQ(block->placementType, ostra::PlacementType::ClearBlocks);
    }
    // This comes to 360, more than the 200 of the screen, so the row's width follows its blocks.
    EXPECT_FLOAT_EQ(row->GetComponent<engine::RectTransform>()->rect().width, 3 * 100.0f + 30.0f * 2);
    // Five blocks already: the surplus two are hidden.
    auto* wide = engine::GameObject::Create("Wide", screen->transform());
    for (int i = 0; i < 5; ++i) MakeBlock(wide->transform());
    ASSERT_TRUE(cp->LoadClearUIAds(wide));
    Frames(5);
    // Surplus blocks are only switched off and stay children, so the count is still 5.
    ASSERT_EQ(wide->transform()->childCount(), 5);
    EXPECT_FALSE(wide->transform()->GetChild(3)->gameObject()->activeSelf());
    EXPECT_FALSE(wide->transform()->GetChild(4)->gameObject()->activeSelf());
    // Two rows have been shown, which also puts the count of each app at 2, as com.c shows.
    EXPECT_EQ(cp->logic.clearCurrentCPDiplayNum, 2);
    EXPECT_EQ(cp->logic.data.GetClearUIAppDisplayNum("com.c"), 2);
    ASSERT_EQ(impressions.size(), 2u);
    // A row sends a single event that names its three apps, hence two events for two rows.
    EXPECT_EQ(impressions[0].size(), 3u);
}

TEST_F(CrossPromotionTest, AStartedBlockAnswersItsButtonWithTheSelectionOnly) {
    auto* block = MakeBlock();
    auto* button = block->gameObject()->AddComponent<engine::Button>();
    // Assigned before the first Frame, because Start is where the block takes over the button.
    block->SelfButton = button;
    int old = 0;
    // Added before Start, to prove that the block removes listeners that are already there.
    button->onClick.AddListener([&] { ++old; });
    EXPECT_FALSE(block->gameObject()->activeSelf()) << "a block not showing hides itself";
    block->gameObject()->SetActive(true);  // as Show does
    Frame();                               // Start runs
    engine::LogCapture log;
    button->onClick.Invoke();
    EXPECT_EQ(old, 0);
    // No promotion was loaded into this block, so its handler finds no app id. The single error
    // line shows that the handler ran, and ran once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BlockAdWidget OnSelect Should find appId for"), 1);
}

}  // namespace
