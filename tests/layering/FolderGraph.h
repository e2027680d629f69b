#pragma once
// The folder graph of the source tree: which folder of engine/ or game/ includes which, read
// from the #include lines, and the checks of the layering (design.md, section 1) on it.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ostra_test {

/// One include that crosses folders: `from` and `to` are folders ("engine/core"), `where` is
/// "file:line".
struct FolderEdge {
    std::string from;
    std::string to;
    std::string where;
};

class FolderGraph {
public:
    /// Reads every .h and .cpp below `root`/engine and `root`/game.
    static FolderGraph Read(const std::string& root);

    /// Folders that hold at least one source file.
    const std::set<std::string>& folders() const { return folders_; }
    /// Includes between different folders, one per include line.
    const std::vector<FolderEdge>& edges() const { return edges_; }

    /// The ranked folder `folder` belongs to: itself, or the nearest ranked folder above it
    /// (engine/physics/stages belongs to engine/physics); empty when there is none.
    static std::string UnitOf(const std::string& folder, const std::map<std::string, int>& rank);

    /// One line per include that breaks the order: a folder with no ranked unit, engine code
    /// including game code, or a unit including one of a higher rank (lower ranks lie below).
    std::vector<std::string> OrderViolations(const std::map<std::string, int>& rank) const;
    /// Each cycle of units, as "a -> b (file:line) -> a (file:line)"; folders without a unit
    /// count as units of their own.
    std::vector<std::string> Cycles(const std::map<std::string, int>& rank) const;

private:
    std::set<std::string> folders_;
    std::vector<FolderEdge> edges_;
};

}  // namespace ostra_test
