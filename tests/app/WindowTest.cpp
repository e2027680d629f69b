// The window backend in a real X server: the game runs in a window on a virtual display (Xvfb),
// the bot plays the first seconds of stage 1 in fixed frames, and the window's last frame must
// match what the software renderer draws of the same run headless, within the golden-image
// tolerance. Skipped, saying why, where Xvfb is not installed (scripts/setup installs it).

#include "OstraRun.h"
#include "support/EngineFixture.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ostra_test::RunOstra;

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// A virtual X server on a display number it picks itself among the free ones (-displayfd), so
// runs beside other tests or other X servers never collide. Stopped when the object goes.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& xvfb) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1000x1500x24",
                    "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1) break;
            if (c == '\n') {
                display_ = ":" + number;
                break;
            }
            number += c;
        }
        ::close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":N", or empty when the server did not come up.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(WindowBackend, AWindowOnAVirtualDisplayShowsWhatTheSoftwareRendererDraws) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it): the window backend "
                        "is not tested here";
    ostra_test::TempDir dir;
    VirtualDisplay x(xvfb);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";

    const std::vector<std::string> run = {"--autoplay", "--stage", "1", "--seconds", "6", "--seed", "3"};
    auto args = [&](const std::string& name, bool headless) {
        std::vector<std::string> a = run;
        if (headless)
            a.push_back("--headless");
        else
            a.push_back("--fixed-step");
        for (const std::string& s : {std::string("--data-dir"), dir.path() + "/" + name + "-data",
                                     std::string("--screenshot"), dir.path() + "/" + name + ".png"})
            a.push_back(s);
        return a;
    };
    // The X and GL client libraries keep allocations to the end of the process, which the leak
    // checker of the sanitised build would report as the program's own.
    auto window = RunOstra(args("window", false), dir.path(),
                           {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                            "SDL_RENDER_VSYNC=0", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(window.err.find("running headless"), std::string::npos) << "no window was opened:\n"
                                                                      << window.err;
    auto headless = RunOstra(args("software", true), dir.path());
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(window.out, headless.out) << "the window run played another battle";

    ostra_test::GoldenPixels shown, drawn;
    ASSERT_TRUE(ostra_test::ReadPng(dir.path() + "/window.png", shown));
    ASSERT_TRUE(ostra_test::ReadPng(dir.path() + "/software.png", drawn));
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    // The window samples smooth textures linearly where a sprite falls between pixels; the
    // software renderer takes the nearest texel. So a window pixel matches when each of its
    // channels lies within the golden tolerance of the range the software frame spans at that
    // pixel and its neighbours, which is where a blend of those texels lands. A sprite missing,
    // moved or tinted still fails. Rotated and scaled sprites (a sword's arc, the HUD's coin) are
    // sampled at slightly other places by the GPU, which leaves a few hundred edge pixels outside
    // that range: the battle screen's golden budget covers them.
    const ostra_test::GoldenOptions tolerance{.tolerance = 10, .maxDifferentPixels = 400};
    const int w = shown.width, h = shown.height;
    auto inRange = [&](int x, int y) {
        const uint32_t p = shown.argb[static_cast<size_t>(y * w + x)];
        for (int shift = 0; shift < 32; shift += 8) {
            const int v = static_cast<int>((p >> shift) & 0xff);
            int lo = 255, hi = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const int c =
                        static_cast<int>((drawn.argb[static_cast<size_t>(ny * w + nx)] >> shift) & 0xff);
                    lo = std::min(lo, c);
                    hi = std::max(hi, c);
                }
            if (v < lo - tolerance.tolerance || v > hi + tolerance.tolerance) return false;
        }
        return true;
    };
    int differing = 0;
    size_t first = 0;
    std::vector<bool> off(shown.argb.size(), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (inRange(x, y)) continue;
            const size_t i = static_cast<size_t>(y * w + x);
            off[i] = true;
            if (differing++ == 0) first = i;
        }
    if (differing > tolerance.maxDifferentPixels) {
        // Both frames and the differing pixels (red over a dimmed copy), for a look.
        ostra_test::GoldenPixels map = drawn;
        for (size_t i = 0; i < map.argb.size(); ++i)
            map.argb[i] = off[i] ? 0xffff0000u : 0xff000000u | ((drawn.argb[i] >> 2) & 0x3f3f3fu);
        ostra_test::WritePng("golden-actual/window-shown.png", shown);
        ostra_test::WritePng("golden-actual/window-drawn.png", drawn);
        ostra_test::WritePng("golden-actual/window-diff.png", map);
    }
    EXPECT_LE(differing, tolerance.maxDifferentPixels)
        << differing << " pixels differ; the first at (" << first % static_cast<size_t>(shown.width) << ", "
        << first / static_cast<size_t>(shown.width)
        << "); frames and their difference in golden-actual/window-*.png";
}

}  // namespace
