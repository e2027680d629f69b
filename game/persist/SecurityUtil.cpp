/*
 * Enciphers and deciphers text in two formats. Encrypt and Decrypt wrap the Try forms, which use
 * the caller's key with the configured vector, and turn a failure into a log entry and an empty
 * string. SyncTSDecrypt takes a salt from the data itself and derives both key and vector from a
 * passphrase, so it does not depend on the configured vector.
 */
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
    error = std::string("the cipher's initialisation vector is not configured (setting ") +
            SecurityUtil::kIvSetting + ")";
    return false;
}
}  // namespace

bool SecurityUtil::TryEncrypt(const std::string& content, const std::string& keyString, std::string& out,
                              std::string& error) {
    std::string iv = ivString(), cipher;
    if (!HaveIv(iv, error) || !engine::Crypto::AesCbcEncrypt(content, keyString, iv, cipher, error))
        return false;
    out = engine::Crypto::Base64Encode(cipher);
    return true;
}

bool SecurityUtil::TryDecrypt(const std::string& crypted, const std::string& keyString, std::string& out,
                              std::string& error) {
    std::string iv = ivString(), cipher;
    // Undoes TryEncrypt in reverse order, Base64 first and then AES. `out` is meaningful only
    // after a true result.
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

// An empty plain text also comes back as "", so a caller that must tell it from a failure needs
// TryDecrypt.
std::string SecurityUtil::Decrypt(const std::string& crypted, const std::string& keyString) {
    std::string out, error;
    if (!TryDecrypt(crypted, keyString, out, error)) {
        engine::Log::Error("SecurityUtil Decrypt Fail: " + error);
        return {};
    }
    return out;
}

namespace {
// The 16 raw bytes of an MD5 digest.
std::string Md5Bytes(const std::string& data) {
    std::string hex = engine::Crypto::Md5Hex(data);
    std::string out;
    // Two hex digits make one byte: "d4" becomes 212. An empty digest text gives an empty result,
    // which DeriveKeyAndIV checks for.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}
}  // namespace

void SecurityUtil::DeriveKeyAndIV(const std::string& passphrase, const std::string& salt, std::string& key,
                                  std::string& iv) {
    std::string material, digest;
    // Each round hashes the previous digest, the passphrase and the salt, and adds 16 bytes, so
    // three rounds fill the 48. The first two digests form the key and the third the vector.
    // `digest` starts empty, so round one hashes passphrase and salt alone.
    while (material.size() < 48) {
        digest = Md5Bytes(digest + passphrase + salt);
        if (digest.size() != 16) break;  // no digest available: leave the output short
        material += digest;
    }
    key = material.substr(0, 32);
    // The size check matters because substr(32, 16) throws on a string shorter than 32 bytes.
    iv = material.size() >= 48 ? material.substr(32, 16) : std::string();
}

bool SecurityUtil::DecryptStringFromBytesAes(const std::string& cipherText, const std::string& key,
                                             const std::string& iv, std::string& out) {
    std::string error;
    // The cipher picks its variant by key length, so a 16-byte key would select AES-128. This
    // check holds it to AES-256 and also turns down a key left short by DeriveKeyAndIV.
    if (key.size() != 32) return false;
    return engine::Crypto::AesCbcDecrypt(cipherText, key, iv, out, error);
}

std::string SecurityUtil::SyncTSDecrypt(const std::string& encrypted, const std::string& passphrase) {
    std::string raw, error;
    // Header, salt and at least one whole block.
    if (!engine::Crypto::Base64Decode(encrypted, raw, error) || raw.size() < 32 ||
        (raw.size() - 16) % 16 != 0) {
        engine::Log::Error("SecurityUtil SyncTSDecrypt: not salted cipher text");
        return {};
    }
    std::string key, iv, out;
    // The salt is bytes 8 to 15 and the cipher text starts at byte 16. Raw data of 48 bytes thus
    // holds two blocks, while 40 bytes has already been turned down.
    DeriveKeyAndIV(passphrase, raw.substr(8, 8), key, iv);
    if (!DecryptStringFromBytesAes(raw.substr(16), key, iv, out)) {
        engine::Log::Error("SecurityUtil SyncTSDecrypt: does not decipher");
        return {};
    }
    return out;
}

std::string SecurityUtil::CalcMD5(const std::string& str) { return engine::Crypto::Md5Hex(str); }

}  // namespace ostra
