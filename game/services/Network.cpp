/*
 * Carries an encrypted JSON exchange with a web service. Send checks the key, enciphers the
 * message, wraps it in an envelope, posts it through PostJson and deciphers the answer. PostJson
 * does the plain transfer and is where the address is checked, so direct callers get that check as
 * well. Key and server address are shared by all sends of a client and must not change while one
 * is awaiting its answer, because the key is read again to decipher it.
 */
#include "game/services/Network.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Crypto.h"
#include "game/persist/SecurityUtil.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <stdexcept>

namespace ostra::Orvane {

namespace {

// The AES block size, which is the same for all three key lengths.
constexpr size_t kBlockBytes = 16;

// The host part of "scheme://host[:port]/...", lower-case; "" when there is none.
std::string HostOf(const std::string& url, size_t schemeLength) {
    size_t start = schemeLength;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return {};  // no credentials in service addresses
    std::string host;
    // An IPv6 literal contains colons itself, so it is cut at the closing bracket and not at a
    // colon: "[::1]:80" gives "[::1]", brackets included, which is the form IsAcceptedAddress
    // compares with.
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return {};
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    // Host names ignore case, so "LOCALHOST" must match the lower-case names. The cast to unsigned
    // char is needed because tolower is undefined for negative values.
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

}  // namespace

Network::Network(std::string key_, std::string serverUrl_, bool isDebug_)
    : key(std::move(key_)), serverUrl(std::move(serverUrl_)), isDebug(isDebug_) {
    while (!serverUrl.empty() && serverUrl.back() == '/') serverUrl.pop_back();
}

bool Network::IsAcceptedAddress(const std::string& url) {
    constexpr std::string_view https = "https://";
    constexpr std::string_view http = "http://";
    if (url.rfind(https, 0) == 0) return !HostOf(url, https.size()).empty();
    if (url.rfind(http, 0) == 0) {
        std::string host = HostOf(url, http.size());
        // The whole host is compared, so "localhost.example" does not pass as loopback.
        return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    }
    return false;
}

bool Network::IsUsableKey(const std::string& k) { return k.size() == 16 || k.size() == 24 || k.size() == 32; }

bool Network::DecryptAnswer(const std::string& body, const std::string& k, std::string& out,
                            std::string& error) {
    std::string cipher;
    if (!engine::Crypto::Base64Decode(body, cipher, error)) return false;
    // CBC output without whole blocks cannot be deciphered: 20 bytes leave a remainder of 4 and
    // are refused. The minimum is tested separately because empty cipher text would pass the
    // remainder test, 0 % 16 being 0.
    if (cipher.size() < kBlockBytes || cipher.size() % kBlockBytes != 0) {
        error = "cipher text of " + std::to_string(cipher.size()) + " bytes is not whole blocks";
        return false;
    }
    return engine::Crypto::AesCbcDecrypt(cipher, k, SecurityUtil::ivString(), out, error);
}

// Not a coroutine: the JSON is turned into text before the call returns, so `o` need not outlive
// it. The overload it calls takes its strings by value and keeps them across the wait.
engine::Task<std::string> Network::Send(std::string route, const nlohmann::ordered_json& o, int timeout) {
    return Send(std::move(route), o.dump(), timeout);
}

engine::Task<std::string> Network::Send(std::string route, std::string msg, int timeout) {
    std::string url = serverUrl + "/" + route;
    // Tested before anything is enciphered or posted, so an unusable key costs no request.
    if (!IsUsableKey(key)) {
        // The key itself stays out of the log; its length is enough to see the fault.
        engine::Log::Error(fmt::format("Network send {0} refused: a key of {1} characters selects no cipher",
                                       url, key.size()));
        throw std::runtime_error("Network key unusable");
    }
    engine::Log::Info(fmt::format("<color=blue>Network send {0} {1}</color>", url, msg));
    std::string content;
    std::string error;
    if (!SecurityUtil::TryEncrypt(msg, key, content, error)) {
        engine::Log::Error("Network send " + url + " cannot encipher: " + error);
        throw std::runtime_error("Network encipher Error");
    }
    nlohmann::ordered_json envelope;
    envelope["content"] = content;
    // `url` is passed as a copy because the log lines below still use it. A PostJson failure is
    // not caught here and ends this send with PostJson's own exception.
    std::string cryptedRes = co_await PostJson(url, envelope.dump(), timeout);
    engine::Log::Info(
        fmt::format("<color=blue>Network response cryptedRes {0} {1}</color>", url, cryptedRes));
    std::string res;
    // Text that is not a valid cipher answer, such as a plain error page sent with a success
    // status, ends here as a decrypt error and is not handed to the caller.
    if (!DecryptAnswer(cryptedRes, key, res, error)) {
        engine::Log::Error("Network response " + url + " cannot be deciphered: " + error);
        throw std::runtime_error("Network Decrypt Error");
    }
    engine::Log::Info(fmt::format("<color=blue>Network response {0} {1}</color>", url, res));
    co_return res;
}

engine::Task<std::string> Network::PostJson(std::string uri, std::string postData, int timeout) {
    if (!IsAcceptedAddress(uri)) {
        engine::Log::Error("PostJson Error: refused address (https only)");
        throw std::runtime_error("Network PostJson Error");
    }
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    // From here on `uri` is moved from, so the failure log below can give only the transport's
    // error.
    request.url = std::move(uri);
    request.headers = {{"Content-Type", "application/json;charset=utf-8"}};
    request.body = std::move(postData);
    request.timeoutSeconds = static_cast<float>(EffectiveTimeout(timeout));
    request.maxResponseBytes = kMaxAnswerBytes;
    engine::HttpResponse r = co_await engine::Http::Current().SendAsync(std::move(request));
    if (!r.Succeeded()) {
        engine::Log::Error("PostJson Error: " + r.error);
        throw std::runtime_error("Network PostJson Error");
    }
    co_return std::move(r.body);
}

}  // namespace ostra::Orvane
