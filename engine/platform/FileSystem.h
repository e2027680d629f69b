#pragma once
// Whole-file input and output, the only way game code touches files.

#include <string>
#include <vector>

namespace engine::FileSystem {

/// Reads the whole file into `out`; false (and `out` unchanged) when it cannot be read.
bool ReadAllText(const std::string& path, std::string& out);
/// Writes the whole file atomically: a temporary file beside it is written, flushed to disk and
/// renamed over the target, so a failure at any point leaves the previous contents intact.
/// Creates missing parent folders. False when anything failed (the old file is then untouched).
bool WriteAllText(const std::string& path, const std::string& text);
/// Removes the temporary files that writes of `path` killed half-way left beside it; answers
/// how many were removed.
int RemoveTemporaries(const std::string& path);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
/// Removes a file; true when it is gone afterwards.
bool Delete(const std::string& path);
/// Moves a file to `to`, replacing a file there in one step; false (nothing moved) on failure.
bool Rename(const std::string& from, const std::string& to);
bool CreateDirectories(const std::string& path);
/// Names (not paths) of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& path);
/// `a` joined with `b` by one '/'.
std::string Combine(const std::string& a, const std::string& b);

}  // namespace engine::FileSystem
