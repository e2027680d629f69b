#pragma once
// Ciphers, digests and random bytes for record files and service envelopes. Game code reaches
// OpenSSL only through here. Byte strings travel as std::string (any byte value allowed).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Crypto {

/// AES in CBC mode with PKCS#7 padding. The key size picks the variant: 16, 24 or 32 bytes give
/// AES-128, -192 or -256; the vector must be 16 bytes. False (with `error` set and `out`
/// unchanged) for a bad key or vector size.
bool AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv, std::string& out,
                   std::string& error);
/// The inverse of AesCbcEncrypt. A length that is not a whole number of blocks, a wrong key or
/// vector size, or broken padding is reported as false; no partial plaintext is ever returned.
bool AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv, std::string& out,
                   std::string& error);

/// Base64 with the standard alphabet and "=" padding, on one line.
std::string Base64Encode(std::string_view bytes);
/// Strict Base64 decoding: only the standard alphabet, a length that is a multiple of four, at
/// most two "=" and only at the end, zero bits in the unused tail. Anything else is refused.
bool Base64Decode(std::string_view text, std::string& out, std::string& error);

/// MD5 of `bytes` as 32 lower-case hex digits; empty if the digest is unavailable.
std::string Md5Hex(std::string_view bytes);

/// `count` bytes from the system's cryptographic generator; false when it cannot deliver.
bool RandomBytes(std::size_t count, std::string& out);

}  // namespace engine::Crypto
