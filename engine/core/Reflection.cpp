#include "engine/core/Reflection.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <map>

namespace engine {

void ReadContext::Fail(const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    error_ = file_ + ": at " + (where.empty() ? std::string("/") : where) + ": " + reason;
}

void ReadContext::DeferReference(std::string path, const TypeInfo* type, std::function<void(Object*)> assign) {
    deferred_.push_back({std::move(path), type, std::move(assign), where});
}

namespace TypeRegistry {
namespace {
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

void Add(const TypeInfo* type) {
    auto [it, inserted] = Types().emplace(type->name, type);
    if (!inserted && it->second != type)
        Log::Error("TypeRegistry: two component types are both named \"" + type->name + "\"; prefabs get the first");
}
}  // namespace TypeRegistry

std::optional<double> GetNumericField(const Component& c, std::string_view field) {
    const FieldInfo* f = c.GetType().FindField(field);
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
