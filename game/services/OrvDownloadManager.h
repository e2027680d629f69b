#pragma once
// A queue of downloads run one after another from the frame loop, on its own persistent scene
// object. A task whose file name (the URL's last path piece) is not a plain file name, or
// would land outside its folder, is refused. The current download is dropped only once done,
// so two never run at once.

#include "engine/core/Component.h"
#include "game/services/OrvDownload.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace ostra {

class OrvDownloadManager : public engine::Component {
    OSTRA_COMPONENT(OrvDownloadManager, engine::Component)
public:
    /// The manager of the scene, or a new persistent object "OrvDownloadManager" holding one.
    static OrvDownloadManager* Instance();

    /// Queues `url` into the folder `savePath`; false when refused.
    bool AddTask(const std::string& url, const std::string& savePath);
    bool AddTask(const std::string& url, const std::string& savePath,
                 std::function<void(const std::string&)> handler);
    /// True when the queue is empty and no download is current.
    bool IsAllFinish() const { return queue.empty() && !_download; }

    void Update() override;

private:
    std::deque<OrvDownloadConfig> queue;
    std::unique_ptr<OrvDownload> _download;
};

}  // namespace ostra
