#pragma once
// A fresh world with its own data folder and the shipped settings, plus helpers to run frames
// until a task ends.

#include "support/EngineFixture.h"

#include "engine/async/Task.h"
#include "engine/core/Config.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <chrono>
#include <string>
#include <thread>

class ServicesTest : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        dataDir = engine::FileSystem::Combine(dir.path(), "data");
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
    }
    void TearDown() override {
        engine::Config::Clear();
        engine::Application::ResetPersistentDataPath();
    }

    /// Runs frames until `task` ends or `seconds` of real time passed; true when it ended.
    template <class T>
    bool Await(const engine::Task<T>& task, double seconds = 10.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return task.IsCompleted();
    }
    /// The message of a faulted task, "" when it did not fault.
    template <class T>
    static std::string FaultOf(const engine::Task<T>& task) {
        if (!task.IsFaulted()) return {};
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& e) {
            return e.what();
        }
        return "?";
    }

    ostra_test::TempDir dir;
    std::string dataDir;
};
