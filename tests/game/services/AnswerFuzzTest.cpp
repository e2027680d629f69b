// A seeded mutation loop over what arrives from outside: service answers (the enciphered body,
// the answer JSON and its records) and the promotion record file. Every input must be taken or
// refused cleanly: no crash, hang or sanitizer report. The seed is fixed, so a failure repeats.

#include "game/services/CrossPromotionData.h"
#include "game/services/CrossPromotionInfo.h"
#include "game/services/Network.h"

#include "ServicesFixture.h"
#include "engine/core/Random.h"
#include "engine/platform/Crypto.h"
#include "game/persist/SecurityUtil.h"

#include <nlohmann/json.hpp>

namespace {

using ostra::CrossPromotionInfo;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// Enough to reach deep into every reader; the loop is quick even under the sanitizers.
constexpr int kInputs = 120000;

const char* kSeeds[] = {
    R"({"result":{"appInfos":[{"app":"com.a","apple":"1","googlePlay":"com.a.b","amazon":""}],)"
    R"("clearUIBlockNum":8,)"
    R"("mainUIMaxSameAppNum":3,"clearUIMaxCPDisplayNum":2,"clearUIMaxAppDisplayNum":5}})",
    R"({"result":[{"toApp":"com.a","placement":"MainBlock","adName":"a.bundle","eCPM":1.25},)"
    R"({"toApp":"com.b","placement":"ClearBlocks","adName":"b-1_x.bin","eCPM":0}]})",
    R"({"Version":1,"clearUICurrentAppDisplayNumDic":{"com.a":3,"com.b":0}})",
};
const char* kTokens[] = {"[",
                         "]",
                         "{",
                         "}",
                         ",",
                         ":",
                         "\"",
                         "\\",
                         "..",
                         "/",
                         "null",
                         "true",
                         "-1",
                         "1e999",
                         "2147483648",
                         "-0",
                         "\"../x\"",
                         "\"MainBlock\"",
                         "\"ClearBlocks\"",
                         "\xff",
                         "\\u0000"};

std::string Mutate(std::string s, engine::RandomSource& rng) {
    int steps = rng.Range(1, 5);
    for (int i = 0; i < steps; ++i) {
        size_t pos = s.empty() ? 0 : static_cast<size_t>(rng.Range(0, static_cast<int>(s.size())));
        switch (rng.Range(0, 6)) {
            case 0:
                if (!s.empty()) s[pos] = static_cast<char>(rng.NextUInt());
                break;
            case 1: s.insert(pos, 1, static_cast<char>(rng.NextUInt())); break;
            case 2: s.erase(pos, static_cast<size_t>(rng.Range(1, 16))); break;
            case 3: s.insert(pos, kTokens[rng.Range(0, static_cast<int>(std::size(kTokens)))]); break;
            case 4: {
                size_t len = std::min(s.size() - pos, static_cast<size_t>(rng.Range(1, 64)));
                s.insert(pos, s.substr(pos, len));
                break;
            }
            default: s.resize(pos); break;
        }
    }
    return s;
}

class AnswerFuzz : public ServicesTest {};

TEST_F(AnswerFuzz, MutatedAnswersAndRecordFilesAreTakenOrRefusedCleanly) {
    engine::RandomSource rng(20261224);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::LogCapture quiet;  // keeps the warnings of dropped records in memory, then drops them
    int parsed = 0, records = 0;
    for (int i = 0; i < kInputs; ++i) {
        std::string text = Mutate(kSeeds[i % std::size(kSeeds)], rng);
        if (auto j = CrossPromotionInfo::ParseAnswer(text)) {
            ++parsed;
            try {
                const auto& result = CrossPromotionInfo::ResultOf(*j);
                if (result.is_array())
                    records += static_cast<int>(CrossPromotionInfo::ReadAdInfos(result).size());
                else
                    records += static_cast<int>(CrossPromotionInfo::ReadBasicInfo(result).appInfos.size());
            } catch (const std::runtime_error&) {}
            ostra::CrossPromotionData data;
            try {
                data.ReadMembers(nlohmann::ordered_json::parse(text));
            } catch (const std::exception&) {}
        }
        // The enciphered body: mutated Base64 and mutated cipher text.
        if (i % 8 == 0) {
            std::string body = ostra::SecurityUtil::Encrypt(text, kKey);
            std::string out, error;
            ostra::Orvane::Network::DecryptAnswer(Mutate(body, rng), kKey, out, error);
            std::string raw;
            engine::Crypto::Base64Decode(body, raw, error);
            ostra::Orvane::Network::DecryptAnswer(engine::Crypto::Base64Encode(Mutate(raw, rng)), kKey, out,
                                                  error);
        }
        if (quiet.entries().size() > 10000) quiet.Clear();
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    // The mutations must not all be rejected at the parser, or the readers are not reached.
    EXPECT_GT(parsed, kInputs / 20);
    EXPECT_GT(records, 0);
}

}  // namespace
