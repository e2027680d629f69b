/*
 * Feeds queued downloads to OrvDownload one at a time. AddTask works out the target path and
 * appends to the queue; Update, run by the frame loop, starts the front entry when no download is
 * current and releases it once done. Instance finds or creates the component that owns both.
 */
#include "game/services/OrvDownloadManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "game/services/CrossPromotionInfo.h"

namespace ostra {

OrvDownloadManager* OrvDownloadManager::Instance() {
    // Main thread only: the frame loop and its callers are the only users.
    static engine::Ref<OrvDownloadManager> instance;
    if (instance) return instance.Get();
    // A manager already in the scene is adopted before a new one is made, since two managers would
    // each run their own queue side by side.
    if (auto* found = engine::FindObjectOfType<OrvDownloadManager>()) {
        instance = found;
        return found;
    }
    engine::GameObject* go = engine::GameObject::Create("OrvDownloadManager");
    engine::DontDestroyOnLoad(go);
    instance = go->AddComponent<OrvDownloadManager>();
    return instance.Get();
}

bool OrvDownloadManager::AddTask(const std::string& url, const std::string& savePath) {
    return AddTask(url, savePath, {});
}

bool OrvDownloadManager::AddTask(const std::string& url, const std::string& savePath,
                                 std::function<void(const std::string&)> handler) {
    std::string target = savePath;
    auto slash = url.rfind('/');
    if (slash != std::string::npos) {
        std::string name = url.substr(slash + 1);
        if (!CrossPromotionInfo::IsPlainFileName(name) || !CrossPromotionInfo::StaysInside(savePath, name)) {
            engine::Log::Warning("OrvDownloadManager refuses a task whose file name is not plain: " + url);
            return false;
        }
        target = savePath + "/" + name;
    }
    OrvDownloadConfig config(url, target);
    config.finshCallBack = std::move(handler);
    queue.push_back(std::move(config));
    return true;
}

void OrvDownloadManager::Update() {
    if (_download && _download->IsDone()) {
        _download.reset();  // the next one starts on the next frame
        return;
    }
    if (!queue.empty() && !_download) {
        // The entry is moved out before pop_front destroys it. It leaves the queue when it starts,
        // so a failed download is not tried again.
        _download = std::make_unique<OrvDownload>(std::move(queue.front()));
        queue.pop_front();
        _download->StartDownload();
    }
}

}  // namespace ostra
