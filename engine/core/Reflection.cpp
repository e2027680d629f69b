/*
 * Gives each component type the index and base chain that TypeInfo::IsA reads, keeps the
 * name-to-type map, records what goes wrong or must wait during a prefab read, and accesses
 * numeric fields by name. A base must be added before the types derived from it, because Add
 * copies the base's chain; MakeComponentType sees to that by calling Base::StaticType() first.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {

void ReadContext::Fail(const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    error_ = file_ + ": at " + (where.empty() ? std::string("/") : where) + ": " + reason;
}

void ReadContext::DeferReference(std::string path, const TypeInfo* type,
                                 std::function<void(Object*)> assign) {
    // Stores a copy of `where`, since reading moves it on before the reference is resolved.
    deferred_.push_back({std::move(path), type, std::move(assign), where});
}

namespace detail {
TypeChain g_typeChains[kMaxTypes];
}  // namespace detail

namespace TypeRegistry {
namespace {
// Built on first use, because types register from static initialisers, whose order across source
// files is not fixed.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

const TypeInfo* Find(std::string_view name) {
    auto& t = Types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Types()) out.push_back(t);
    return out;
}

void Add(TypeInfo* type) {
    {
        // Types register before main, but a first use on another thread may register one late.
        static std::mutex mutex;
        static uint16_t count = 0;
        std::lock_guard lock(mutex);
        uint16_t depth = type->base ? static_cast<uint16_t>(type->base->depth + 1) : 0;
        // Index 0 means no type, so the highest index given out is 4095.
        if (count + 1 >= static_cast<int>(detail::kMaxTypes) || depth >= detail::kMaxTypeDepth) {
            // A build-time limit, reached only by a change to the engine's constants or a
            // hierarchy far deeper than any in the game: stop before look-ups go wrong.
            Log::Error("TypeRegistry: \"" + type->name +
                       "\" is past the registry's limits (types or depth); raise them");
            std::abort();
        }
        type->index = ++count;
        type->depth = depth;
        detail::TypeChain& chain = detail::g_typeChains[type->index];
        // With Component at index 1, a direct child given index 5 gets the chain {1, 5}; its
        // IsA(Component) then compares ids[0] with 1.
        if (type->base) chain = detail::g_typeChains[type->base->index];
        chain.ids[depth] = type->index;
    }
    auto [it, inserted] = Types().emplace(type->name, type);
    if (!inserted && it->second != type)
        Log::Error("TypeRegistry: two component types are both named \"" + type->name +
                   "\"; prefabs get the first");
}
}  // namespace TypeRegistry

std::optional<double> GetNumericField(const Component& c, std::string_view field) {
    const FieldInfo* f = c.GetType().FindField(field);
    // An unknown name and a non-numeric field both end here.
    if (!f || !f->getNumber) return std::nullopt;
    return f->getNumber(c);
}

bool SetNumericField(Component& c, std::string_view field, double value) {
    const FieldInfo* f = c.GetType().FindField(field);
    if (!f || !f->setNumber) return false;
    f->setNumber(c, value);
    return true;
}

}  // namespace engine
