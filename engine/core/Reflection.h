#pragma once
// One field table per component type. It drives prefab loading, reference remapping when an
// object tree is copied, and reading or writing a numeric field by name. A component type
// registers by putting OSTRA_COMPONENT(Type, Base) in its class and, optionally, a
//     static void Reflect(engine::FieldTable<Type>& t) { t.Field("speed", &Type::speed); }

#include "engine/core/AssetLayer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <cassert>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Collider2D;
class GameObject;
class Asset;
struct TypeInfo;

/// Maps objects of a copied tree to their copies; anything outside the tree maps to itself.
class ObjectRemap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Map(Object* o) const {
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }
    void Reserve(size_t n) { map_.reserve(n); }

private:
    std::unordered_map<const Object*, Object*> map_;
};

/// State of one prefab or scene read: where in the file we are, the first error, and the
/// references to resolve once the whole tree exists.
class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}
    /// Records an error at the current place; only the first one is kept (one line per file).
    void Fail(const std::string& reason);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    /// The JSON pointer of the value being read ("/children/0/components/1/speed").
    std::string where;

    /// A reference written as a path inside the tree, resolved after the tree is built.
    /// `type` null means the reference is to a GameObject.
    void DeferReference(std::string path, const TypeInfo* type, std::function<void(Object*)> assign);

    struct Deferred {
        std::string path;
        const TypeInfo* type;
        std::function<void(Object*)> assign;
        std::string where;
    };
    std::vector<Deferred>& deferred() { return deferred_; }

private:
    std::string file_;
    std::string error_;
    bool failed_ = false;
    std::vector<Deferred> deferred_;
};

struct FieldInfo {
    std::string name;
    /// Reads the field from prefab JSON; false (with ctx.Fail called) on a bad value.
    std::function<bool(Component&, const nlohmann::json&, ReadContext&)> read;
    /// Copies the field from `src` to `dst`, remapping references into the copied tree.
    std::function<void(Component& dst, const Component& src, const ObjectRemap&)> copy;
    /// Numeric fields only (arithmetic or enum); empty otherwise.
    std::function<double(const Component&)> getNumber;
    std::function<void(Component&, double)> setNumber;
};

enum ComponentCallbacks : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
    kCallsTriggerEnter = 1u << 3,
    kCallsTriggerStay = 1u << 4,
    kCallsTriggerExit = 1u << 5,
};

namespace detail {
// Type tests without the language's run-time type information: every registered type has a
// small index and lists the indices of its bases by depth (Component at depth 0, itself at its
// own depth, 0 below it). A type is another's kind when its list holds the other's index at the
// other's depth: one read from a table that a whole frame's look-ups keep in the cache.
inline constexpr size_t kMaxTypes = 4096;
inline constexpr size_t kMaxTypeDepth = 16;
struct TypeChain {
    uint16_t ids[kMaxTypeDepth];
};
/// Indexed by TypeInfo::index; entry 0 (no registered type) is of no kind.
extern TypeChain g_typeChains[kMaxTypes];
/// Sets the registered type of a component just made by its type's factory.
Component* StampType(Component* c, const TypeInfo& type);
}  // namespace detail

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    Component* (*create)() = nullptr;  // null for abstract types
    std::vector<FieldInfo> fields;     // the base's fields first
    uint32_t callbacks = 0;
    uint16_t index = 0;  // from 1, in the order types register
    uint16_t depth = 0;  // bases above this type (0 for Component)

    /// True when this type is `other` or derives from it. O(1).
    bool IsA(const TypeInfo& other) const {
        return detail::g_typeChains[index].ids[other.depth] == other.index;
    }
    const FieldInfo* FindField(std::string_view field) const {
        for (const auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
};

namespace TypeRegistry {
/// The registered type of that name, or null.
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
/// Gives the type its index and base chain and lists it under its name.
void Add(TypeInfo* type);
}  // namespace TypeRegistry

/// Reads a numeric field of a component by name; nullopt when there is no such numeric field.
std::optional<double> GetNumericField(const Component& c, std::string_view field);
/// Writes a numeric field by name (converted to the field's type); false when there is none.
bool SetNumericField(Component& c, std::string_view field, double value);

namespace detail {
// Value readers, defined with the prefab loader. Each fails through ctx with a reason.
bool ReadValue(const nlohmann::json& j, bool& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, int& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, int64_t& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, float& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, double& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, std::string& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, Vector2& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, Vector3& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, Color& v, ReadContext& ctx);
/// A reference value: "Path/In/Tree", {"path": ".."} or null. Calls assign later.
bool ReadReference(const nlohmann::json& j, const TypeInfo* type, std::function<void(Object*)> assign,
                   ReadContext& ctx);
/// An asset value: "Resource/Path" or {"asset": "Resource/Path"}; "" or null for none.
bool ReadAssetPath(const nlohmann::json& j, std::string& path, bool& isNull, ReadContext& ctx);
/// Calls `each` for every element of a JSON array, with ctx.where pointing at it.
bool ReadArray(const nlohmann::json& j, ReadContext& ctx,
               const std::function<bool(const nlohmann::json&, size_t)>& each);
Object* LoadAssetObject(const std::string& path);
bool IsObjectRefValue(const nlohmann::json& j);

template <class T>
const TypeInfo* RefTypeOf() {
    if constexpr (std::is_base_of_v<Component, T>)
        return &T::StaticType();
    else
        return nullptr;
}

template <class E>
requires std::is_enum_v<E>
bool ReadValue(const nlohmann::json& j, E& v, ReadContext& ctx) {
    int i = 0;
    if (!ReadValue(j, i, ctx)) return false;
    v = static_cast<E>(i);
    return true;
}

template <class T>
bool ReadValue(const nlohmann::json& j, Ref<T>& v, ReadContext& ctx) {
    // An {"asset": ...} value names a loaded object (a template, say) rather than a path in the tree.
    if (!IsObjectRefValue(j)) {
        std::string path;
        bool isNull = false;
        if (!ReadAssetPath(j, path, isNull, ctx)) return false;
        v = isNull ? nullptr : dynamic_cast<T*>(LoadAssetObject(path));
        if (!isNull && !v) {
            ctx.Fail("no asset of the right kind at \"" + path + "\"");
            return false;
        }
        return true;
    }
    Ref<T>* field = &v;
    return ReadReference(
        j, RefTypeOf<T>(), [field](Object* o) { *field = Ref<T>(static_cast<T*>(o)); }, ctx);
}

template <class T>
requires std::is_base_of_v<Asset, T>
bool ReadValue(const nlohmann::json& j, T*& v, ReadContext& ctx) {
    std::string path;
    bool isNull = false;
    if (!ReadAssetPath(j, path, isNull, ctx)) return false;
    if (isNull) {
        v = nullptr;
        return true;
    }
    // A kind with a lookup of its own (atlas frames named "Atlas/frame") offers it as a static
    // Find(path); any other is the first asset of its type at the path.
    if constexpr (requires {
                      { T::Find(path) } -> std::convertible_to<T*>;
                  }) {
        v = T::Find(path);
    } else {
        T* found = nullptr;
        ForEachAssetAt(path, [&found](Object* o) { return (found = dynamic_cast<T*>(o)) != nullptr; });
        v = found;
    }
    if (!v) {
        ctx.Fail("no asset of the right kind at \"" + path + "\"");
        return false;
    }
    return true;
}

template <class T>
bool ReadValue(const nlohmann::json& j, std::vector<T>& v, ReadContext& ctx) {
    std::vector<T> items;
    // Elements are read in place: deferred references keep pointers into the final vector.
    size_t n = 0;
    if (!ReadArray(j, ctx, [&](const nlohmann::json&, size_t) {
            ++n;
            return true;
        }))
        return false;
    v.clear();
    v.resize(n);
    return ReadArray(j, ctx, [&](const nlohmann::json& e, size_t i) { return ReadValue(e, v[i], ctx); });
}

template <class V>
void CopyValue(V& dst, const V& src, const ObjectRemap&) {
    dst = src;
}
template <class T>
void CopyValue(Ref<T>& dst, const Ref<T>& src, const ObjectRemap& remap) {
    T* t = src.Get();
    dst = t ? Ref<T>(static_cast<T*>(remap.Map(t))) : Ref<T>();
}
template <class T>
void CopyValue(std::vector<Ref<T>>& dst, const std::vector<Ref<T>>& src, const ObjectRemap& remap) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], remap);
}
}  // namespace detail

/// Collects the fields of component type T while it registers.
template <class T>
class FieldTable {
public:
    explicit FieldTable(TypeInfo& info) : info_(info) {}

    template <class V, class C>
    FieldTable& Field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base");
        // A template's component object names its type with "type"; a field of that name could
        // never be read (Image's type is serialised as "imageType").
        assert(std::string_view(name) != "type" && "\"type\" is the template's component key");
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
            return detail::ReadValue(j, static_cast<T&>(c).*member, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const ObjectRemap& remap) {
            detail::CopyValue(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        };
        if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
            f.getNumber = [member](const Component& c) {
                return static_cast<double>(static_cast<const T&>(c).*member);
            };
            f.setNumber = [member](Component& c, double v) {
                if constexpr (std::is_same_v<V, bool>)
                    static_cast<T&>(c).*member = v != 0;
                else
                    static_cast<T&>(c).*member = static_cast<V>(v);
            };
        }
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);  // a derived type may re-declare a base field
                return *this;
            }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A field with custom reading and copying (for values with their own JSON shape).
    FieldTable& Custom(FieldInfo f) {
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
template <class T>
struct Overrides {
    static constexpr bool update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    static constexpr bool lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    static constexpr bool fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    using TriggerFn = void (Component::*)(Collider2D*);
    static constexpr bool triggerEnter = !std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerFn>;
    static constexpr bool triggerStay = !std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerFn>;
    static constexpr bool triggerExit = !std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerFn>;
};

template <class T, class Base>
[[gnu::noinline]] TypeInfo* MakeComponentType(const char* name);

// Inlined into every StaticType() call (look-ups make many): a guard test and a load. The
// making of the type stays out of line.
template <class T, class Base>
inline const TypeInfo& RegisterComponentType(const char* name) {
    static TypeInfo* info = MakeComponentType<T, Base>(name);
    return *info;
}

template <class T, class Base>
TypeInfo* MakeComponentType(const char* name) {
    auto* t = new TypeInfo();  // lives for the process, as types do
    t->name = name;
    if constexpr (!std::is_same_v<T, Base>) {
        t->base = &Base::StaticType();
        t->fields = t->base->fields;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t->create = []() -> Component* { return StampType(new T(), T::StaticType()); };
    if constexpr (requires(FieldTable<T> & ft) { T::Reflect(ft); }) {
        FieldTable<T> table(*t);
        T::Reflect(table);
    }
    using O = Overrides<T>;
    t->callbacks = (O::update ? kCallsUpdate : 0u) | (O::lateUpdate ? kCallsLateUpdate : 0u) |
                   (O::fixedUpdate ? kCallsFixedUpdate : 0u) | (O::triggerEnter ? kCallsTriggerEnter : 0u) |
                   (O::triggerStay ? kCallsTriggerStay : 0u) | (O::triggerExit ? kCallsTriggerExit : 0u);
    TypeRegistry::Add(t);
    return t;
}
}  // namespace detail

}  // namespace engine

/// Declares a component type: its registration, its type name and its base.
#define OSTRA_COMPONENT(Type, Base)                                                \
public:                                                                            \
    using Super = Base;                                                            \
    using OstraRegisteredType = Type;                                              \
    static const ::engine::TypeInfo& StaticType() {                                \
        return ::engine::detail::RegisterComponentType<Type, Base>(#Type);         \
    }                                                                              \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }    \
    inline static const ::engine::TypeInfo& ostraTypeRegistration_ = StaticType(); \
                                                                                   \
private:
