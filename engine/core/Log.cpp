/*
 * Sends each message first to the live LogCapture objects and then to one spdlog logger on stderr.
 * Captures register themselves in a shared list on construction and leave it on destruction, and
 * Write walks that list. The console level filters only the spdlog side.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// A function-local static exists from its first use, so a capture built during static
// initialization still finds the list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("ostra",
                                                  std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
    for (LogCapture* c : Captures()) c->entries_.push_back({level, std::string(message)});
    switch (level) {
        // The message goes in as an argument, not as the format, so braces in it are printed
        // literally.
        case LogLevel::Info: Console().info("{}", message); break;
        case LogLevel::Warning: Console().warn("{}", message); break;
        case LogLevel::Error: Console().error("{}", message); break;
    }
}
void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void SetConsoleLevel(LogLevel level) {
    Console().set_level(level == LogLevel::Info      ? spdlog::level::info
                        : level == LogLevel::Warning ? spdlog::level::warn
                                                     : spdlog::level::err);
}
// Turning output on sets the level to info, whatever SetConsoleLevel chose before.
void SetConsoleEnabled(bool enabled) {
    Console().set_level(enabled ? spdlog::level::info : spdlog::level::off);
}
}  // namespace Log

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removal searches by pointer, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

// An empty needle is found in every string, so the default argument counts all entries at the
// level.
int LogCapture::Count(LogLevel level, std::string_view needle) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(needle) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(needle) != std::string::npos; });
}

}  // namespace engine
