/*
 * Checks deciphering, key derivation and the MD5 digest against fixed reference values, so that
 * the code stays compatible with OpenSSL's salted format. Bad input must give an empty string and
 * a logged error, not an exception.
 */
#include "game/persist/SecurityUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using ostra::SecurityUtil;

// Made with the OpenSSL command line: enc -aes-256-cbc -md md5 -pass pass:s3cret -base64.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: as a negative char, 0x80 and above would give a negative index.
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

constexpr const char* kSalted = "U2FsdGVkX1+XIIb9mfGTTMNYwRdZjF1G35wA6hlZvTZnKfRzaD6czd1IJ9mRkYtI";

TEST(SaltedCipher, DeciphersTheCommandLinesSaltedFormat) {
    EXPECT_EQ(SecurityUtil::SyncTSDecrypt(kSalted, "s3cret"), "hello from the service");
    engine::LogCapture log;
    EXPECT_EQ(SecurityUtil::SyncTSDecrypt(kSalted, "wrong"), "");
    for (const char* bad : {"", "U2FsdGVkX1+XIIb9mfGTTA==", "not base64", "U2FsdGVkX1+XIIb9mfGTTMNYwRdZ"})
        EXPECT_EQ(SecurityUtil::SyncTSDecrypt(bad, "s3cret"), "") << bad;
    // One error for the wrong passphrase and one for each of the four malformed texts.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SyncTSDecrypt"), 5);
}

TEST(SaltedCipher, KeyAndIvDerivationAndTheDigest) {
    std::string key, iv;
    SecurityUtil::DeriveKeyAndIV("s3cret", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), key, iv);
    // From the command line's -P with the same passphrase and salt.
    EXPECT_EQ(Hex(key), "04d7471ba4a9314395a3fe2d5788e5b5cb8ba23a1dfd5f1d1dd4d950c54e7194");
    // 32 hex digits are the 16 bytes of an AES block; the key above has 32 bytes.
    EXPECT_EQ(Hex(iv), "64c7afcb92ec7433f3474abdb0f1c103");
    EXPECT_EQ(SecurityUtil::CalcMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
