#pragma once
// A fresh world per test with its own empty data folder, the shipped settings, and the device's
// clocks pinned (wall clock and uptime) so that tests can move them.

#include "support/EngineFixture.h"

#include "engine/core/Config.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceTime.h"
#include "engine/platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <string>

class FrameworkTest : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        dataDir = engine::FileSystem::Combine(dir.path(), "data");
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        SetDeviceClock(kStart, 1000);
    }
    void TearDown() override {
        engine::DeviceTime::SetUtcMillisecondsOverride(std::nullopt);
        engine::DeviceTime::SetUptimeOverride(std::nullopt);
        engine::Config::Clear();
        engine::Application::ResetPersistentDataPath();
    }

    /// Pins the device clock (UTC seconds since 1970) and the uptime (seconds).
    void SetDeviceClock(int64_t utcSeconds, int64_t uptime) {
        deviceUtc = utcSeconds;
        deviceUptime = uptime;
        engine::DeviceTime::SetUtcMillisecondsOverride(utcSeconds * 1000);
        engine::DeviceTime::SetUptimeOverride(uptime);
    }
    /// Real time passes: the device clock and the uptime both move.
    void Pass(int64_t seconds) { SetDeviceClock(deviceUtc + seconds, deviceUptime + seconds); }

    std::string RecordPath(const std::string& name) const { return dataDir + "/" + name + ".dat"; }

    /// 2024-01-01 00:00:00 UTC.
    static constexpr int64_t kStart = 1'704'067'200;
    ostra_test::TempDir dir;
    std::string dataDir;
    int64_t deviceUtc = 0;
    int64_t deviceUptime = 0;
};
