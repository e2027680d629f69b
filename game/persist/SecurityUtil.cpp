#include "game/persist/SecurityUtil.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"

namespace ostra {

std::string SecurityUtil::ivString() { return engine::Config::GetString(kIvSetting); }

namespace {
// A missing setting would otherwise surface as a puzzling "vector must be 16 bytes, got 0".
bool HaveIv(const std::string& iv, std::string& error) {
    if (!iv.empty()) return true;
    error = std::string("the cipher's initialisation vector is not configured (setting ") + SecurityUtil::kIvSetting + ")";
    return false;
}
}  // namespace

bool SecurityUtil::TryEncrypt(const std::string& content, const std::string& keyString, std::string& out,
                              std::string& error) {
    std::string iv = ivString(), cipher;
    if (!HaveIv(iv, error) || !engine::Crypto::AesCbcEncrypt(content, keyString, iv, cipher, error)) return false;
    out = engine::Crypto::Base64Encode(cipher);
    return true;
}

bool SecurityUtil::TryDecrypt(const std::string& crypted, const std::string& keyString, std::string& out,
                              std::string& error) {
    std::string iv = ivString(), cipher;
    if (!HaveIv(iv, error) || !engine::Crypto::Base64Decode(crypted, cipher, error)) return false;
    return engine::Crypto::AesCbcDecrypt(cipher, keyString, iv, out, error);
}

std::string SecurityUtil::Encrypt(const std::string& content, const std::string& keyString) {
    std::string out, error;
    if (!TryEncrypt(content, keyString, out, error)) {
        engine::Log::Error("SecurityUtil Encrypt Fail: " + error);
        return {};
    }
    return out;
}

std::string SecurityUtil::Decrypt(const std::string& crypted, const std::string& keyString) {
    std::string out, error;
    if (!TryDecrypt(crypted, keyString, out, error)) {
        engine::Log::Error("SecurityUtil Decrypt Fail: " + error);
        return {};
    }
    return out;
}

}  // namespace ostra
