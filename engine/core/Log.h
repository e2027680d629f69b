#pragma once
// The engine logger: three levels over spdlog. Tests read what was logged through LogCapture.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
/// Lowest level written to the console (captures see everything).
void SetConsoleLevel(LogLevel level);
/// Turns console output off and on again (tools that read every line through captures).
void SetConsoleEnabled(bool enabled);
}  // namespace Log

struct LogEntry {
    LogLevel level;
    std::string message;
};

/// Records every line logged while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    /// Entries at exactly this level.
    std::vector<std::string> Lines(LogLevel level) const;
    /// How many entries at this level contain `needle`.
    int Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear() { entries_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
};

}  // namespace engine
