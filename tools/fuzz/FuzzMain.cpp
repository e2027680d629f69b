// ostra_fuzz: a seeded mutation fuzzer over the loaders that read files a player or an attacker
// can change (templates, scenes, data tables, record files, settings, atlases, animator
// controllers, resource paths). Each target starts from its corpus (small valid files taken from
// the shipped assets, plus every input that ever broke a loader, kept as a reproducer) and then
// feeds it mutated copies for a bounded time. A run fails on a crash or sanitizer report (the
// process dies; the input is written first), an exception escaping a loader, a refusal without an
// error line, or an input that takes more processor time than the slow limit.
//
//   ostra_fuzz [--target NAME|all] [--seconds S] [--runs N] [--seed N] [--corpus DIR]
//              [--crashes DIR] [--slow-ms MS] [--log]

#include "engine/animation/AnimatorController.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Atlas.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/base/DateTime.h"
#include "game/data/AwardTemplate.h"
#include "game/data/BulletTemplate.h"
#include "game/data/FallItemTemplate.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/data/MonsterTemplate.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/OstraStringTemplate.h"
#include "game/data/RoleLevelUpTemplate.h"
#include "game/data/RoleStarTemplate.h"
#include "game/data/RoleTemplate.h"
#include "game/framework/NTPLocalTime.h"
#include "game/framework/NTPLocalTimeData.h"
#include "game/framework/TAData.h"
#include "game/persist/OstraPlayerData.h"
#include "game/persist/RoleSlotData.h"
#include "game/persist/StorageHelp.h"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// A loader that asks for gigabytes is a fault too; the sanitizer stops the run past this.
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=2048:malloc_limit_mb=1024"; }
#endif
// An undefined-behaviour report ends in abort(), which the handler below turns into a kept input.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:abort_on_error=1"; }

namespace {

using Clock = std::chrono::steady_clock;

// What the loader under test made of one input.
enum class Outcome { Accepted, Refused };

struct Target {
    const char* name;
    // Runs one input; `seedName` is the corpus file it came from (the tables and records pick
    // their kind by it).
    std::function<Outcome(const std::string& input, const std::string& seedName)> run;
    // Whether every refusal must come with an error line (the file loaders' rule).
    bool refusalsLogged = true;
};

// ---- the input being run, reachable from the crash handlers ----
std::string gCurrent;
char gCrashPath[4096];
std::atomic<int64_t> gStartedNs{0};

void WriteCurrentInput() {
    int fd = ::open(gCrashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < gCurrent.size()) {
        ssize_t n = ::write(fd, gCurrent.data() + done, gCurrent.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    const char msg[] = "\nostra_fuzz: the input that stopped the run is in ";
    [[maybe_unused]] ssize_t a = ::write(2, msg, sizeof msg - 1);
    [[maybe_unused]] ssize_t b = ::write(2, gCrashPath, std::strlen(gCrashPath));
    [[maybe_unused]] ssize_t c = ::write(2, "\n", 1);
}

void OnFatalSignal(int sig) {
    WriteCurrentInput();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Processor time of this thread: the machine may be shared, and a loader's cost is what it
// computes, not how long it waited for a core.
double CpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// ---- targets ----
template <class Table>
std::unique_ptr<ostra::DataTable> MakeTable() {
    return std::make_unique<Table>();
}

std::unique_ptr<ostra::DataTable> TableNamed(const std::string& name) {
    static const std::vector<std::pair<std::string, std::unique_ptr<ostra::DataTable> (*)()>> kinds = {
        {"RoleTemplate", MakeTable<ostra::RoleTemplate>},
        {"RoleStarTemplate", MakeTable<ostra::RoleStarTemplate>},
        {"RoleLevelUpTemplate", MakeTable<ostra::RoleLevelUpTemplate>},
        {"BulletTemplate", MakeTable<ostra::BulletTemplate>},
        {"AwardTemplate", MakeTable<ostra::AwardTemplate>},
        {"OstraLevelTemplate", MakeTable<ostra::OstraLevelTemplate>},
        {"MonsterCreateNodeTemplate", MakeTable<ostra::MonsterCreateNodeTemplate>},
        {"MonsterTemplate", MakeTable<ostra::MonsterTemplate>},
        {"FallItemTemplate", MakeTable<ostra::FallItemTemplate>},
        {"OstraStringTemplate", MakeTable<ostra::OstraStringTemplate>},
    };
    for (const auto& [n, make] : kinds)
        if (n == name) return make();
    return nullptr;
}

std::unique_ptr<ostra::Storage> RecordNamed(const std::string& name) {
    if (name == "RoleSlotData") return std::make_unique<ostra::RoleSlotData>();
    if (name == "OstraPlayerData") return std::make_unique<ostra::OstraPlayerData>();
    if (name == "NTPLocalTimeData") return std::make_unique<ostra::NTPLocalTimeData>();
    if (name == "TAData") return std::make_unique<ostra::TAData>();
    return nullptr;
}

// The kind a corpus file is for: its name up to the first '.'.
std::string KindOf(const std::string& seedName) { return seedName.substr(0, seedName.find('.')); }

std::vector<Target> Targets() {
    std::vector<Target> t;
    t.push_back({"prefab", [](const std::string& in, const std::string&) {
                     return engine::Prefab::ParseTemplate(in, "fuzz.prefab.json") ? Outcome::Accepted
                                                                                  : Outcome::Refused;
                 }});
    t.push_back({"scene", [](const std::string& in, const std::string&) {
                     std::vector<std::unique_ptr<engine::GameObject>> roots;
                     return engine::Prefab::ParseScene(in, "fuzz.scene.json", roots) ? Outcome::Accepted
                                                                                     : Outcome::Refused;
                 }});
    t.push_back({"table", [](const std::string& in, const std::string& seed) {
                     auto table = TableNamed(KindOf(seed));
                     if (!table) {
                         std::fprintf(stderr, "ostra_fuzz: corpus file %s names no table\n", seed.c_str());
                         std::exit(2);
                     }
                     return table->LoadText(in, "fuzz/" + KindOf(seed) + ".json") ? Outcome::Accepted
                                                                                  : Outcome::Refused;
                 }});
    t.push_back(
        {"record", [](const std::string& in, const std::string& seed) {
             auto record = RecordNamed(KindOf(seed));
             if (!record) {
                 std::fprintf(stderr, "ostra_fuzz: corpus file %s names no record kind\n", seed.c_str());
                 std::exit(2);
             }
             std::string error;
             if (!ostra::StorageHelp::FromJsonText(in, *record, error)) {
                 // The loader turns this text into its one error line.
                 if (!error.empty()) engine::Log::Error("DataMng Load Fail: " + error);
                 return Outcome::Refused;
             }
             (void)ostra::StorageHelp::ToJsonText(*record);
             // A clock record that loaded must be usable by the clock without overflow.
             if (auto* clock = dynamic_cast<ostra::NTPLocalTimeData*>(record.get())) {
                 const int64_t now = 1'766'000'000, uptime = 86'400;
                 const int64_t offset = ostra::NTPLocalTime::calculateOffset(
                     clock->LastTimestamp, now, clock->LastUptime, uptime, clock->LastOffset);
                 (void)ostra::DateTime::UtcNow().AddSeconds(-static_cast<double>(static_cast<float>(offset)));
                 (void)ostra::NTPLocalTime::calculateOffset(clock->LastTimestamp, now, 0, uptime,
                                                            clock->LastOffset);
             }
             return Outcome::Accepted;
         }});
    t.push_back({"config", [](const std::string& in, const std::string&) {
                     engine::Config::Clear();
                     if (!engine::Config::LoadText(in, "fuzz/Config/fuzz.json")) return Outcome::Refused;
                     for (const std::string& key : engine::Config::Keys()) {
                         (void)engine::Config::GetInt(key);
                         (void)engine::Config::GetFloat(key);
                         (void)engine::Config::GetBool(key);
                     }
                     engine::PhysicsLayers layers;
                     layers.LoadFromSettings();
                     engine::Config::Clear();
                     return Outcome::Accepted;
                 }});
    t.push_back({"atlas", [](const std::string& in, const std::string&) {
                     auto image = std::make_unique<engine::Texture>(
                         448, 560, std::vector<uint32_t>(448 * 560, 0xffffffffu));
                     auto atlas = engine::Atlas::Parse(in, std::move(image), "fuzz.atlas.json");
                     if (!atlas) return Outcome::Refused;
                     (void)atlas->SpritesWithPrefix("Hero_");
                     return Outcome::Accepted;
                 }});
    t.push_back({"controller", [](const std::string& in, const std::string&) {
                     return engine::AnimatorController::Parse(in, "fuzz.controller.json") ? Outcome::Accepted
                                                                                          : Outcome::Refused;
                 }});
    t.push_back(
        {"path",
         [](const std::string& in, const std::string&) {
             // A resource path as a data file would give it; the answer must stay inside
             // the assets root, so a NUL or a ".." step finds nothing.
             bool outside = in.find('\0') != std::string::npos || (!in.empty() && in.front() == '/');
             for (size_t start = 0; start <= in.size();) {
                 size_t end = in.find('/', start);
                 if (in.substr(start, end == std::string::npos ? std::string::npos : end - start) == "..")
                     outside = true;
                 if (end == std::string::npos) break;
                 start = end + 1;
             }
             const bool exists = engine::Resources::Exists(in);
             const auto listed = engine::Resources::AssetPathsIn(in);
             engine::Object* loaded = in.rfind("Audio/", 0) == 0 ? nullptr : engine::Resources::Load(in);
             if (outside && (exists || !listed.empty() || loaded)) {
                 std::fprintf(stderr, "ostra_fuzz: a path outside the assets root found something\n");
                 WriteCurrentInput();
                 std::abort();
             }
             return loaded ? Outcome::Accepted : Outcome::Refused;
         },
         false});
    return t;
}

// ---- mutation ----
const char* const kTokens[] = {
    "1e400",
    "-1e400",
    "1e300",
    "-1e300",
    "4294967304",
    "4294967297",
    "2147483648",
    "-2147483649",
    "9223372036854775808",
    "18446744073709551616",
    "-9223372036854775809",
    "1e39",
    "3.4e38",
    "0.5",
    "-0",
    "1000000000000",
    "-1000000000000",
    "253402300800",
    "NaN",
    "null",
    "true",
    "false",
    "[]",
    "{}",
    "\"\"",
    "\"\\u0000\"",
    "\"..\\u0000\"",
    "\"../..\"",
    "\"/etc\"",
    "\"a\\u0000b\"",
    "\"\\ud800\"",
    "{\"\\u0000\":1}",
    "[1e400, 0]",
    ",",
    ":",
    "\"",
    "\\",
    "{",
    "}",
    "[",
    "]",
    "\"x\":",
    "0",
    "-1",
    "31",
    "32",
    "1.5",
    "1e-400",
};
const char kBytes[] = {'\0', '"', '\\', '[', ']', '{', '}',  ',',    ':',
                       '-',  '0', '9',  'e', '.', ' ', '\n', '\x7f', '\xff'};

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    std::string Mutate(const std::string& base, const std::vector<std::string>& corpus) {
        std::string s = base;
        const int steps = 1 + static_cast<int>(Below(4));
        for (int i = 0; i < steps; ++i) Step(s, corpus);
        if (s.size() > kMaxInput) s.resize(kMaxInput);
        return s;
    }

private:
    static constexpr size_t kMaxInput = 512 * 1024;

    uint64_t Below(uint64_t n) { return n == 0 ? 0 : rng_() % n; }
    size_t Pos(const std::string& s) { return static_cast<size_t>(Below(s.size() + 1)); }

    // A span of the text that is a number, or an empty span.
    std::pair<size_t, size_t> NumberAt(const std::string& s, size_t from) {
        for (size_t i = from; i < s.size(); ++i)
            if ((s[i] >= '0' && s[i] <= '9') || s[i] == '-') {
                size_t j = i;
                while (j < s.size() && std::strchr("0123456789-+.eE", s[j]) && s[j] != '\0') ++j;
                return {i, j};
            }
        return {0, 0};
    }

    void Step(std::string& s, const std::vector<std::string>& corpus) {
        switch (Below(10)) {
            case 0:  // flip a bit
                if (!s.empty()) s[Pos(s) % s.size()] ^= static_cast<char>(1u << Below(8));
                break;
            case 1:  // a byte that means something to a JSON reader
                if (!s.empty()) s[Pos(s) % s.size()] = kBytes[Below(sizeof kBytes)];
                break;
            case 2: {  // drop a span
                size_t at = Pos(s), n = std::min<size_t>(1 + Below(Below(4) == 0 ? 256 : 8),
                                                         s.size() - std::min(at, s.size()));
                s.erase(at, n);
                break;
            }
            case 3: {  // copy a span elsewhere
                if (s.empty()) break;
                size_t at = Pos(s) % s.size(), n = std::min<size_t>(1 + Below(64), s.size() - at);
                std::string span = s.substr(at, n);
                s.insert(Pos(s), span);
                break;
            }
            case 4:  // a token
                s.insert(Pos(s), kTokens[Below(std::size(kTokens))]);
                break;
            case 5: {  // a number replaced by an extreme one
                auto [a, b] = NumberAt(s, Pos(s));
                if (b > a) s.replace(a, b - a, kTokens[Below(21)]);
                break;
            }
            case 6: {  // a value nested deep, closed or not
                size_t depth = Below(3) == 0 ? 1 + Below(200000) : 1 + Below(100);
                std::string open(depth, Below(2) ? '[' : '{');
                if (open[0] == '{') {
                    open.clear();
                    for (size_t i = 0; i < std::min<size_t>(depth, 20000); ++i) open += "{\"a\":";
                    depth = std::min<size_t>(depth, 20000);
                }
                std::string value =
                    open + "1" + (Below(4) ? std::string(depth, open[0] == '[' ? ']' : '}') : std::string());
                auto [a, b] = NumberAt(s, Pos(s));
                if (b > a)
                    s.replace(a, b - a, value);
                else
                    s.insert(Pos(s), value);
                break;
            }
            case 7: {  // the head of this input with the tail of another
                const std::string& other = corpus[Below(corpus.size())];
                s = s.substr(0, Pos(s)) + other.substr(Below(other.size() + 1));
                break;
            }
            case 8: {  // a string's contents replaced
                size_t q = s.find('"', Pos(s));
                if (q == std::string::npos) break;
                size_t e = s.find('"', q + 1);
                if (e == std::string::npos) break;
                static const char* const kStrings[] = {
                    "\\u0000",        "..\\u0000", "..", "../../..", "/etc/passwd", "a\\u0000",
                    "\\u0000\\u0000", "x",         "",   "Default",  "*",           "Player"};
                s.replace(q + 1, e - q - 1, kStrings[Below(std::size(kStrings))]);
                break;
            }
            default: {  // a run of one character, long or short
                s.insert(Pos(s),
                         std::string(1 + Below(Below(8) == 0 ? 4096 : 16), kBytes[Below(sizeof kBytes)]));
                break;
            }
        }
    }

    std::mt19937_64 rng_;
};

// ---- running ----
struct Seed {
    std::string name;
    std::string text;
};

std::vector<Seed> ReadCorpus(const std::string& folder) {
    std::vector<Seed> seeds;
    for (const std::string& name : engine::FileSystem::ListDirectory(folder)) {
        std::string text;
        if (engine::FileSystem::ReadAllText(engine::FileSystem::Combine(folder, name), text))
            seeds.push_back({name, text});
    }
    return seeds;
}

struct Report {
    long runs = 0, accepted = 0, faults = 0;
    double slowestMs = 0;
};

// Runs one input; answers false on a fault (already reported).
bool RunOne(const Target& target, const std::string& input, const std::string& seedName, double slowMs,
            Report& report, const std::string& crashDir) {
    gCurrent = input;
    gStartedNs.store(NowNs());
    const double t0 = CpuMs();
    Outcome outcome = Outcome::Refused;
    std::string problem;
    {
        engine::LogCapture log;
        try {
            outcome = target.run(input, seedName);
        } catch (const std::exception& e) {
            problem = std::string("an exception escaped the loader: ") + e.what();
        } catch (...) {
            problem = "an exception of unknown type escaped the loader";
        }
        if (problem.empty() && target.refusalsLogged && outcome == Outcome::Refused &&
            log.Count(engine::LogLevel::Error) == 0)
            problem = "the input was refused without an error line";
    }
    gStartedNs.store(0);
    const double ms = CpuMs() - t0;
    ++report.runs;
    if (outcome == Outcome::Accepted) ++report.accepted;
    report.slowestMs = std::max(report.slowestMs, ms);
    if (problem.empty() && ms > slowMs)
        problem = "the input took " + std::to_string(static_cast<long>(ms)) + " ms of processor time";
    if (problem.empty()) return true;
    ++report.faults;
    const std::string file = engine::FileSystem::Combine(
        crashDir, std::string("fault-") + target.name + "-" +
                      std::to_string(std::hash<std::string>{}(input) % 1000000007));
    engine::FileSystem::WriteAllText(file, input);
    std::fprintf(stderr, "ostra_fuzz: %s (from %s): %s; input kept in %s\n", target.name, seedName.c_str(),
                 problem.c_str(), file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string targetName = "all";
    double seconds = 3;
    long maxRuns = 0;
    uint64_t seed = 1;
    std::string corpus = std::string(OSTRA_SOURCE_DIR) + "/tools/fuzz/corpus";
    std::string crashes = ".";
    double slowMs = 1000;
    bool showLog = false;
    CLI::App cli{"Seeded mutation fuzzing of the file loaders"};
    cli.add_option("--target", targetName, "one target, or all");
    cli.add_option("--seconds", seconds, "time per target (after the corpus itself has run)");
    cli.add_option("--runs", maxRuns, "stop a target after this many mutated inputs (0: time only)");
    cli.add_option("--seed", seed, "seed of the mutations");
    cli.add_option("--corpus", corpus, "folder with one sub-folder of inputs per target");
    cli.add_option("--crashes", crashes, "where inputs that broke a loader are written");
    cli.add_option("--slow-ms", slowMs, "an input that takes more processor time is a fault");
    cli.add_flag("--log", showLog,
                 "write the loaders' log lines to the console (to see why a seed is refused)");
    CLI11_PARSE(cli, argc, argv);

    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleEnabled(showLog);
    engine::FileSystem::CreateDirectories(crashes);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(WriteCurrentInput);
    ::signal(SIGABRT, OnFatalSignal);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, OnFatalSignal);
#endif
    engine::Engine engine;  // templates and scenes are built in a world

    // An input that never returns is written out by the watchdog before the run is stopped.
    const double hangMs = std::max(10000.0, slowMs * 10);
    std::thread([hangMs] {
        while (true) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int64_t started = gStartedNs.load();
            if (started != 0 && static_cast<double>(NowNs() - started) / 1e6 > hangMs) {
                const char msg[] = "ostra_fuzz: an input hangs\n";
                [[maybe_unused]] ssize_t n = ::write(2, msg, sizeof msg - 1);
                WriteCurrentInput();
                std::_Exit(3);
            }
        }
    }).detach();

    int failed = 0;
    bool any = false;
    std::vector<Target> targets = Targets();
    for (size_t ti = 0; ti < targets.size(); ++ti) {
        const Target& target = targets[ti];
        if (targetName != "all" && targetName != target.name) continue;
        any = true;
        std::snprintf(gCrashPath, sizeof gCrashPath, "%s/crash-%s-input", crashes.c_str(), target.name);
        std::vector<Seed> seeds = ReadCorpus(engine::FileSystem::Combine(corpus, target.name));
        if (seeds.empty()) {
            std::fprintf(stderr, "ostra_fuzz: no corpus for %s in %s\n", target.name, corpus.c_str());
            ++failed;
            continue;
        }
        // Mutations start from the valid files and the small reproducers; a large reproducer
        // (deep nesting) is run as it is but would only slow the mutated runs down.
        std::vector<Seed> bases;
        for (const Seed& s : seeds)
            if (s.text.size() <= 4096 ||
                (s.name.find("crash-") == std::string::npos && s.name.find("fault-") == std::string::npos))
                bases.push_back(s);
        std::vector<std::string> texts;
        for (const Seed& s : bases) texts.push_back(s.text);

        Report report;
        for (const Seed& s : seeds) RunOne(target, s.text, s.name, slowMs, report, crashes);
        const long corpusFaults = report.faults;
        Mutator mutator(seed * 1000003u + ti);
        std::mt19937_64 pick(seed ^ (0x9e3779b97f4a7c15ull * (ti + 1)));
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        long mutated = 0;
        while ((maxRuns == 0 || mutated < maxRuns) && (maxRuns > 0 || Clock::now() < deadline)) {
            const Seed& base = bases[pick() % bases.size()];
            RunOne(target, mutator.Mutate(base.text, texts), base.name, slowMs, report, crashes);
            ++mutated;
        }
        std::printf(
            "%-10s corpus %3zu (%ld faults)  mutated inputs %8ld  accepted %7ld  faults %ld  slowest %.1f "
            "ms\n",
            target.name, seeds.size(), corpusFaults, mutated, report.accepted, report.faults,
            report.slowestMs);
        std::fflush(stdout);
        if (report.faults > 0) ++failed;
    }
    if (!any) {
        std::fprintf(stderr, "ostra_fuzz: no target named %s\n", targetName.c_str());
        return 2;
    }
    engine::Resources::UnloadAll();
    return failed == 0 ? 0 : 1;
}
