/*
 * Fetches a resource over HTTP either into memory (Get) or into a file (Download). Both refuse an
 * unaccepted address before a request exists, take their time-out rule from Network and apply the
 * same size cap. A failure is logged with its cause and then thrown with a short fixed text, so
 * the details are found in the log and not in the exception.
 */
#include "game/services/Downloader.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/FileSystem.h"
#include "game/services/Network.h"

#include <stdexcept>

namespace ostra {

engine::Task<std::string> Downloader::Get(std::string uri, int timeout) {
    if (!Orvane::Network::IsAcceptedAddress(uri)) {
        engine::Log::Error("Network Get " + uri + " Error: refused address (https only)");
        throw std::runtime_error("Network Get Error");
    }
    engine::HttpRequest request;
    // Copied, not moved: the failure log below still names the address after the request has been
    // moved into the transfer.
    request.url = uri;
    request.timeoutSeconds = static_cast<float>(Orvane::Network::EffectiveTimeout(timeout));
    request.maxResponseBytes = kMaxDownloadBytes;
    engine::HttpResponse r = co_await engine::Http::Current().SendAsync(std::move(request));
    if (!r.Succeeded()) {
        engine::Log::Error("Network Get " + uri + " Error: " + r.error);
        throw std::runtime_error("Network Get Error");
    }
    co_return std::move(r.body);
}

engine::Task<void> Downloader::Download(std::string uri, int timeout, std::string filePathName,
                                        std::shared_ptr<engine::HttpProgress> progress) {
    if (!Orvane::Network::IsAcceptedAddress(uri)) {
        engine::Log::Error("Network Get " + uri + " Error: refused address (https only)");
        throw std::runtime_error("Network Get Error");
    }
    auto slash = filePathName.rfind('/');
    // A folder is created only when the path names one: "/data/img/a.png" gives "/data/img", while
    // "a.png" has no slash and "/a.png" has it at 0, which would leave an empty folder name.
    if (slash != std::string::npos && slash > 0)
        engine::FileSystem::CreateDirectories(filePathName.substr(0, slash));
    // The part file sits in the target's own folder, so the final rename does not have to cross
    // file systems.
    const std::string part = filePathName + ".part";
    engine::HttpRequest request;
    request.url = uri;
    request.timeoutSeconds = static_cast<float>(Orvane::Network::EffectiveTimeout(timeout));
    request.maxResponseBytes = kMaxDownloadBytes;
    request.saveToFile = part;
    request.progress = std::move(progress);
    engine::HttpResponse r = co_await engine::Http::Current().SendAsync(std::move(request));
    if (!r.Succeeded()) {
        engine::FileSystem::Delete(part);  // the transfer removes it; a cancelled one may not have
        engine::Log::Error("Network Get " + uri + " Error: " + r.error);
        throw std::runtime_error("Network Get Error");
    }
    // The target name appears only here, after the whole transfer succeeded. A failed rename
    // throws a different text from a failed transfer, so a caller can tell the two apart.
    if (!engine::FileSystem::Rename(part, filePathName)) {
        engine::FileSystem::Delete(part);
        engine::Log::Error("Network Get " + uri + " Error: cannot write " + filePathName);
        throw std::runtime_error("Download write Error");
    }
}

}  // namespace ostra
