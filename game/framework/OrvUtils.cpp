/*
 * Computes MD5 digests of a string or of a file read whole into memory; an unreadable file returns
 * before anything is hashed.
 */
#include "game/framework/OrvUtils.h"

#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"

namespace Orvane::Utils {

std::string OrvUtils::GetMD5HashFromFile(const std::string& path) {
    std::string bytes;
    if (!engine::FileSystem::ReadAllText(path, bytes)) return "";
    return engine::Crypto::Md5Hex(bytes);
}

std::string OrvUtils::GetMD5Hash(const std::string& content) { return engine::Crypto::Md5Hex(content); }

}  // namespace Orvane::Utils
