#pragma once
// The text cipher of record files and service envelopes: AES-CBC with PKCS#7 over the UTF-8
// bytes, armoured as Base64. The key's length picks AES-128/192/256; the initialisation vector
// is one build setting shared by every caller.

#include <string>

namespace ostra {

class SecurityUtil {
public:
    /// Settings key of the initialisation vector (16 ASCII characters).
    static constexpr const char* kIvSetting = "storage.iv";

    /// The initialisation vector text from the build settings; "" when it is not configured.
    static std::string ivString();

    /// Base64 of the cipher text of `content`; "" (after logging why) on failure.
    static std::string Encrypt(const std::string& content, const std::string& keyString);
    /// The plain text of `crypted`; "" (after logging why) when it cannot be deciphered.
    static std::string Decrypt(const std::string& crypted, const std::string& keyString);

    /// As Encrypt/Decrypt, but report failure as false with a message instead of logging.
    static bool TryEncrypt(const std::string& content, const std::string& keyString, std::string& out,
                           std::string& error);
    static bool TryDecrypt(const std::string& crypted, const std::string& keyString, std::string& out,
                           std::string& error);

    /// Deciphers the salted passphrase format of the OpenSSL command line: Base64 of
    /// "Salted__", an 8-byte salt and AES-256-CBC cipher text under a key and IV derived from
    /// the passphrase. "" (after logging why) when it cannot be deciphered.
    static std::string SyncTSDecrypt(const std::string& encrypted, const std::string& passphrase);
    /// OpenSSL's EVP_BytesToKey with MD5 and one iteration: a 32-byte key and a 16-byte IV.
    static void DeriveKeyAndIV(const std::string& passphrase, const std::string& salt, std::string& key,
                               std::string& iv);
    /// AES-256-CBC with PKCS#7; false when it does not decipher.
    static bool DecryptStringFromBytesAes(const std::string& cipherText, const std::string& key,
                                          const std::string& iv, std::string& out);
    /// MD5 of the text's bytes as 32 lower-case hex digits.
    static std::string CalcMD5(const std::string& str);
};

}  // namespace ostra
