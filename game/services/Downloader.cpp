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

bool Downloader::WriteThroughPart(const std::string& path, const std::string& bytes) {
    const std::string part = path + ".part";
    if (engine::FileSystem::WriteAllText(part, bytes) && engine::FileSystem::Rename(part, path)) return true;
    engine::FileSystem::Delete(part);
    return false;
}

engine::Task<void> Downloader::Download(std::string uri, int timeout, std::string filePathName) {
    std::string bytes = co_await Get(uri, timeout);
    auto slash = filePathName.rfind('/');
    if (slash != std::string::npos && slash > 0) engine::FileSystem::CreateDirectories(filePathName.substr(0, slash));
    if (!WriteThroughPart(filePathName, bytes)) {
        engine::Log::Error("Network Get " + uri + " Error: cannot write " + filePathName);
        throw std::runtime_error("Download write Error");
    }
}

}  // namespace ostra
