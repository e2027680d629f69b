#pragma once
// A fresh world per test: its own engine with a manual clock, the null renderer and audio.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace ostra_test {

class EngineFixture : public ::testing::Test {
protected:
    engine::Engine engine;
    static constexpr float kFrame = 1.0f / 60.0f;
    void Frame(float dt = kFrame) { engine.RunFrame(dt); }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
    /// Runs frames, with real time passing for work on worker threads, until `done` holds;
    /// false when `seconds` of real time went by first.
    template <class Pred>
    bool RunUntil(Pred done, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return true;
    }
};

/// A temporary folder removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    /// Writes `text` to `relative` below the folder (parents created); returns the full path.
    std::string Write(const std::string& relative, const std::string& text) const;

private:
    std::string path_;
};

/// Points the assets root at a folder for the test's life, dropping cached assets both ways.
class ScopedAssetsRoot {
public:
    explicit ScopedAssetsRoot(const std::string& root);
    ~ScopedAssetsRoot();

private:
    std::string previous_;
};

}  // namespace ostra_test
