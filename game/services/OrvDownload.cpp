#include "game/services/OrvDownload.h"

#include "engine/core/Log.h"
#include "game/services/Downloader.h"

#include <exception>

namespace ostra {

OrvDownload::OrvDownload(OrvDownloadConfig config)
    : savePath(std::move(config.savePath)),
      finishHandler(std::move(config.finshCallBack)),
      url(std::move(config.url)) {}

OrvDownload::~OrvDownload() {
    if (request.valid() && !request.IsCompleted()) request.Cancel();
}

void OrvDownload::StartDownload() {
    if (request.valid()) return;
    request = Run();
}

engine::Task<void> OrvDownload::Run() {
    try {
        co_await Downloader::Download(url, 30, savePath);
    } catch (const std::exception&) {
        engine::Log::Error("OrvDownload StartDownload request.SendWebRequest error");
    }
    isDone = true;
    progress = 1.0f;
    if (finishHandler) {
        try {
            finishHandler(url);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("e.message===") + e.what());
        }
    }
}

}  // namespace ostra
