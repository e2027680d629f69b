/*
 * Turns a bundle name into a new game object, reading the file at most once while its template
 * stays cached. Callers receive instances and the map keeps ownership of the template. The set of
 * names being loaded makes later callers wait and then use the first caller's result.
 */
#include "game/services/AdLoader.h"

#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/platform/FileSystem.h"
#include "engine/resources/Prefab.h"
#include "game/services/CrossPromotionConfig.h"
#include "game/services/CrossPromotionInfo.h"

namespace ostra {

engine::Task<engine::GameObject*> AdLoader::LoadAd(std::string adName) {
    if (!CrossPromotionInfo::IsPlainFileName(adName)) co_return nullptr;
    // Checked once per frame, as a wait-until would.
    while (loadingAdNames.count(adName)) co_await engine::Async::NextFrame();
    // Looked up after the wait, so a waiter finds the template just loaded. Nothing suspends
    // between the end of the wait and the insert below, so two callers on the same thread cannot
    // both start reading one bundle.
    if (auto it = adName2GameObj.find(adName); it != adName2GameObj.end())
        co_return engine::Instantiate(it->second.get());
    const std::string path = CrossPromotionConfig::LocalPathName() + "/" + adName;
    if (!engine::FileSystem::Exists(path)) co_return nullptr;
    loadingAdNames.insert(adName);
    co_await engine::Async::NextFrame();  // the load does not finish inside the caller's frame
    std::string text;
    std::unique_ptr<engine::GameObject> loaded;
    ++fileLoads;
    if (engine::FileSystem::ReadAllText(path, text)) loaded = engine::Prefab::ParseTemplate(text, path);
    loadingAdNames.erase(adName);
    if (!loaded) {
        engine::Log::Warning("CrossPromotion AdLoader cannot load " + adName);
        co_return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(loaded.get());
    adName2GameObj[adName] = std::move(loaded);
    co_return copy;
}

}  // namespace ostra
