#pragma once
// One background download of the queue (OrvDownloadManager): never fails outward; it logs,
// marks itself done and calls its callback with its url whether or not the file arrived.

#include "engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostra {

struct OrvDownloadConfig {
    std::string url;
    /// Full file path of the target.
    std::string savePath;
    /// Called with the url when the download ends; may be empty.
    std::function<void(const std::string&)> finshCallBack;

    OrvDownloadConfig(std::string url, std::string savePath)
        : url(std::move(url)), savePath(std::move(savePath)) {}
};

class OrvDownload {
public:
    explicit OrvDownload(OrvDownloadConfig config);
    /// A download still running is abandoned: its result is dropped unseen.
    ~OrvDownload();
    OrvDownload(const OrvDownload&) = delete;
    OrvDownload& operator=(const OrvDownload&) = delete;

    bool IsDone() const { return isDone; }
    /// 0 before the request exists and while it runs (the transfer reports no progress to the
    /// main thread), 1 once done.
    float Progress() const { return progress; }
    const std::optional<std::string>& Error() const { return error; }
    int64_t TotalSize() const { return totalSize; }
    int64_t LoadedSize() const { return loadedSize; }
    const std::string& SavePath() const { return savePath; }

    /// Starts the download; the work goes on in later frames.
    void StartDownload();

private:
    engine::Task<void> Run();

    bool isDone = false;
    float progress = 0.0f;
    std::optional<std::string> error;
    int64_t totalSize = 0;
    int64_t loadedSize = 0;
    std::string savePath;
    std::function<void(const std::string&)> finishHandler;
    std::string url;
    engine::Task<void> request;
};

}  // namespace ostra
