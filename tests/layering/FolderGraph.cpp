/*
 * Turns the quoted includes of a source tree into a graph of folders and checks that graph against
 * a table of ranks. Read scans the files once and fills the folder set and the edge list;
 * OrderViolations and Cycles then only read them. Both map folders to ranked units through UnitOf,
 * so a subfolder is judged as part of its ranked parent.
 */
#include "FolderGraph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

namespace ostra_test {
namespace fs = std::filesystem;

namespace {
std::string Folder(const std::string& path) {
    auto slash = path.rfind('/');
    // "engine/core/A.h" gives "engine/core", and "engine" gives an empty string, which is what
    // ends the climb in UnitOf.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
std::string Layer(const std::string& folder) { return folder.substr(0, folder.find('/')); }
}  // namespace

FolderGraph FolderGraph::Read(const std::string& root) {
    FolderGraph g;
    // Group 1 is the path from the tree's root. The anchor skips includes behind "//", and paths
    // not starting with engine/ or game/ make no edge.
    static const std::regex include(R"(^\s*#\s*include\s*"((engine|game)/[^"]+)\")");
    for (const char* layer : {"engine", "game"}) {
        fs::path top = fs::path(root) / layer;
        // A missing layer is no error here, so a wrong root yields an empty graph that passes both
        // checks; callers must test folders() first.
        if (!fs::exists(top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string from = Folder(file);
            // Recorded before any include is read, so a folder whose files include nothing still
            // needs a rank.
            g.folders_.insert(from);
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = Folder(m[1].str());
                if (to != from) g.edges_.push_back({from, to, file + ":" + std::to_string(n)});
            }
        }
    }
    return g;
}

std::string FolderGraph::UnitOf(const std::string& folder, const std::map<std::string, int>& rank) {
    for (std::string f = folder; !f.empty(); f = Folder(f))
        if (rank.count(f)) return f;
    return {};
}

std::vector<std::string> FolderGraph::OrderViolations(const std::map<std::string, int>& rank) const {
    std::vector<std::string> out;
    for (const auto& f : folders_)
        if (UnitOf(f, rank).empty()) out.push_back(f + " has no place in the layering");
    for (const auto& e : edges_) {
        if (Layer(e.from) == "engine" && Layer(e.to) == "game") {
            out.push_back(e.where + ": the engine includes the game (" + e.to + ")");
            continue;
        }
        // Ranks compare only within one layer: game/base (1) may include engine/core (2).
        if (Layer(e.from) != Layer(e.to)) continue;  // game over engine is the point
        const std::string from = UnitOf(e.from, rank), to = UnitOf(e.to, rank);
        if (from.empty() || to.empty()) {
            // An unranked folder that exists was already reported by the loop over folders_.
            if (to.empty() && !folders_.count(e.to)) out.push_back(e.where + ": " + e.to + " does not exist");
            continue;
        }
        const int a = rank.at(from), b = rank.at(to);
        // Equal ranks pass here; loops between such units are left to Cycles.
        if (b > a)
            out.push_back(e.where + ": " + from + " (" + std::to_string(a) + ") includes " + to + " (" +
                          std::to_string(b) + "), which lies above it");
    }
    return out;
}

std::vector<std::string> FolderGraph::Cycles(const std::map<std::string, int>& rank) const {
    auto unit = [&](const std::string& f) {
        std::string u = UnitOf(f, rank);
        return u.empty() ? f : u;
    };
    std::map<std::string, std::map<std::string, std::string>> next;  // from -> to -> where
    // Edges inside one unit are dropped, and emplace keeps the first include seen for each pair.
    for (const auto& e : edges_)
        if (unit(e.from) != unit(e.to)) next[unit(e.from)].emplace(unit(e.to), e.where);
    // Depth-first search; a back edge closes a cycle, which is printed from the stack.
    std::map<std::string, int> state;  // 0 unseen, 1 on the stack, 2 done
    std::vector<std::string> stack, out;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        stack.push_back(f);
        // next[f] may insert an empty entry for a unit without includes; std::map keeps iterators
        // and references valid, so the loops going on stay sound.
        for (const auto& [to, where] : next[f]) {
            if (state[to] == 1) {
                auto at = std::find(stack.begin(), stack.end(), to);
                std::string text = *at;
                for (auto it = at; it != stack.end(); ++it) {
                    // The last unit on the stack steps back to `to`, closing the printed loop.
                    const std::string& step = it + 1 == stack.end() ? to : *(it + 1);
                    text += " -> " + step + " (" + next[*it][step] + ")";
                }
                if (reported.insert(text).second) out.push_back(text);
            } else if (state[to] == 0) {
                visit(to);
            }
        }
        stack.pop_back();
        state[f] = 2;
    };
    for (const auto& [f, unused] : next)
        if (state[f] == 0) visit(f);
    return out;
}

}  // namespace ostra_test
