/*
 * Reads and writes PNG files as 32-bit pixel arrays and judges a rendered frame against a stored
 * one. The renderer overload only copies size and pixels into a GoldenPixels and hands over to the
 * pixel overload, which does the work. That one first checks for update mode, then loads the
 * stored image, compares sizes and finally pixels. Each step returns early on failure, after
 * writing the actual frame for inspection.
 */
#include "support/GoldenImage.h"

#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ostra_test {
namespace fs = std::filesystem;

std::string GoldenPath(const std::string& name) {
    return std::string(OSTRA_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

bool ReadPng(const std::string& path, GoldenPixels& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // Converting first means palette, grey or RGB files all arrive as 32-bit 0xAARRGGBB values,
    // the layout the comparison's shifts expect.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.argb.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    // Rows are copied one at a time because the surface's pitch may include padding beyond width *
    // 4 bytes, while the output array is tightly packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.argb[static_cast<size_t>(y) * static_cast<size_t>(s->w)],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

bool WritePng(const std::string& path, const GoldenPixels& p) {
    std::error_code ec;
    // The error code keeps this from throwing; if the folder could not be made, saving below fails
    // and the caller gets false.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The surface borrows the caller's pixels and is only read from, so the const_cast modifies
    // nothing, and freeing the surface leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.argb.data()), p.width,
                                                        p.height, 32, p.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

::testing::AssertionResult MatchesGolden(const engine::SoftwareRenderer& renderer, const std::string& name,
                                         GoldenOptions options) {
    GoldenPixels p;
    p.width = renderer.width();
    p.height = renderer.height();
    p.argb = renderer.ReadPixels();
    return MatchesGolden(p, name, options);
}

::testing::AssertionResult MatchesGolden(const GoldenPixels& actual, const std::string& name,
                                         GoldenOptions options) {
    const std::string golden = GoldenPath(name);
    const char* update = std::getenv("OSTRA_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the file; unset, empty or "true" still compares.
    if (update && std::strcmp(update, "1") == 0) {
        if (!WritePng(golden, actual)) return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    GoldenPixels expected;
    const std::string actualPath = (fs::current_path() / "golden-actual" / (name + ".png")).string();
    if (!ReadPng(golden, expected)) {
        WritePng(actualPath, actual);
        return ::testing::AssertionFailure()
               << "no golden image " << golden
               << " (run with OSTRA_UPDATE_GOLDEN=1 to make it); actual frame written to " << actualPath;
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        WritePng(actualPath, actual);
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << " differs from the golden "
               << expected.width << "x" << expected.height << "; actual frame written to " << actualPath;
    }
    int differing = 0, worst = 0;
    // Copied for its dimensions; the loop overwrites each pixel.
    GoldenPixels diff = actual;
    for (size_t i = 0; i < actual.argb.size(); ++i) {
        uint32_t a = actual.argb[i], e = expected.argb[i];
        int d = 0;
        // Takes the largest difference over the four channels, not their sum. The casts to int
        // matter, since unsigned subtraction would wrap when the actual value is smaller. With
        // tolerance 8, 100 against 108 passes and 100 against 109 counts as differing.
        for (int shift = 0; shift < 32; shift += 8)
            d = std::max(
                d, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((e >> shift) & 0xff)));
        worst = std::max(worst, d);
        if (d > options.tolerance) {
            ++differing;
            diff.argb[i] = 0xffff0000u;
        } else {
            // Dividing the sum by 9 gives a third of the average, at most 765 / 9 = 85, so
            // matching areas stay dark and the red stands out.
            uint32_t g = (((a >> 16) & 0xff) + ((a >> 8) & 0xff) + (a & 0xff)) / 9;  // dimmed grey
            diff.argb[i] = 0xff000000u | g << 16 | g << 8 | g;
        }
    }
    if (differing > options.maxDifferentPixels) {
        WritePng(actualPath, actual);
        const std::string diffPath = (fs::current_path() / "golden-actual" / (name + ".diff.png")).string();
        WritePng(diffPath, diff);
        return ::testing::AssertionFailure()
               << differing << " pixels differ from " << golden << " by more than " << options.tolerance
               << " (allowed " << options.maxDifferentPixels << ", worst " << worst << "); actual frame "
               << actualPath << ", difference map " << diffPath;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace ostra_test
