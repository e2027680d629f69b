/*
 * Adds one line to the end of a file, making its folders first; the line break is added here, so a
 * line with its own is refused before the disk is touched.
 */
#include "engine/platform/FileAppend.h"

#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine::FileAppend {

bool AppendLine(const std::string& path, std::string_view line) {
    if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos) return false;
    auto slash = path.find_last_of('/');
    // Neither "/a.log" (slash at 0) nor "a.log" (no slash) has a folder to make.
    if (slash != std::string::npos && slash > 0 && !FileSystem::CreateDirectories(path.substr(0, slash)))
        return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string record;
    record.reserve(line.size() + 1);
    record.append(line).push_back('\n');
    const char* p = record.data();
    size_t left = record.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace engine::FileAppend
