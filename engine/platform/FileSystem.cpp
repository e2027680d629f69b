/*
 * Reads, replaces and lists whole files, with POSIX calls where a write must reach the disk and
 * std::filesystem for the rest. Failures come back as return values, since the error_code
 * overloads are used. WriteAllText and RemoveTemporaries share one naming rule (target name, mark,
 * digits), so a change to it must be made in both. RemoveTemporaries cannot tell a leftover from a
 * write still going on, so it must not run beside a write of the same path.
 */
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace engine::FileSystem {
namespace fs = std::filesystem;

bool ReadAllText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on `ss`, not the bad bit on `in`, so it reads as an empty
    // string and true.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

namespace {
// A temporary file is the target's name, this mark and digits.
constexpr const char* kTemporaryMark = ".tmp";

bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked, so the rest goes out in the next round.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteAllText(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    static std::mt19937 names{std::random_device{}()};
    std::string tmp = path + kTemporaryMark + std::to_string(names() % 1000000);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data is flushed before the rename; otherwise a crash could leave the new name on a file
    // without its contents.
    bool ok = WriteFully(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // close stands first so that it runs even when the write failed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

int RemoveTemporaries(const std::string& path) {
    fs::path target(path);
    const std::string prefix = target.filename().string() + kTemporaryMark;
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int removed = 0;
    for (const std::string& name : ListDirectory(dir)) {
        // For "save.dat" the prefix is "save.dat.tmp": "save.dat.tmp4711" is removed, while
        // "save.dat.tmp" (no digits) and "save.dat.tmp4x" stay.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (::unlink((fs::path(dir) / name).c_str()) == 0) ++removed;
    }
    return removed;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories answers false for a folder that was already there, so the result is
    // judged by what exists now.
    return fs::is_directory(path, ec);
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Combine(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool as = a.back() == '/', bs = b.front() == '/';
    // "a/" and "/b" give "a/b": one of the two slashes is dropped.
    if (as && bs) return a + b.substr(1);
    if (as || bs) return a + b;
    return a + "/" + b;
}

}  // namespace engine::FileSystem
