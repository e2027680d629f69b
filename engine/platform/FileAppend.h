#pragma once
// Appending lines to a log-like file (analytics records, say): each line goes out in one write
// to a file opened for appending, so lines are never interleaved or half-replaced. The file is
// readable by its owner only. Whole-file saves use FileSystem::WriteAllText instead.

#include <string>
#include <string_view>

namespace engine::FileAppend {

/// Appends `line` and a line break to `path`, creating the file and its folders when missing.
/// A line containing a line break is refused. False when anything failed.
bool AppendLine(const std::string& path, std::string_view line);

}  // namespace engine::FileAppend
