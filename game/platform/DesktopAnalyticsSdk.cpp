/*
 * Writes analytics records to a local file and holds the analytics object that the game currently
 * uses. The tracking and user calls all end in Append, which builds one JSON object and adds it to
 * the file as a line. Current() creates the desktop implementation on first use unless SetCurrent
 * has installed another one before.
 */
#include "game/platform/DesktopAnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileAppend.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace ostra {
namespace {

std::string UtcText(DateTime time) {
    DateTime utc = time.ToUniversalTime();
    char ms[8];
    // Padding to three digits keeps the fraction's value: 7 ms becomes ".007", not ".7".
    std::snprintf(ms, sizeof ms, ".%03d", utc.Millisecond());
    std::string text = utc.ToString();
    // Index 10 follows the ten characters of a date such as 2024-01-01, so this swaps the
    // separator between date and time for the "T".
    text[10] = 'T';
    return text + ms + "Z";
}

std::unique_ptr<IAnalyticsSdk>& Installed() {
    static std::unique_ptr<IAnalyticsSdk> sdk;
    return sdk;
}

}  // namespace

IAnalyticsSdk& IAnalyticsSdk::Current() {
    auto& sdk = Installed();
    if (!sdk) sdk = std::make_unique<DesktopAnalyticsSdk>();
    return *sdk;
}

// Replacing the object destroys the previous one, so references obtained from Current() must not
// be kept across this call. Passing null makes the next Current() create the desktop
// implementation again.
void IAnalyticsSdk::SetCurrent(std::unique_ptr<IAnalyticsSdk> sdk) { Installed() = std::move(sdk); }

std::string DesktopAnalyticsSdk::FilePath() {
    return engine::FileSystem::Combine(engine::Application::persistentDataPath(), "analytics.jsonl");
}

void DesktopAnalyticsSdk::Track(const std::string& eventName, const nlohmann::ordered_json& properties,
                                const std::string&) {
    Append("track", &eventName, DateTime::UtcNow(), properties);
}

void DesktopAnalyticsSdk::Track(const std::string& eventName, const nlohmann::ordered_json& properties,
                                DateTime time, const std::string&) {
    Append("track", &eventName, time, properties);
}

void DesktopAnalyticsSdk::UserSet(const nlohmann::ordered_json& properties, const std::string&) {
    Append("user_set", nullptr, DateTime::UtcNow(), properties);
}

void DesktopAnalyticsSdk::UserSetOnce(const nlohmann::ordered_json& properties, const std::string&) {
    Append("user_set_once", nullptr, DateTime::UtcNow(), properties);
}

void DesktopAnalyticsSdk::Append(const char* operation, const std::string* eventName, DateTime time,
                                 const nlohmann::ordered_json& properties) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["operation"] = operation;
    // User operations pass null, which leaves the member out altogether instead of writing an
    // empty name.
    if (eventName) line["event"] = *eventName;
    line["time"] = UtcText(time);
    // Anything but an object, null included, is written as {}, so readers find the same shape on
    // each line.
    line["properties"] = properties.is_object() ? properties : nlohmann::ordered_json::object();
    // Invalid UTF-8 in a property is replaced rather than refused, so a record is never lost.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!engine::FileAppend::AppendLine(FilePath(), text))
        engine::Log::Error("Analytics: could not append to " + FilePath());
}

}  // namespace ostra
