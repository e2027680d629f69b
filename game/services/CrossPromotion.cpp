/*
 * Runs cross-promotion from server data to blocks on screen. Init must come first;
 * UpdateServerInfo then fetches the app and ad lists, downloads the bundles, sets up the selection
 * logic and raises the finished flag. The load methods refuse to work until that flag is up,
 * choose among ads whose bundle is at hand, and give each block to LoadInto. That starts an
 * asynchronous load ending in the block's Show, with a request number deciding whether the result
 * still counts.
 */
#include "game/services/CrossPromotion.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/TAHelp.h"
#include "game/framework/UIUtil.h"
#include "game/framework/TrackEvent.h"
#include "game/framework/Util.h"
#include "game/services/BlockAdWidget.h"
#include "game/services/CrossPromotionNetwork.h"
#include "game/services/Downloader.h"
#include "game/services/Network.h"

#include <algorithm>
#include <exception>
#include <set>

namespace ostra {

CrossPromotion* CrossPromotion::Instance() {
    static CrossPromotion instance;
    return &instance;
}

void CrossPromotion::Init(CrossPromotionConfig c) {
    config = std::move(c);
    tracker.Register();
}

void CrossPromotion::Reset() {
    // Pending loads are dropped first, before the loader and the lists they work with are emptied.
    loads_.clear();
    config.reset();
    basicInfo = {};
    adInfos.clear();
    adLoader.adName2GameObj.clear();
    adLoader.loadingAdNames.clear();
    adLoader.fileLoads = 0;
    logic = CrossPromotionLogic{};
    tracker = CrossPromotionTAEventTracker{};
    isUpdateServerInfoFinished = false;
}

engine::Task<void> CrossPromotion::UpdateServerInfo() {
    // Lowered at the start and raised only at the very end, so the load methods return false
    // during a refresh and after a failed one.
    isUpdateServerInfoFinished = false;
    if (!config) {
        engine::Log::Error("CrossPromotion UpdateServerInfo Fail: not initialised");
        co_return;
    }
    if (!Orvane::Network::IsUsableKey(config->NetworkKey)) {
        engine::Log::Error(
            "CrossPromotion UpdateServerInfo Fail: services.crossPromotion.networkKey is missing or "
            "not 16, 24 or 32 characters; the service does not start");
        co_return;
    }
    IapProvider store = Util::GetIapProvider();
    std::string fromApp = config->App;
    std::string country = TAHelp::Data().CountryCode;
    try {
        CrossPromotionNetwork net(config->NetworkKey, config->ServerApiUrl, config->IsDebug);
        BasicInfo basic = co_await net.GetBasicInfo(store, fromApp, country);
        std::vector<AdInfo> ads = co_await net.GetAdInfos(config->UserId, store, fromApp, country);
        // Both answers wait in locals until the second has arrived, so a failed request leaves the
        // earlier lists whole instead of mixing new apps with old ads.
        basicInfo = std::move(basic);
        adInfos = std::move(ads);
        co_await DownloadAllBlockAds();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CrossPromotion UpdateServerInfo Fail: ") + e.what());
        co_return;
    }
    // The logic gets its limits from basicInfo, so this has to follow the fetch, and the flag has
    // to follow this.
    logic.Init(basicInfo.clearUIBlockNum, basicInfo.mainUIMaxSameAppNum, basicInfo.clearUIMaxCPDisplayNum,
               basicInfo.clearUIMaxAppDisplayNum);
    isUpdateServerInfoFinished = true;
    CrossPromotionUpdateServerInfoFinishedTrackEvent().Trigger();
}

engine::Task<void> CrossPromotion::DownloadAllBlockAds() {
    std::vector<std::string> names;
    // Several ads may share a bundle, so each name is kept once in order of first appearance: A,
    // B, A gives A, B.
    for (const auto& a : adInfos)
        if (std::find(names.begin(), names.end(), a.adName) == names.end()) names.push_back(a.adName);
    // Downloads run one after another. An exception from one skips the rest and ends up in the
    // handler of UpdateServerInfo, which leaves the service unfinished.
    for (const auto& n : names) co_await DownloadBlockAd(n);
}

engine::Task<void> CrossPromotion::DownloadBlockAd(std::string adName) {
    const std::string folder = CrossPromotionConfig::LocalPathName();
    // Checked on receipt already; checked again here because this is where the path is made.
    if (!CrossPromotionInfo::IsPlainFileName(adName) || !CrossPromotionInfo::StaysInside(folder, adName))
        throw std::runtime_error("bad bundle name");
    const std::string target = folder + "/" + adName;
    // A file is recognised by name alone, so new content under an old name is not fetched while
    // the old file exists.
    if (engine::FileSystem::Exists(target)) co_return;
    std::string base = config ? config->ServerResUrl : std::string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes were stripped above so that the join has exactly one: base "res//" and name
    // "a1" give "res/android/a1".
    co_await Downloader::Download(base + "/android/" + adName, 30, target);
}

std::vector<AdInfo> CrossPromotion::ShowableAdInfos() const {
    std::vector<AdInfo> out;
    const std::string folder = CrossPromotionConfig::LocalPathName();
    for (const auto& a : adInfos)
        if (adLoader.adName2GameObj.count(a.adName) || engine::FileSystem::Exists(folder + "/" + a.adName))
            out.push_back(a);
    return out;
}

bool CrossPromotion::LoadMainUIAd(BlockAdWidget* blockAd) {
    // False means the server data is not ready. True means the request was dealt with, which
    // includes the case where no ad was chosen.
    if (!isUpdateServerInfoFinished) return false;
    auto ad = logic.SelectMainUIAdInfo(ShowableAdInfos());
    if (!ad) return true;
    LoadInto(blockAd, *ad, PlacementType::MainBlock, 0);
    CrossPromotionMainImpressionTrackEvent e;
    e.AppName = ad->toApp;
    e.AdName = ad->adName;
    e.Trigger();
    return true;
}

bool CrossPromotion::CanShowClearUIAds() const {
    // Makes the selection without calling AddClearUIDisplay, so asking is not recorded as a
    // display.
    return isUpdateServerInfoFinished && !logic.SelectClearUIAdInfos(ShowableAdInfos()).empty();
}

bool CrossPromotion::LoadClearUIAds(engine::GameObject* row) {
    if (!isUpdateServerInfoFinished) return false;
    auto selected = logic.SelectClearUIAdInfos(ShowableAdInfos());
    // The row needs at least one child, since the first one is the pattern whose width is measured
    // below.
    if (selected.empty() || !row || row->transform()->childCount() == 0) return true;
    engine::Transform* t = row->transform();
    const int n = static_cast<int>(selected.size());
    engine::GameObject* pattern = t->GetChild(0)->gameObject();
    auto blocks = UIUtil::AddChildrenInLayoutGroup<BlockAdWidget>(t, n);
    for (size_t i = 0; i < blocks.size(); ++i)
        LoadInto(blocks[i], selected[i], PlacementType::ClearBlocks, static_cast<int>(i));
    auto* rt = row->GetComponent<engine::RectTransform>();
    auto* blockRt = pattern->GetComponent<engine::RectTransform>();
    if (rt && blockRt) {
        float parentWidth = 0.0f;
        if (auto* p = t->parent())
            if (auto* prt = p->gameObject()->GetComponent<engine::RectTransform>())
                parentWidth = prt->rect().width;
        // The row is as wide as its blocks with gaps of 30 between them, but never narrower than
        // its parent. Three blocks of 200 need 3 * 200 + 30 * 2 = 660: a parent of 500 gives 660,
        // one of 800 gives 800. A parent without a RectTransform counts as 0.
        float width = std::max(parentWidth, static_cast<float>(n) * blockRt->rect().width + 30.0f * (n - 1));
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    }
    logic.AddClearUIDisplay(selected);
    CrossPromotionClearImpressionTrackEvent e;
    for (const auto& a : selected) {
        e.AppNames.push_back(a.toApp);
        e.AdNames.push_back(a.adName);
    }
    e.Trigger();
    return true;
}

void CrossPromotion::LoadInto(BlockAdWidget* block, const AdInfo& ad, PlacementType type, int pos) {
    if (!block) return;
    // Finished tasks are swept out on each new load, which keeps the list from growing for as long
    // as the process runs.
    std::erase_if(loads_, [](const engine::Task<void>& t) { return t.IsCompleted(); });
    // The number is raised before the load starts and passed by value. If a block is asked twice,
    // the first load carries 1 and the second 2; when the first completes it finds 2 on the block
    // and discards its visual.
    auto task = LoadIntoAsync(block, ad, type, pos, ++block->loadRequest);
    if (!task.IsCompleted()) loads_.push_back(std::move(task));
}

// The ad is taken by value because the caller's copy, such as the local list in LoadClearUIAds,
// can be gone before the load completes.
engine::Task<void> CrossPromotion::LoadIntoAsync(BlockAdWidget* block, AdInfo ad, PlacementType type, int pos,
                                                 int request) {
    co_await engine::Async::BindTo(block);
    engine::GameObject* visual = co_await adLoader.LoadAd(ad.adName);
    if (block->loadRequest != request) {
        // A later load owns the block now.
        if (visual) engine::Destroy(visual);
        co_return;
    }
    AppInfo app;
    // With duplicate app names the last entry wins; without a match the block receives a default
    // AppInfo.
    for (const auto& a : basicInfo.appInfos)
        if (a.app == ad.toApp) app = a;
    // A null visual is passed on as well, because Show then hides the block.
    block->Show(visual, app, ad, type, pos);
}

}  // namespace ostra
