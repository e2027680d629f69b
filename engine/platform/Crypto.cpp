/*
 * Wraps OpenSSL's AES-CBC, MD5 and random generator, and converts to and from Base64. Both AES
 * calls check key, vector and length first, then share one routine that relies on those checks.
 * Functions with an output string build the result locally and assign it only on success, so a
 * failed call leaves the caller's string as it was. Failed OpenSSL calls have their error queue
 * emptied, so an old error does not turn up in a later message.
 */
#include "engine/platform/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::Crypto {
namespace {

constexpr std::size_t kBlock = 16;

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// The key's length alone picks the AES variant. Null marks an unsupported length; CheckParameters
// turns it into an error, so Run never gets it.
const EVP_CIPHER* CipherForKey(std::size_t keySize) {
    switch (keySize) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

// Appends the oldest queued OpenSSL error, if there is one, and drops the rest.
std::string OpenSslError(const char* what) {
    std::string msg = what;
    unsigned long code = ERR_get_error();
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        msg += " (";
        msg += buf;
        msg += ")";
    }
    ERR_clear_error();
    return msg;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

bool CheckParameters(std::string_view key, std::string_view iv, std::size_t inputSize, std::string& error) {
    if (!CipherForKey(key.size())) {
        error = "AES key must be 16, 24 or 32 bytes, got " + std::to_string(key.size());
        return false;
    }
    if (iv.size() != kBlock) {
        error = "AES initialisation vector must be 16 bytes, got " + std::to_string(iv.size());
        return false;
    }
    // EVP lengths are int; keep a block of headroom for the padding.
    if (inputSize > static_cast<std::size_t>(INT_MAX) - kBlock) {
        error = "AES input too large";
        return false;
    }
    return true;
}

bool Run(bool encrypt, std::string_view input, std::string_view key, std::string_view iv, std::string& out,
         std::string& error) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        error = OpenSslError("cannot create cipher context");
        return false;
    }
    if (EVP_CipherInit_ex(ctx.get(), CipherForKey(key.size()), nullptr, Bytes(key), Bytes(iv),
                          encrypt ? 1 : 0) != 1) {
        error = OpenSslError("cannot initialise AES");
        return false;
    }
    // Padding adds 1 to 16 bytes when encrypting: 5 bytes become 16, and 16 become 32. One spare
    // block therefore covers both directions.
    std::vector<unsigned char> buf(input.size() + kBlock);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), buf.data(), &written, Bytes(input), static_cast<int>(input.size())) !=
        1) {
        error = OpenSslError(encrypt ? "AES encryption failed" : "AES decryption failed");
        return false;
    }
    int tail = 0;
    // The final call writes behind what the update produced. When decrypting it also checks and
    // strips the padding, so a wrong key usually shows up here rather than in the update.
    if (EVP_CipherFinal_ex(ctx.get(), buf.data() + written, &tail) != 1) {
        error = OpenSslError(encrypt ? "AES encryption failed" : "AES decryption failed: bad padding");
        return false;
    }
    out.assign(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(written + tail));
    return true;
}

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv, std::string& out,
                   std::string& error) {
    if (!CheckParameters(key, iv, plain.size(), error)) return false;
    return Run(true, plain, key, iv, out, error);
}

bool AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv, std::string& out,
                   std::string& error) {
    if (!CheckParameters(key, iv, cipher.size(), error)) return false;
    // Padding makes even an empty plain text encrypt to one full block, so valid cipher text is
    // never empty.
    if (cipher.empty() || cipher.size() % kBlock != 0) {
        error =
            "AES cipher text length " + std::to_string(cipher.size()) + " is not a positive multiple of 16";
        return false;
    }
    return Run(false, cipher, key, iv, out, error);
}

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Four characters per started group of three bytes, plus one for the terminator
    // EVP_EncodeBlock writes: 5 bytes need 8 + 1. The final resize drops the extra one.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    // EVP_EncodeBlock takes an int length; encode in slices that stay whole groups of three.
    constexpr std::size_t kSlice = 3u << 20;
    std::size_t pos = 0, at = 0;
    while (pos < bytes.size()) {
        std::size_t n = std::min(kSlice, bytes.size() - pos);
        int w = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[at]), Bytes(bytes) + pos,
                                static_cast<int>(n));
        // The returned length leaves out the terminator, so the next slice overwrites it.
        at += static_cast<std::size_t>(w);
        pos += n;
    }
    out.resize(at);
    return out;
}

// Strict decoding: missing padding, line breaks and spaces are all refused. Empty text decodes to
// an empty string.
bool Base64Decode(std::string_view text, std::string& out, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4";
        return false;
    }
    std::size_t pad = 0;
    // At most two closing '=' count as padding. Any other is reported by the loop below: "A==="
    // fails at offset 1.
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - pad; ++i) {
        if (Base64Value(static_cast<unsigned char>(text[i])) < 0) {
            error = "Base64 text has an invalid character at offset " + std::to_string(i);
            return false;
        }
    }
    if (pad > 0) {
        // The last data character may only carry bits that belong to whole bytes.
        int last = Base64Value(static_cast<unsigned char>(text[text.size() - pad - 1]));
        // With two '=' the last character gives 2 bits to the byte and leaves 4 spare; with one, 2
        // are spare. So "QQ==" passes (Q is 16), while "QR==" is refused (R is 17, lowest bit
        // set).
        int unusedMask = pad == 2 ? 0x0f : 0x03;
        if (last & unusedMask) {
            error = "Base64 text has non-zero padding bits";
            return false;
        }
    }
    std::string decoded;
    decoded.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size() - pad; ++i) {
        // Older bits may fall off the top of the accumulator, since no more than 12 are ever
        // pending. For "QUI=", 16 and 20 make 12 bits, giving byte 65 with 4 left; 8 then makes 10
        // bits, giving 66 with 2 left.
        acc = (acc << 6) | static_cast<uint32_t>(Base64Value(static_cast<unsigned char>(text[i])));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            decoded.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    out = std::move(decoded);
    return true;
}

// An empty result means failure, as a digest is always 32 lower-case digits, even for empty input.
std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

bool RandomBytes(std::size_t count, std::string& out) {
    // RAND_bytes takes an int length, so larger counts are refused. A count of zero succeeds with
    // an empty string without asking the generator.
    if (count > static_cast<std::size_t>(INT_MAX)) return false;
    std::string buf(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(buf.data()), static_cast<int>(count)) != 1) {
        ERR_clear_error();
        return false;
    }
    out = std::move(buf);
    return true;
}

}  // namespace engine::Crypto
