/*
 * Checks the small general helpers by their results: time texts, random sources, weighted draws,
 * identifiers, JSON filtering, list operations, MD5, and an object kept through a scene load.
 * Random code is held down in three ways: equal seeds must repeat, loops over many draws must keep
 * a rule, and counts must land in a wide band. The device identifier override and the engine's
 * random state are global, so a test that depends on either has to set it first.
 */
#include "game/framework/DisplayUtil.h"
#include "game/framework/DoNotDestory.h"
#include "game/framework/ListExtension.h"
#include "game/framework/OrvUtils.h"
#include "game/framework/Random.h"
#include "game/framework/RandomHelper.h"
#include "game/framework/Util.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <set>

namespace {

using ostra::RandomHelper;
using ostra::Util;

TEST(DisplayUtil, SecondsToText) {
    // The cases sit on the borders between formats: minutes and seconds below 3600, hours added
    // from there, days and hours from 86400. For example 200000 is two days plus 27200 seconds,
    // which hold 7 full hours; the rest is cut off. Negative input reads as zero.
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},      {59, "00:59"},     {65, "01:05"},       {600, "10:00"},
        {3600, "1:00:00"}, {3661, "1:01:01"}, {86399, "23:59:59"}, {86400, "1d 0h"},
        {90000, "1d 1h"},  {200000, "2d 7h"}, {-5, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ostra::DisplayUtil::GetSecondsToSting(c.seconds), c.text) << c.seconds;
}

TEST(OrvaneRandom, ReproducibleSequenceWithInclusiveRange) {
    Orvane::Random a;
    // Pins the first draw of the default seed, about 0.2113, so a change to the generator or to
    // that seed is noticed.
    EXPECT_DOUBLE_EQ(a.rnd(), 49297.0 / 233280.0);
    Orvane::Random b(7), c(7);
    for (int i = 0; i < 50; ++i) EXPECT_DOUBLE_EQ(b.rnd(), c.rnd());

    Orvane::Random r(3);
    // With 2000 draws over the five values -2 to 2, a bound that never turns up means the range
    // excludes it.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u) << "both bounds are reachable";

    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    // Shuffles in place and returns its argument. The generator is a temporary, but the reference
    // is to `list` and stays valid.
    std::vector<int>& same = Orvane::Random(11).Shuffle(list);
    EXPECT_EQ(&same, &list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(RandomHelper, ZeroWeightsComeLastAndBadCountsAnswerTheList) {
    for (int seed = 0; seed < 200; ++seed) {
        // Only index 1 has weight, so it must come first under every seed; the two zero weights
        // fill the remaining places in either order.
        EXPECT_EQ(RandomHelper::GetRandomList({0, 5, 0}, 1, seed), (std::vector<int32_t>{1}));
        auto all = RandomHelper::GetRandomList({0, 5, 0}, 3, seed);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0], 1);
        EXPECT_EQ(std::set<int32_t>(all.begin(), all.end()), (std::set<int32_t>{0, 1, 2}));
    }
    // Not indices: the weights themselves come back.
    EXPECT_EQ(RandomHelper::GetRandomList({7, 9}, 3), (std::vector<int32_t>{7, 9}));
    // A count of 0 is treated like the count of 3 above, which exceeds the two weights.
    EXPECT_EQ(RandomHelper::GetRandomList({7, 9}, 0), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(RandomHelper::GetRandomList({}, 1), (std::vector<int32_t>{}));
}

TEST(RandomHelper, SeededDrawsRepeatAndFavourHeavyWeights) {
    std::vector<int32_t> weights = {1, 1000, 10, 0, 300};
    EXPECT_EQ(RandomHelper::GetRandomList(weights, 5, 42), RandomHelper::GetRandomList(weights, 5, 42));
    int heavyFirst = 0;
    for (int seed = 0; seed < 500; ++seed)
        heavyFirst += RandomHelper::GetRandomList(weights, 1, seed)[0] == 1;
    // Index 1 holds 1000 of a total weight of 1311, about 76%, so some 381 of 500 first draws are
    // expected. The limit of 300 leaves room for chance.
    EXPECT_GT(heavyFirst, 300);
    // Sums beyond 32 bits must neither overflow nor lose an index.
    auto big = RandomHelper::GetRandomList({INT32_MAX, INT32_MAX, 0}, 3, 5);
    // The first two weights add up to 4294967294, beyond a signed 32-bit integer. The zero weight
    // must still come last and each index appear once.
    EXPECT_EQ(big[2], 2);
    EXPECT_EQ(std::set<int32_t>(big.begin(), big.end()), (std::set<int32_t>{0, 1, 2}));
}

TEST(Util, RandomTextsAndIdentifiers) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::set<size_t> lengths;
    for (int i = 0; i < 300; ++i) {
        std::string s = Util::GenRandomStr(3, 6);
        lengths.insert(s.size());
        for (char ch : s) ASSERT_NE(alphabet.find(ch), std::string::npos) << s;
    }
    // A set of the lengths seen: 300 draws from three possible lengths make a missing one
    // practically impossible.
    EXPECT_EQ(lengths, (std::set<size_t>{3, 4, 5})) << "upper bound excluded";
    // Equal bounds are allowed and give exactly that length, although the upper one is otherwise
    // excluded.
    EXPECT_EQ(Util::GenRandomStr(8, 8).size(), 8u);

    std::string id = Util::GenUniqueId();
    ASSERT_EQ(id.size(), 24u);
    for (char ch : id)
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(ch)) ||
                    std::isdigit(static_cast<unsigned char>(ch)))
            << id;

    // Acts as a device that has no identifier, which makes GetUniqueId generate one.
    engine::Device::SetUniqueIdentifierOverride(std::string(engine::Device::kUnsupportedIdentifier));
    std::string a = Util::GetUniqueId(), b = Util::GetUniqueId();
    EXPECT_EQ(a.size(), 24u);
    EXPECT_NE(a, b) << "a device without an identifier gets a fresh one each time";
    // Dashes of the device identifier are never copied.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Util::GenUUID().find('-'), std::string::npos);

    // Lower case throughout, while the random alphabet has only capitals and digits, so the origin
    // of each character of a result can be told.
    engine::Device::SetUniqueIdentifierOverride(std::string("abcdefghijklmnopqrstuvwxyzabcdef"));
    EXPECT_EQ(Util::GetUniqueId(), "abcdefghijklmnopqrstuvwxyzabcdef");
    int fromDevice = 0;
    for (int i = 0; i < 50; ++i) {
        std::string u = Util::GenUUID();
        ASSERT_EQ(u.size(), 24u);
        for (size_t k = 0; k < u.size(); ++k) {
            // A character taken from the device keeps its position: place k can only hold the
            // identifier's character k or a random one.
            bool device = u[k] == "abcdefghijklmnopqrstuvwxyzabcdef"[k];
            ASSERT_TRUE(device || alphabet.find(u[k]) != std::string::npos) << u;
            fromDevice += device;
        }
    }
    // 50 identifiers of 24 characters make 1200, so around 600 should come from the device; the
    // band is wide enough for chance.
    EXPECT_GT(fromDevice, 400);  // about half of 1200
    EXPECT_LT(fromDevice, 800);
    // The override is global. It has to go before the real identifier is read below, and before
    // other tests run.
    engine::Device::SetUniqueIdentifierOverride(std::nullopt);

    std::string real = engine::Device::UniqueIdentifier();
    EXPECT_TRUE(real == engine::Device::kUnsupportedIdentifier || real.size() == 32u) << real;
}

TEST(Util, JsonHelpers) {
    EXPECT_TRUE(Util::FilterOutNullValue(nlohmann::ordered_json::object()).empty());
    // The null and the smallest date are dropped, while an ordinary date text stays. The keys are
    // deliberately unsorted, so the result shows that their order is kept.
    nlohmann::ordered_json props = {
        {"z", 1}, {"gone", nullptr}, {"when", Util::kMinDateTime}, {"a", "x"}, {"at", "2024-01-01T00:00:00"}};
    EXPECT_EQ(Util::ToJsonStr(Util::FilterOutNullValue(props)),
              R"({"z":1,"a":"x","at":"2024-01-01T00:00:00"})");

    engine::LogCapture log;
    Util::PrintJsonStr({{"k", 1}}, "desc ");
    Util::PrintJsonStrTight({{"k", 1}}, "tight ");
    // The first variant indents by two spaces over several lines, the second writes one line; both
    // put the description directly in front.
    EXPECT_EQ(log.Lines(engine::LogLevel::Info),
              (std::vector<std::string>{"desc {\n  \"k\": 1\n}", "tight {\"k\":1}"}));

    auto fromJson = [](const nlohmann::ordered_json& j) {
        return Util::ConvertObj<std::map<std::string, int>>(j);
    };
    auto ok = fromJson({{"x", 1}, {"y", 2}});
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->at("y"), 2);
    EXPECT_FALSE(fromJson({{"x", "text"}}).has_value());
    // A value of the wrong type yields an empty optional and one logged error, not an exception.
    // The successful conversion before it logged none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ConvertObj"), 1);
}

TEST(ListExtension, SlicesPicksAndGrowth) {
    std::vector<int> v = {0, 1, 2, 3, 4};
    // The start is included and the end is not. Without an end the slice runs to the last element,
    // and a start past the end gives an empty list.
    EXPECT_EQ(ostra::ListExtension::Slice(v, 1, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(ostra::ListExtension::Slice(v, 3), (std::vector<int>{3, 4}));
    EXPECT_TRUE(ostra::ListExtension::Slice(v, 3, 1).empty());

    auto picked = ostra::ListExtension::GetRandomElements(v, 3);
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u) << "no repetition";
    // Asking for more than the list holds returns each element once.
    EXPECT_EQ(ostra::ListExtension::GetRandomElements(v, 9).size(), 5u);

    // Works on a copy because the Resize checks below need `v` in its first order.
    std::vector<int> shuffled = v;
    ostra::ListExtension::Shuffle(shuffled);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), v.begin()));

    ostra::ListExtension::Resize(v, 7);
    // Growth appends zeros and leaves the existing elements alone.
    EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 0, 0}));
    ostra::ListExtension::Resize(v, 2);
    EXPECT_EQ(v.size(), 7u) << "never shortens";
}

TEST(ListExtension, TheSameSeedShufflesAndPicksAlike) {
    auto run = [](uint64_t seed) {
        // Seeds the engine's source, then shuffles and picks from it in turn. The five picks are
        // appended to the 20 shuffled values, so one comparison covers both operations.
        engine::Random::InitState(seed);
        std::vector<int> v(20);
        for (int i = 0; i < 20; ++i) v[static_cast<size_t>(i)] = i;
        ostra::ListExtension::Shuffle(v);
        auto picked = ostra::ListExtension::GetRandomElements(v, 5);
        v.insert(v.end(), picked.begin(), picked.end());
        return v;
    };
    EXPECT_EQ(run(42), run(42)) << "the engine's random source, seeded, decides";
    EXPECT_NE(run(42), run(43));
}

TEST(OrvUtils, Md5OfTextsAndFiles) {
    using Orvane::Utils::OrvUtils;
    EXPECT_EQ(OrvUtils::GetMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(OrvUtils::GetMD5Hash("\xE4\xB8\xAD"), "aed1dfbc31703955e64806b799b67645");  // UTF-8 bytes
    ostra_test::TempDir dir;
    // The same digest as for the text: the file's bytes are hashed as they are.
    EXPECT_EQ(OrvUtils::GetMD5HashFromFile(dir.Write("f.bin", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    // A missing file answers an empty text and does not throw.
    EXPECT_EQ(OrvUtils::GetMD5HashFromFile(dir.path() + "/missing"), "");
}

class DoNotDestoryTest : public ostra_test::EngineFixture {};

TEST_F(DoNotDestoryTest, ObjectSurvivesASceneLoad) {
    auto* kept = engine::GameObject::Create("kept");
    kept->AddComponent<ostra::DoNotDestory>();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show after the
    // scene load.
    engine::Ref<engine::GameObject> keptRef = kept;
    engine::Ref<engine::GameObject> lost = engine::GameObject::Create("lost");
    engine::SceneManager::LoadScene("Other");
    Frame();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(lost);
}

}  // namespace
