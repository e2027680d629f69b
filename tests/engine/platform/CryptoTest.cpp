/*
 * Checks AES-CBC, Base64, MD5 and random bytes against published answers, by round trips and with
 * malformed input. FromHex and ToHex carry values between readable text and the raw byte strings
 * the functions work on. Calls that must fail get an output string already holding "untouched", so
 * the tests see that a refused input leaves the caller's data alone as well as returning false.
 */
#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace Crypto = engine::Crypto;

namespace {
// Each pair of digits becomes one byte, so "2b7e" gives 0x2b and 0x7e. The loop bound drops a lone
// last digit, and std::stoi throws when it can read no digit.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}
std::string ToHex(std::string_view bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned: where char is signed, 0xf5 would be negative and c >> 4
    // would index before the table.
    for (unsigned char c : bytes) {
        out.push_back(d[c >> 4]);
        out.push_back(d[c & 15]);
    }
    return out;
}
// Sixteen characters make one AES block, the length CBC needs for its initialisation vector.
const std::string kIv16 = "fedcba9876543210";
}  // namespace

// Published AES-CBC vectors (one block); PKCS#7 then adds one whole block of 0x10 bytes.
TEST(Crypto, AesCbcMatchesPublishedVectorsForEveryKeySize) {
    struct Case {
        const char* key;
        const char* firstBlock;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
    };
    const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::string cipher, back, err;
        ASSERT_TRUE(Crypto::AesCbcEncrypt(plain, FromHex(c.key), iv, cipher, err)) << err;
        ASSERT_EQ(cipher.size(), 32u);
        // The published vectors have no padding, so only the first 16 bytes can be compared; the
        // second block holds the encrypted padding, and the decryption below covers it.
        EXPECT_EQ(ToHex(cipher.substr(0, 16)), c.firstBlock);
        ASSERT_TRUE(Crypto::AesCbcDecrypt(cipher, FromHex(c.key), iv, back, err)) << err;
        EXPECT_EQ(back, plain);
    }
}

TEST(Crypto, AsciiKeysRoundTripAndPadToWholeBlocks) {
    const std::string key256 = "0123456789abcdefghijklmnopqrstuv";  // 32 characters: AES-256
    const std::string key128 = "0123456789abcdef";
    for (const std::string& key : {key128, key256}) {
        for (std::size_t len : {0u, 1u, 15u, 16u, 17u, 100u}) {
            std::string plain(len, 'x');
            // A leading zero byte would make the text look empty to code that treats it as a C
            // string.
            if (len > 0) plain[0] = '\0';  // binary-safe
            std::string cipher, back, err;
            ASSERT_TRUE(Crypto::AesCbcEncrypt(plain, key, kIv16, cipher, err)) << err;
            // Padding adds 1 to 16 bytes, never none: 15 bytes give 16, 16 give 32 and 100 give
            // 112.
            EXPECT_EQ(cipher.size(), (len / 16 + 1) * 16);
            ASSERT_TRUE(Crypto::AesCbcDecrypt(cipher, key, kIv16, back, err)) << err;
            EXPECT_EQ(back, plain);
        }
    }
    std::string a, b, err;
    ASSERT_TRUE(Crypto::AesCbcEncrypt("same text", key128, kIv16, a, err));
    ASSERT_TRUE(Crypto::AesCbcEncrypt("same text", key256, kIv16, b, err));
    // key256 starts with the 16 characters of key128, so a cipher that cut the longer key short
    // would give equal results here.
    EXPECT_NE(a, b);
}

TEST(Crypto, AesRejectsBadKeyAndVectorSizes) {
    std::string out = "untouched", err;
    for (std::size_t keyLen : {0u, 15u, 17u, 31u, 33u}) {
        EXPECT_FALSE(Crypto::AesCbcEncrypt("x", std::string(keyLen, 'k'), kIv16, out, err)) << keyLen;
        // The cipher text is one whole block, which leaves the key length as the only thing to
        // refuse.
        EXPECT_FALSE(Crypto::AesCbcDecrypt(std::string(16, 'c'), std::string(keyLen, 'k'), kIv16, out, err))
            << keyLen;
    }
    EXPECT_FALSE(Crypto::AesCbcEncrypt("x", std::string(16, 'k'), "short", out, err));
    EXPECT_NE(err.find("initialisation vector"), std::string::npos);
    EXPECT_EQ(out, "untouched");
}

TEST(Crypto, DecryptReportsBadLengthAndBadPaddingInsteadOfGarbage) {
    const std::string key = "0123456789abcdef";
    std::string out = "untouched", err;
    // Cipher text must be a whole number of blocks and at least one, since even empty text
    // encrypts to 16 bytes.
    for (std::size_t len : {0u, 1u, 15u, 17u, 31u}) {
        EXPECT_FALSE(Crypto::AesCbcDecrypt(std::string(len, 'c'), key, kIv16, out, err)) << len;
    }
    // Encrypting one block and keeping only the first cipher block makes that block decrypt to
    // the chosen bytes with nothing after them, so its last bytes are read as the padding.
    const std::string badTails[] = {
        std::string(15, 'a') + '\x00',         // padding length 0
        std::string(15, 'a') + '\x11',         // longer than a block
        std::string(14, 'a') + "\x01\x02",     // pad 2 but the byte before it is not 2
        std::string(13, 'a') + "\x03\x04\x03"  // pad 3 with a wrong byte inside
    };
    for (const auto& block : badTails) {
        std::string cipher;
        ASSERT_TRUE(Crypto::AesCbcEncrypt(block, key, kIv16, cipher, err));
        EXPECT_FALSE(Crypto::AesCbcDecrypt(cipher.substr(0, 16), key, kIv16, out, err)) << ToHex(block);
        // One block is a valid length, so the message must blame the padding and not the size.
        EXPECT_NE(err.find("padding"), std::string::npos) << err;
    }
    EXPECT_EQ(out, "untouched");
}

TEST(Crypto, Base64FollowsTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::Base64Encode(plain), encoded);
        // Starting from "x" shows that decoding the empty text clears the old content.
        std::string back = "x", err;
        ASSERT_TRUE(Crypto::Base64Decode(encoded, back, err)) << encoded << ": " << err;
        EXPECT_EQ(back, plain);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string back, err;
    std::string text = Crypto::Base64Encode(all);
    // 256 bytes encode to 344 characters, long enough for an encoder that wraps its lines to show
    // it.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_TRUE(Crypto::Base64Decode(text, back, err));
    EXPECT_EQ(back, all);
}

TEST(Crypto, Base64RejectsMalformedText) {
    // The unused bits must be zero so that one byte string has one encoding: "Zg==" and "Zh=="
    // differ only in the four bits that fall outside the single decoded byte.
    const char* bad[] = {
        "Zg=",   // not a multiple of four
        "Zm9",   // truncated
        "Zg=a",  // data after padding
        "Z===",  // too much padding
        "====",
        "Zm9vYg==Zm9v",  // padding in the middle
        "Zh==",          // non-zero unused bits
        "Zm9=",          // non-zero unused bits
        "Zm9v\n",        // line break
        "Zm 9",          // space
        "-_8=",          // URL-safe alphabet
        "Zm9\xc3\xa9",   // non-ASCII
    };
    for (const char* text : bad) {
        std::string out = "untouched", err;
        EXPECT_FALSE(Crypto::Base64Decode(text, out, err)) << text;
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(out, "untouched");
    }
}

TEST(Crypto, Md5HexAndRandomBytes) {
    EXPECT_EQ(Crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Crypto::Md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");

    std::string a, b;
    ASSERT_TRUE(Crypto::RandomBytes(32, a));
    ASSERT_TRUE(Crypto::RandomBytes(32, b));
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 bytes are practically impossible by chance, so equality would mean a
    // repeating generator.
    EXPECT_NE(a, b);
    // The string still holds 32 bytes from the first draw; asking for none must succeed and empty
    // it.
    ASSERT_TRUE(Crypto::RandomBytes(0, a));
    EXPECT_TRUE(a.empty());
}
