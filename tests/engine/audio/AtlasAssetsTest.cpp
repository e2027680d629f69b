// Every shipped atlas is checked with plain code (the JSON and the PNG header), independently of
// the renderer's loader: a frame outside its image or two frames sharing pixels is a broken
// pipeline, whoever reads the atlas.

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

using engine::FileSystem::Combine;

namespace {

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// Takes the size from the PNG header alone, without decoding a pixel. It returns false for a file
// that cannot be read, is too short, lacks the signature or has a zero side. In the last case
// `out` has already been written, so use it only after a true result.
bool ReadPngSize(const std::string& file, PngSize& out) {
    std::string bytes;
    // 33 bytes is the 8-byte signature plus a whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // checksum. With that many present, the fixed offsets below stay inside the string.
    if (!engine::FileSystem::ReadAllText(file, bytes) || bytes.size() < 33) return false;
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    // PNG numbers are big-endian, so the bytes are joined by hand whatever the host's order: 00 00
    // 02 00 gives 512. Reading them as unsigned char keeps a byte of 0x80 or more from being
    // sign-extended.
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    // IHDR data starts at 16, after the signature (8), chunk length (4) and type (4). Width comes
    // first and height follows at 20.
    out.width = be32(16);
    out.height = be32(20);
    return out.width > 0 && out.height > 0;
}

struct Rect {
    int x, y, w, h;
    bool Overlaps(const Rect& o) const {
        // Edges are half-open, so frames that only touch do not overlap: with x=0, w=10 beside
        // x=10, the test 10 < 0 + 10 is false.
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

}  // namespace

TEST(AtlasAssets, EveryAtlasParsesAndItsFramesLieInsideItsImage) {
    const std::string folder = Combine(engine::Application::assetsPath(), "Textures");
    int atlases = 0;
    std::set<std::string> atlasImages;
    for (const std::string& name : engine::FileSystem::ListDirectory(folder)) {
        const std::string suffix = ".atlas.json";
        // The length test comes first because the subtraction below would wrap on a shorter name.
        // It also skips a file called just ".atlas.json", which has no base name.
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        ++atlases;
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_TRUE(engine::FileSystem::ReadAllText(Combine(folder, name), text));
        // With exceptions off, broken JSON comes back as a discarded value, so the assertion can
        // report it under the atlas's name.
        const auto j = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not JSON";
        ASSERT_TRUE(j.contains("image") && j["image"].is_string());
        const std::string image = j["image"].get<std::string>();
        EXPECT_EQ(image, name.substr(0, name.size() - suffix.size()) + ".png");
        // Remembered for the second pass below, which skips images that belong to an atlas.
        atlasImages.insert(image);
        PngSize size;
        ASSERT_TRUE(ReadPngSize(Combine(folder, image), size)) << image;
        // A missing key reads as 0.0 and so fails like a zero scale would.
        ASSERT_TRUE(j.value("pixelsPerUnit", 0.0) > 0);
        ASSERT_TRUE(j["frames"].is_array());
        ASSERT_FALSE(j["frames"].empty());

        std::set<std::string> names;
        std::vector<Rect> rects;
        for (const auto& f : j["frames"]) {
            const std::string frame = f.value("name", "");
            SCOPED_TRACE(frame);
            EXPECT_FALSE(frame.empty());
            EXPECT_TRUE(names.insert(frame).second) << "duplicate frame name";
            // The defaults are values the checks below refuse: a missing position becomes -1 and a
            // missing size 0.
            Rect r{f.value("x", -1), f.value("y", -1), f.value("w", 0), f.value("h", 0)};
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_GT(r.w, 0);
            EXPECT_GT(r.h, 0);
            // A negative sum does not slip through the cast: -1 becomes 4294967295, which is
            // beyond the image width.
            EXPECT_LE(uint32_t(r.x + r.w), size.width);
            EXPECT_LE(uint32_t(r.y + r.h), size.height);
            // Each frame is compared with the earlier ones before it is added, so every pair is
            // checked once and no frame is tested against itself.
            for (const Rect& other : rects) EXPECT_FALSE(r.Overlaps(other)) << "frames share pixels";
            rects.push_back(r);
            // The pivot is optional; when given, it is two fractions from 0 to 1.
            if (f.contains("pivot")) {
                ASSERT_TRUE(f["pivot"].is_array() && f["pivot"].size() == 2);
                for (const auto& p : f["pivot"]) {
                    EXPECT_GE(p.get<double>(), 0.0);
                    EXPECT_LE(p.get<double>(), 1.0);
                }
            }
        }
    }
    // Without this, a wrong or empty folder would pass with nothing checked.
    EXPECT_GT(atlases, 0);
    // A loose PNG is a whole-image sprite; it must still be a readable PNG.
    for (const std::string& name : engine::FileSystem::ListDirectory(folder)) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0 || atlasImages.count(name))
            continue;
        PngSize size;
        EXPECT_TRUE(ReadPngSize(Combine(folder, name), size)) << name;
    }
}

// Through the engine's own loader: every frame arrives, has something drawn in it, and has
// clear pixels around it (filtering at a frame's edge must not pick up a neighbour).
TEST(AtlasAssets, EveryFrameLoadsWithInkInsideAndClearGuttersAround) {
    // Opened before the first load, so that errors logged while loading are counted at the end.
    engine::LogCapture log;
    int atlases = 0;
    for (const std::string& path : engine::Resources::AssetPathsIn("Textures")) {
        engine::Atlas* atlas = engine::Resources::Load<engine::Atlas>(path);
        // A path that does not load as an atlas is passed over here; the atlas count and the error
        // count after the loop catch a real failure.
        if (!atlas) continue;
        ++atlases;
        SCOPED_TRACE(path);
        const engine::Texture* tex = atlas->texture();
        ASSERT_NE(tex, nullptr);
        ASSERT_FALSE(atlas->sprites().empty());
        for (const engine::Sprite* sprite : atlas->sprites()) {
            SCOPED_TRACE(sprite->name());
            const engine::Rect& r = sprite->rect();
            // x1 and y1 lie one past the frame: x=4 with width 16 covers columns 4 to 19.
            const int x0 = int(r.x), y0 = int(r.y), x1 = int(r.x + r.width), y1 = int(r.y + r.height);
            int ink = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ink += tex->GetPixel(x, y).a > 0.5f;
            // More than a twentieth of the area must be mostly opaque. A 32x32 frame has 1024
            // pixels, and 1024 / 20 is 51, so it needs at least 52.
            EXPECT_GT(ink, (x1 - x0) * (y1 - y0) / 20) << "frame nearly empty";
            // A gutter pixel is clear, or (a tile laid edge to edge) repeats the frame's own edge
            // pixel next to it; anything else is a neighbour's ink.
            const auto foreign = [&](int gx, int gy) {
                const engine::Color g = tex->GetPixel(gx, gy);
                if (g.a <= 0) return false;
                // Clamping finds the nearest pixel inside the frame: with x0=4 and x1=20, column 3
                // maps to 4 and column 20 to 19. A corner is clamped on both axes.
                const engine::Color e = tex->GetPixel(std::clamp(gx, x0, x1 - 1), std::clamp(gy, y0, y1 - 1));
                return !(g.r == e.r && g.g == e.g && g.b == e.b && g.a == e.a);
            };
            int gutter = 0;
            // The rows above and below include the corners, so the side columns run only from y0
            // to y1 - 1 and no pixel is counted twice. A 16x16 frame has 2 * 18 + 2 * 16 = 68
            // gutter pixels.
            for (int x = x0 - 1; x <= x1; ++x) gutter += foreign(x, y0 - 1) + foreign(x, y1);
            for (int y = y0; y < y1; ++y) gutter += foreign(x0 - 1, y) + foreign(x1, y);
            EXPECT_EQ(gutter, 0) << "pixels touch the frame";
        }
    }
    EXPECT_GT(atlases, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
