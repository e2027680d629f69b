/*
 * Runs one file download and keeps its outcome for polling. StartDownload launches Run, which
 * awaits Downloader, freezes the byte counts, sets isDone and then calls the handler. The size and
 * progress getters read the live shared counters until isDone and the frozen values afterwards.
 */
#include "game/services/OrvDownload.h"

#include "engine/core/Log.h"
#include "engine/platform/HttpWorker.h"
#include "game/services/Downloader.h"

#include <algorithm>
#include <exception>

namespace ostra {

OrvDownload::OrvDownload(OrvDownloadConfig config)
    : savePath(std::move(config.savePath)),
      finishHandler(std::move(config.finshCallBack)),
      url(std::move(config.url)) {
    progress = std::make_shared<engine::HttpProgress>();
}

OrvDownload::~OrvDownload() {
    if (request.valid() && !request.IsCompleted()) request.Cancel();
}

float OrvDownload::Progress() const { return isDone ? 1.0f : progress->Fraction(); }

int64_t OrvDownload::TotalSize() const {
    return isDone ? totalSize : std::max<int64_t>(0, progress->expected.load());
}

int64_t OrvDownload::LoadedSize() const { return isDone ? loadedSize : progress->received.load(); }

void OrvDownload::StartDownload() {
    // A second call does nothing: an object downloads once, even after a failure.
    if (request.valid()) return;
    request = Run();
}

engine::Task<void> OrvDownload::Run() {
    try {
        co_await Downloader::Download(url, 30, savePath, progress);
    } catch (const std::exception& e) {
        error = e.what();
        engine::Log::Error("OrvDownload StartDownload request.SendWebRequest error");
    }
    // The counts must be stored before isDone is set, because the getters switch to them at that
    // moment. A negative expected length is stored as 0.
    totalSize = std::max<int64_t>(0, progress->expected.load());
    loadedSize = progress->received.load();
    isDone = true;
    // Called after isDone, on success and failure alike, so a handler that asks sees a finished
    // download. Its exceptions are logged and go no further.
    if (finishHandler) {
        try {
            finishHandler(url);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("e.message===") + e.what());
        }
    }
}

}  // namespace ostra
