/*
 * Chooses promotions from a list the caller passes in, using limits set by Init and two sets of
 * counts. SelectAdInfos does the shared work: it filters by placement, reduces each app to one
 * promotion and orders the apps by weighted draw. The main-screen selector counts its choice at
 * once, while the result-screen selector changes nothing and depends on a later AddClearUIDisplay.
 * Init should come first, since it loads the persisted counts that the caps compare against.
 */
#include "game/services/CrossPromotionLogic.h"

#include "engine/core/Log.h"
#include "game/framework/RandomHelper.h"
#include "game/persist/StorageHelp.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ostra {

namespace {

// eCPM is clamped on receipt (CrossPromotionInfo::kMaxECPM), so these stay within 32 bits.
int32_t Rounded(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

void CrossPromotionLogic::Init(int32_t clearUIBlockNum_, int32_t mainUIMaxSameAppNum_,
                               int32_t clearUIMaxCPDisplayNum_, int32_t clearUIMaxAppDisplayNum_) {
    clearUIBlockNum = clearUIBlockNum_;
    mainUIMaxSameAppNum = mainUIMaxSameAppNum_;
    clearUIMaxCPDisplayNum = clearUIMaxCPDisplayNum_;
    clearUIMaxAppDisplayNum = clearUIMaxAppDisplayNum_;
    // Only the row count restarts here; mainUIApp2Num is kept, so a repeated Init does not renew
    // the main-screen allowances.
    clearCurrentCPDiplayNum = 0;
    StorageHelp::Load(data);
    engine::Log::Info("<color=green>CrossPromotionLogic-->Init</color> " +
                      std::to_string(clearUIMaxCPDisplayNum) + " " + std::to_string(clearUIMaxAppDisplayNum) +
                      " " + std::to_string(clearCurrentCPDiplayNum));
}

int32_t CrossPromotionLogic::WeightOf(const AdInfo& ad) const {
    double w = static_cast<double>(ad.eCPM) * 1000.0;
    // With a cap of 3 and an eCPM of 2.5, an app shown twice weighs 2.5 x 1000 x 100 = 250000, and
    // one shown three times weighs 0. Without a cap the weight is 2500.
    if (clearUIMaxAppDisplayNum > 0)
        w = data.GetClearUIAppDisplayNum(ad.toApp) < clearUIMaxAppDisplayNum ? w * 100.0 : 0.0;
    return Rounded(w);
}

std::vector<AdInfo> CrossPromotionLogic::SelectAdInfos(const std::vector<AdInfo>& adInfos,
                                                       PlacementType type) const {
    // These pointers refer to the caller's list, which must stay unchanged during the call; the
    // result holds copies.
    std::vector<const AdInfo*> kept;
    size_t capped = 0;
    for (const auto& a : adInfos) {
        if (a.placementType() != type) continue;
        kept.push_back(&a);
        if (type == PlacementType::ClearBlocks && clearUIMaxAppDisplayNum > 0 &&
            data.GetClearUIAppDisplayNum(a.toApp) >= clearUIMaxAppDisplayNum)
            ++capped;
    }
    // Both numbers count promotions, not apps, but they match only when each app present is at its
    // cap.
    if (kept.empty() || capped == kept.size()) return {};

    // Apps in order of first appearance, each with its promotions.
    std::vector<std::pair<std::string, std::vector<const AdInfo*>>> apps;
    for (const AdInfo* a : kept) {
        auto it = std::find_if(apps.begin(), apps.end(), [&](const auto& p) { return p.first == a->toApp; });
        if (it == apps.end())
            apps.push_back({a->toApp, {a}});
        else
            it->second.push_back(a);
    }
    std::vector<const AdInfo*> picked;
    std::vector<int32_t> weights;
    for (const auto& [app, ads] : apps) {
        const AdInfo* one = ads.front();
        if (ads.size() > 1) {
            std::vector<int32_t> w;
            // Promotions of one app share the same showing count, so the cap cannot tell them
            // apart and plain eCPM decides.
            for (const AdInfo* a : ads) w.push_back(Rounded(static_cast<double>(a->eCPM) * 1000.0));
            one = ads[static_cast<size_t>(RandomHelper::GetRandomList(w, 1).front())];
        }
        picked.push_back(one);
        weights.push_back(WeightOf(*one));
    }
    std::vector<AdInfo> out;
    // The draw returns indices into weights, which is filled in step with picked, so each index
    // finds its promotion.
    for (int32_t i : RandomHelper::GetRandomList(weights, static_cast<int>(weights.size())))
        out.push_back(*picked[static_cast<size_t>(i)]);
    return out;
}

std::optional<AdInfo> CrossPromotionLogic::SelectMainUIAdInfo(const std::vector<AdInfo>& adInfos) {
    std::set<std::string> mainApps;
    for (const auto& a : adInfos)
        if (a.placementType() == PlacementType::MainBlock) mainApps.insert(a.toApp);
    const bool limited = mainUIMaxSameAppNum > 0;
    // Equal sizes mean no main-screen app is still waiting for its first showing. With a cap of 3,
    // A at 3 and B at 2 leave only B eligible; once B reaches 3, both become eligible again.
    bool allDone = limited && mainApps.size() == mainUIApp2Num.size();
    if (allDone)
        for (const auto& [app, n] : mainUIApp2Num) allDone = allDone && n >= mainUIMaxSameAppNum;
    std::vector<AdInfo> candidates;
    for (const auto& a : adInfos) {
        auto it = mainUIApp2Num.find(a.toApp);
        bool exhausted = limited && it != mainUIApp2Num.end() && it->second >= mainUIMaxSameAppNum;
        if (allDone || !exhausted) candidates.push_back(a);
    }
    auto ordered = SelectAdInfos(candidates, PlacementType::MainBlock);
    if (ordered.empty()) return std::nullopt;
    // Counting happens on selection, so calling this without showing the result still uses up one
    // of the app's showings.
    ++mainUIApp2Num[ordered.front().toApp];
    return ordered.front();
}

std::vector<AdInfo> CrossPromotionLogic::SelectClearUIAdInfos(const std::vector<AdInfo>& adInfos) const {
    if (clearUIMaxCPDisplayNum > 0 && clearCurrentCPDiplayNum >= clearUIMaxCPDisplayNum) return {};
    auto ordered = SelectAdInfos(adInfos, PlacementType::ClearBlocks);
    // The row is cut from its end, so the order drawn above decides who stays.
    if (clearUIBlockNum > 0 && ordered.size() > static_cast<size_t>(clearUIBlockNum))
        ordered.resize(static_cast<size_t>(clearUIBlockNum));
    return ordered;
}

void CrossPromotionLogic::AddClearUIDisplay(const std::vector<AdInfo>& shown) {
    // One call counts as one row however many promotions it holds, while each promotion adds to
    // its app's count and triggers its own save.
    ++clearCurrentCPDiplayNum;
    for (const auto& a : shown) data.addClearUIAppDisplayNum(a.toApp);
}

}  // namespace ostra
