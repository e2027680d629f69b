#pragma once
// The client of the maker's web service: a route and a JSON message go out enciphered inside a
// one-member envelope ({"content": Base64 cipher text}) as an HTTPS POST; the answer is Base64
// cipher text of the answer JSON. The cipher is the record cipher (SecurityUtil) under the
// client's own key. Requests are awaited on the main thread; the client keeps no state between
// them, so several may be in flight.
//
// Failures (transport, status, answer too large, an answer that does not decipher, a key of a
// length the cipher does not take) fail the awaitable with std::runtime_error; the caller logs.

#include "engine/async/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace ostra::Orvane {

class Network {
public:
    /// Answers larger than this fail as an error rather than being held in memory.
    static constexpr int64_t kMaxAnswerBytes = 1024 * 1024;
    /// A time-out of 0 or less means this many seconds, never "no limit".
    static constexpr int kDefaultTimeoutSeconds = 30;

    std::string key;
    std::string serverUrl;
    bool isDebug = false;

    /// `serverUrl` loses any trailing "/". An address that is not https (plain http is taken
    /// for loopback hosts only, which tests use) leaves the client unusable: every send fails.
    Network(std::string key, std::string serverUrl, bool isDebug);

    std::string GetServerUrl() const { return serverUrl; }

    /// Serialises `o` as compact JSON and sends it as the next overload does.
    engine::Task<std::string> Send(std::string route, const nlohmann::ordered_json& o, int timeout = 30);
    /// The enciphered exchange: yields the deciphered answer text.
    engine::Task<std::string> Send(std::string route, std::string msg, int timeout);
    /// One POST of `postData` as JSON; yields the answer body.
    engine::Task<std::string> PostJson(std::string uri, std::string postData, int timeout);

    /// True for an https address with a host, or an http one whose host is loopback.
    static bool IsAcceptedAddress(const std::string& url);
    /// True when the key's length selects a cipher (16, 24 or 32 bytes: AES-128/192/256).
    static bool IsUsableKey(const std::string& key);
    /// The time-out a request gets, in seconds.
    static int EffectiveTimeout(int timeout) { return timeout > 0 ? timeout : kDefaultTimeoutSeconds; }
    /// Deciphers an answer body; false (with `error`) for text that is not Base64, cipher text
    /// shorter than one block or not a whole number of blocks, or a failing decipher.
    static bool DecryptAnswer(const std::string& body, const std::string& key, std::string& out,
                              std::string& error);
};

}  // namespace ostra::Orvane
