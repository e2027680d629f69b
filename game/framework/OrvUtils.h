#pragma once
// Digests of files and texts.

#include <string>

namespace Orvane::Utils {

class OrvUtils {
public:
    /// MD5 of the file's bytes as 32 lower-case hex digits; "" when it cannot be read.
    static std::string GetMD5HashFromFile(const std::string& path);
    /// MD5 of the UTF-8 bytes of `content` as 32 lower-case hex digits; "" on failure.
    static std::string GetMD5Hash(const std::string& content);
};

}  // namespace Orvane::Utils
