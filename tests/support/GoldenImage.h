#pragma once
// Compares a software-rendered frame with a committed PNG under tests/golden/.
//
// A pixel differs when any channel (alpha included) is off by more than `tolerance`; the match
// fails when more than `maxDifferentPixels` differ or the sizes disagree. With the environment
// OSTRA_UPDATE_GOLDEN=1 the PNG is (re)written instead and the match passes. On a failure the
// actual frame and a difference map (differing pixels red over a dimmed copy) are written to
// golden-actual/ in the working directory, and the message says where.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SoftwareRenderer;
}

namespace ostra_test {

struct GoldenOptions {
    int tolerance = 8;
    int maxDifferentPixels = 0;
};

/// Pixels of an image, 0xAARRGGBB, rows from the top.
struct GoldenPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

/// The committed file for `name` (tests/golden/NAME.png in the source tree).
std::string GoldenPath(const std::string& name);
/// Reads a PNG; false when it cannot be read.
bool ReadPng(const std::string& path, GoldenPixels& out);
/// Writes a PNG (folders made); false when it cannot be written.
bool WritePng(const std::string& path, const GoldenPixels& pixels);

/// Matches the renderer's last frame against the golden image `name`.
::testing::AssertionResult MatchesGolden(const engine::SoftwareRenderer& renderer, const std::string& name,
                                         GoldenOptions options = {});
/// Matches raw pixels against the golden image `name`.
::testing::AssertionResult MatchesGolden(const GoldenPixels& actual, const std::string& name,
                                         GoldenOptions options = {});

}  // namespace ostra_test
