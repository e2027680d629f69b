/*
 * Turns the files of a resource folder into table objects and keeps one per class. LoadFolder cuts
 * a class name out of each asset path, finds it in the fixed list of TableClasses, creates the
 * table, lets it read its text and stores it with Put. Lookups go by type, while names serve to
 * match files and to word messages. The map owns the tables; callers get plain pointers that end
 * with the entry.
 */
#include "game/data/TemplateMap.h"

#include "game/base/OstraDebug.h"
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

#include "engine/resources/Resources.h"

#include <set>

namespace ostra {
namespace {

// Ties the name a file must bear to the type used as lookup key and to a function that makes an
// empty table. The lambda in ClassOf captures nothing, so it converts to the plain function
// pointer.
struct TableClass {
    std::string_view name;
    std::type_index type;
    std::unique_ptr<DataTable> (*create)();
};

template <class T>
TableClass ClassOf() {
    return {T::TableName, std::type_index(typeid(T)),
            []() -> std::unique_ptr<DataTable> { return std::make_unique<T>(); }};
}

// A new table class must be added to this list; without an entry, its file stops LoadFolder as an
// unknown name.
const std::vector<TableClass>& TableClasses() {
    static const std::vector<TableClass> classes = {
        ClassOf<RoleTemplate>(),
        ClassOf<RoleStarTemplate>(),
        ClassOf<RoleLevelUpTemplate>(),
        ClassOf<BulletTemplate>(),
        ClassOf<AwardTemplate>(),
        ClassOf<OstraLevelTemplate>(),
        ClassOf<MonsterCreateNodeTemplate>(),
        ClassOf<MonsterTemplate>(),
        ClassOf<FallItemTemplate>(),
        ClassOf<OstraStringTemplate>(),
    };
    return classes;
}

const TableClass* ClassNamed(std::string_view name) {
    for (const TableClass& c : TableClasses())
        if (c.name == name) return &c;
    return nullptr;
}

// "Data/RoleTemplate" -> "RoleTemplate"; "Data/RoleTemplate.old" -> "RoleTemplate".
std::string_view AssetName(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Without a dot, find gives npos and substr keeps the whole name.
    return name.substr(0, name.find('.'));
}

}  // namespace

TemplateMap::TemplateMap() = default;
TemplateMap::~TemplateMap() = default;

bool TemplateMap::LoadFolder(const std::string& folder) {
    // Names seen in this pass, loaded or not: a second file for a class whose first file was
    // faulty is still a second file.
    std::set<std::string, std::less<>> seen;
    // Tables already held count as seen, so loading the same folder twice fails at the first
    // repeated name unless Clear ran in between, as TemplateManager::Awake does.
    for (const Entry& e : entries_) seen.insert(e.name);

    for (const std::string& path : engine::Resources::AssetPathsIn(folder)) {
        const std::string file = path + ".json";
        std::string_view name = AssetName(path);
        const TableClass* cls = ClassNamed(name);
        if (!cls) {
            OstraDebug::Error("Data tables: asset " + path + " names no table class (\"" + std::string(name) +
                              "\"); loading stopped there");
            return false;
        }
        // "RoleTemplate" and "RoleTemplate.old" both shorten to RoleTemplate, so whichever is
        // listed second ends the pass here.
        if (!seen.insert(std::string(name)).second) {
            OstraDebug::Error("Data tables: asset " + path + " is a second table for " + std::string(name) +
                              "; loading stopped there");
            return false;
        }
        auto* text = engine::Resources::Load<engine::TextAsset>(path);
        if (!text) {
            OstraDebug::Error("Data table " + file + ": cannot be read as text; table " + std::string(name) +
                              " not loaded");
            continue;
        }
        std::unique_ptr<DataTable> table = cls->create();
        // A table that refuses its text is destroyed at the end of this round and never enters the
        // map.
        if (!table->LoadText(text->text(), file)) continue;
        Put(cls->type, std::string(cls->name), std::move(table));
    }
    return true;
}

std::vector<std::string> TemplateMap::Names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

DataTable* TemplateMap::TryFind(std::type_index type) const {
    for (const Entry& e : entries_)
        if (e.type == type) return e.table.get();
    return nullptr;
}

DataTable* TemplateMap::Find(std::type_index type, std::string_view name) const {
    if (DataTable* t = TryFind(type)) return t;
    OstraDebug::Error("Data tables: table " + std::string(name) + " is not loaded");
    return nullptr;
}

void TemplateMap::Put(std::type_index type, std::string name, std::unique_ptr<DataTable> table) {
    for (Entry& e : entries_)
        if (e.type == type) {
            // Replacing keeps the entry's place in the load order but destroys the old table, so
            // pointers obtained from it earlier become invalid.
            e.table = std::move(table);
            return;
        }
    entries_.push_back({type, std::move(name), std::move(table)});
}

}  // namespace ostra
