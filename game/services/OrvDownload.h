#pragma once
// One background download of the queue (OrvDownloadManager): never fails outward; it logs,
// marks itself done and calls its callback with its url whether or not the file arrived.

#include "engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
struct HttpProgress;
}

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
    /// The share of the announced length that has arrived (0..1; 0 before the request starts
    /// or while no length is announced), 1 once done, whether or not the file arrived.
    float Progress() const;
    const std::optional<std::string>& Error() const { return error; }
    /// The announced length, 0 while none is known.
    int64_t TotalSize() const;
    /// Bytes that have arrived so far.
    int64_t LoadedSize() const;
    const std::string& SavePath() const { return savePath; }

    /// Starts the download; the work goes on in later frames.
    void StartDownload();

private:
    engine::Task<void> Run();

    bool isDone = false;
    // The request's live byte counts, written by the transfer's thread while it runs.
    std::shared_ptr<engine::HttpProgress> progress;
    std::optional<std::string> error;
    // The counts as they stood when the download ended (read once done).
    int64_t totalSize = 0;
    int64_t loadedSize = 0;
    std::string savePath;
    std::function<void(const std::string&)> finishHandler;
    std::string url;
    engine::Task<void> request;
};

}  // namespace ostra
