/*
 * Asks the service for the basic info and the promotion list. Each request builds a JSON body,
 * waits for the reply text, and passes it through the parsing and checks of CrossPromotionInfo. An
 * unreadable or misshapen answer ends in an exception, so callers must be ready to catch.
 */
#include "game/services/CrossPromotionNetwork.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace ostra {

CrossPromotionNetwork::CrossPromotionNetwork(std::string key, std::string serverUrl, bool isDebug)
    : network_(std::move(key), std::move(serverUrl), isDebug) {}

const char* CrossPromotionNetwork::ProviderName(IapProvider p) {
    switch (p) {
        case IapProvider::Apple: return "Apple";
        case IapProvider::GP: return "GP";
        case IapProvider::Amazon: return "Amazon";
    }
    // Reached only by a value outside the listed enumerators; it keeps the function returning a
    // valid string.
    return "Apple";
}

// Parameters are taken by value so that the coroutine owns them across the wait.
engine::Task<BasicInfo> CrossPromotionNetwork::GetBasicInfo(IapProvider iapProvider, std::string fromApp,
                                                            std::string country) {
    nlohmann::ordered_json o;
    o["iapProvider"] = ProviderName(iapProvider);
    o["fromApp"] = fromApp;
    o["country"] = country;
    std::string text = co_await network_.Send("CrossPromotion/getBasicInfo", o, kTimeoutSeconds);
    auto answer = CrossPromotionInfo::ParseAnswer(text);
    if (!answer) throw std::runtime_error("the basic info answer is not readable JSON");
    // ResultOf returns a reference into answer, which stays alive here until the record has been
    // read out.
    co_return CrossPromotionInfo::ReadBasicInfo(CrossPromotionInfo::ResultOf(*answer));
}

engine::Task<std::vector<AdInfo>> CrossPromotionNetwork::GetAdInfos(std::string userId,
                                                                    IapProvider iapProvider,
                                                                    std::string fromApp,
                                                                    std::string country) {
    nlohmann::ordered_json o;
    o["userId"] = userId;
    o["iapProvider"] = ProviderName(iapProvider);
    o["fromApp"] = fromApp;
    o["country"] = country;
    std::string text = co_await network_.Send("CrossPromotion/getAdInfos", o, kTimeoutSeconds);
    auto answer = CrossPromotionInfo::ParseAnswer(text);
    if (!answer) throw std::runtime_error("the promotion list answer is not readable JSON");
    // Here the result must be an array, whereas the basic info needs an object.
    co_return CrossPromotionInfo::ReadAdInfos(CrossPromotionInfo::ResultOf(*answer));
}

}  // namespace ostra
