#pragma once
// Fetching files over HTTPS into the device's storage, awaited on the main thread. Bodies are
// capped (counted as they arrive, not taken from the announced length) and a file is written
// to "<target>.part" and renamed over the target only when complete, so a failure leaves
// neither a partial target nor a stray part file.

#include "engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
struct HttpProgress;
}

namespace ostra {

class Downloader {
public:
    /// Larger bodies fail the download.
    static constexpr int64_t kMaxDownloadBytes = 8 * 1024 * 1024;

    /// GETs `uri` (https; plain http to loopback only) and yields the body bytes; fails with
    /// std::runtime_error("Network Get Error") after logging why.
    static engine::Task<std::string> Get(std::string uri, int timeout);
    /// Streams the body to `filePathName` + ".part" (its folder is created) as it arrives and
    /// renames it over `filePathName` once complete; fails like Get. `progress`, when given,
    /// follows the transfer as it goes.
    static engine::Task<void> Download(std::string uri, int timeout, std::string filePathName,
                                       std::shared_ptr<engine::HttpProgress> progress = nullptr);
};

}  // namespace ostra
