/*
 * Builds GameObject trees from JSON text, for templates with one root and for scenes with several.
 * ReadObject walks the tree and calls itself for children, ReadComponent finds each field's reader
 * by name, and the ReadValue overloads check and store single values. References to other objects
 * are only noted during the walk and are resolved once the whole tree stands, since a path may
 * lead to an object read later. Errors are recorded in the ReadContext, whose `where` follows the
 * walk, and a failed read yields no objects at all.
 */
#include "engine/resources/Prefab.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

using nlohmann::json;

// ---- field value readers (declared in Reflection.h) ----
namespace detail {
namespace {
const char* KindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}
// Hands `ok` back so a reader can check the kind, record the error and leave in one line.
bool Expect(bool ok, const json& j, const char* wanted, ReadContext& ctx) {
    if (!ok) ctx.Fail(std::string("expected ") + wanted + ", found " + KindName(j));
    return ok;
}
// A number that fits a float; anything larger would be an undefined conversion.
bool FloatOf(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails the comparison, is refused too.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}
// A whole number within [lo, hi], written as an integer or as a float with no fraction. Values
// outside are refused rather than wrapped (4294967304 is not 8).
bool IntegerOf(const json& j, int64_t lo, int64_t hi, int64_t& out) {
    // Unsigned values go first: is_number_integer is true for them as well, and one above
    // INT64_MAX would turn negative if read as int64_t.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        // A negative hi must be ruled out before the cast, which would turn -1 into 2^64 - 1 and
        // let everything through.
        if (hi < 0 || u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
        return out >= lo;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return out >= lo && out <= hi;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // hi as a double may round up (INT64_MAX becomes 2^63, itself out of range), hence "<".
        if (!(std::floor(d) == d && d >= static_cast<double>(lo) && d < static_cast<double>(hi) + 1.0))
            return false;
        if (d >= 9223372036854775808.0) return false;
        out = static_cast<int64_t>(d);
        return out >= lo && out <= hi;
    }
    return false;
}
bool ReadNumberAsFloat(const json& j, float& out, ReadContext& ctx) {
    if (!Expect(j.is_number(), j, "a number", ctx)) return false;
    if (!FloatOf(j, out)) {
        ctx.Fail("the number " + j.dump() + " is out of the range of a float");
        return false;
    }
    return true;
}
// Reads an array of minCount to maxCount numbers, or an object whose one-letter keys are looked up
// in `names`, the position there being the index in `out`. Entries not mentioned keep what the
// caller put in, so with "xy" and (1, 2) in `out`, {"y": 3} gives (1, 3). A failure may come after
// some entries are written, which is why callers pass a scratch array.
bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, const char* names,
                ReadContext& ctx) {
    if (j.is_array()) {
        if (j.size() < minCount || j.size() > maxCount ||
            !std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); })) {
            ctx.Fail("expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers");
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadNumberAsFloat(j[i], out[i], ctx)) return false;
        return true;
    }
    if (j.is_object()) {
        const std::string_view axes(names);
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A one-character key only; "\u0000" is one character too and names no axis.
            const size_t axis = it.key().size() == 1 ? axes.find(it.key()[0]) : std::string_view::npos;
            if (axis == std::string_view::npos || !it.value().is_number()) {
                ctx.Fail("unexpected member " + json(it.key()).dump() + " in a vector or colour");
                return false;
            }
            if (!ReadNumberAsFloat(it.value(), out[axis], ctx)) return false;
        }
        return true;
    }
    ctx.Fail(std::string("expected an array of numbers, found ") + KindName(j));
    return false;
}
}  // namespace

bool ReadValue(const json& j, bool& v, ReadContext& ctx) {
    if (!Expect(j.is_boolean(), j, "true or false", ctx)) return false;
    v = j.get<bool>();
    return true;
}
// 3.0 counts as an integer and 3.5 does not. The kind is checked before the range so that each
// gets its own message.
bool ReadValue(const json& j, int& v, ReadContext& ctx) {
    if (!Expect(
            j.is_number_integer() || (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()),
            j, "an integer", ctx))
        return false;
    int64_t n = 0;
    if (!IntegerOf(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n)) {
        ctx.Fail("the integer " + j.dump() + " is out of the 32-bit range");
        return false;
    }
    v = static_cast<int>(n);
    return true;
}
// Stricter than the int reader: a number written with a fraction, even 3.0, is refused.
bool ReadValue(const json& j, int64_t& v, ReadContext& ctx) {
    if (!Expect(j.is_number_integer(), j, "an integer", ctx)) return false;
    if (!IntegerOf(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), v)) {
        ctx.Fail("the integer " + j.dump() + " is out of the 64-bit range");
        return false;
    }
    return true;
}
bool ReadValue(const json& j, float& v, ReadContext& ctx) { return ReadNumberAsFloat(j, v, ctx); }
bool ReadValue(const json& j, double& v, ReadContext& ctx) {
    if (!Expect(j.is_number(), j, "a number", ctx)) return false;
    v = j.get<double>();
    return true;
}
bool ReadValue(const json& j, std::string& v, ReadContext& ctx) {
    if (!Expect(j.is_string(), j, "a string", ctx)) return false;
    v = j.get<std::string>();
    return true;
}
bool ReadValue(const json& j, Vector2& v, ReadContext& ctx) {
    // Starting from the current value lets the object form set one axis and keep the other.
    float f[2] = {v.x, v.y};
    if (!ReadFloats(j, f, 2, 2, "xy", ctx)) return false;
    v = {f[0], f[1]};
    return true;
}
bool ReadValue(const json& j, Vector3& v, ReadContext& ctx) {
    float f[3] = {v.x, v.y, 0};
    if (j.is_array() && j.size() == 2) f[2] = 0;
    if (!ReadFloats(j, f, 2, 3, "xyz", ctx)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}
// Takes a hex string or three to four numbers; with three the alpha stays 1, so [1, 0, 0] is
// opaque red. `v` is written only on success.
bool ReadValue(const json& j, Color& v, ReadContext& ctx) {
    if (j.is_string()) {
        Color c;
        if (!Color::FromHex(j.get<std::string>().c_str(), c)) {
            ctx.Fail("\"" + j.get<std::string>() + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
            return false;
        }
        v = c;
        return true;
    }
    float f[4] = {v.r, v.g, v.b, 1};
    if (!ReadFloats(j, f, 3, 4, "rgba", ctx)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// Everything without an "asset" member counts as an object reference, null and plain strings
// included.
bool IsObjectRefValue(const json& j) { return !(j.is_object() && j.contains("asset")); }

// Checks the form of a reference and queues it; the path itself is not looked up until
// ResolveReferences, so true means well formed, not found. Null is assigned at once. A string uses
// the field's own type, while the object form may name a narrower one.
bool ReadReference(const json& j, const TypeInfo* type, std::function<void(Object*)> assign,
                   ReadContext& ctx) {
    if (j.is_null()) {
        assign(nullptr);
        return true;
    }
    std::string path;
    const TypeInfo* wanted = type;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
        path = j["path"].get<std::string>();
        if (j.contains("type")) {
            if (!j["type"].is_string() || !(wanted = TypeRegistry::Find(j["type"].get<std::string>()))) {
                ctx.Fail("unknown component type in reference: " + j["type"].dump());
                return false;
            }
            // The named type has to be the field's type or derive from it, as the found component
            // is later handed to the field's assign.
            if (type && !wanted->IsA(*type)) {
                ctx.Fail("a " + wanted->name + " cannot stand where a " + type->name + " is referenced");
                return false;
            }
        }
    } else {
        ctx.Fail(std::string("expected a reference (a path string, {\"path\": ...} or null), found ") +
                 KindName(j));
        return false;
    }
    ctx.DeferReference(std::move(path), wanted, std::move(assign));
    return true;
}

// Accepts a bare path or {"asset": path}. Null and the empty string both mean no asset: isNull is
// set, `path` is left untouched and the read still succeeds.
bool ReadAssetPath(const json& j, std::string& path, bool& isNull, ReadContext& ctx) {
    isNull = false;
    const json* v = &j;
    if (j.is_object()) {
        if (!j.contains("asset")) {
            ctx.Fail("expected {\"asset\": \"Resource/Path\"}");
            return false;
        }
        v = &j["asset"];
    }
    if (v->is_null() || (v->is_string() && v->get<std::string>().empty())) {
        isNull = true;
        return true;
    }
    if (!Expect(v->is_string(), *v, "a resource path", ctx)) return false;
    path = v->get<std::string>();
    return true;
}

// Calls `each` with `where` extended by the index, such as /components/0/frames/2 for the third
// entry, so errors can name the element. `where` is put back only on success; a failure ends the
// read and keeps pointing at the culprit.
bool ReadArray(const json& j, ReadContext& ctx, const std::function<bool(const json&, size_t)>& each) {
    if (!Expect(j.is_array(), j, "an array", ctx)) return false;
    std::string base = ctx.where;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.where = base + "/" + std::to_string(i);
        if (!each(j[i], i)) return false;
    }
    ctx.where = base;
    return true;
}

Object* LoadAssetObject(const std::string& path) { return Resources::Load(path); }
}  // namespace detail

// ---- templates and scenes ----
namespace {

// Applies each member as soon as it is read, so a failure can leave the transform half set;
// ReadObject then drops the whole object.
bool ReadTransform(const json& j, Transform* t, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("\"transform\" must be an object");
        return false;
    }
    std::string base = ctx.where;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.where = base + "/" + it.key();
        if (it.key() == "position") {
            Vector3 p;
            if (!detail::ReadValue(it.value(), p, ctx)) return false;
            t->SetLocalPosition(p);
        } else if (it.key() == "rotation") {
            Vector3 e;
            // A bare number is read into z alone, so 90 is a turn about that axis.
            if (it.value().is_number()) {
                if (!detail::ReadValue(it.value(), e.z, ctx)) return false;
            } else if (!detail::ReadValue(it.value(), e, ctx)) {
                return false;
            }
            t->SetLocalEulerAngles(e);
        } else if (it.key() == "scale") {
            Vector3 s{1, 1, 1};
            if (it.value().is_number()) {
                float f = 1;
                if (!detail::ReadValue(it.value(), f, ctx)) return false;
                s = {f, f, f};
            } else if (!detail::ReadValue(it.value(), s, ctx)) {
                return false;
            } else if (it.value().is_array() && it.value().size() == 2) {
                // A two-number scale gets a z of 1, not the 0 the vector reader fills in: [2, 3]
                // becomes (2, 3, 1).
                s.z = 1;
            }
            t->SetLocalScale(s);
        } else {
            ctx.Fail("unknown transform member " + json(it.key()).dump());
            return false;
        }
    }
    ctx.where = base;
    return true;
}

// The component is added first and its fields are then filled in place. The type must be
// registered and have a create function, and an unknown field is an error, not skipped, so a
// misspelt name shows up at load time.
bool ReadComponent(const json& j, GameObject* go, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.Fail("a component must be an object with a \"type\" string");
        return false;
    }
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        ctx.Fail("unknown component type \"" + typeName + "\"");
        return false;
    }
    if (!type->create) {
        ctx.Fail("component type \"" + typeName + "\" is abstract");
        return false;
    }
    Component* c = go->AddComponent(*type);
    if (!c) {
        ctx.Fail("component \"" + typeName + "\" cannot be added here");
        return false;
    }
    std::string base = ctx.where;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        ctx.where = base + "/" + it.key();
        const FieldInfo* f = type->FindField(it.key());
        if (!f || !f->read) {
            ctx.Fail("component \"" + typeName + "\" has no field \"" + it.key() + "\"");
            return false;
        }
        if (!f->read(*c, it.value(), ctx)) return false;
    }
    ctx.where = base;
    return true;
}

// Reads one object with its components and, by recursion, its children. Null means failure; the
// partly built object is then freed on the way out together with the children already attached to
// it.
std::unique_ptr<GameObject> ReadObject(const json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("an object must be a JSON object");
        return nullptr;
    }
    std::string name = "GameObject";
    // The name is read ahead of the loop because creating the object needs it.
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            ctx.where += "/name";
            ctx.Fail("\"name\" must be a string");
            return nullptr;
        }
        name = j["name"].get<std::string>();
    }
    auto go = GameObject::CreateDetached(name);
    std::string base = ctx.where;
    // nlohmann's default object type sorts its keys, so members are handled in alphabetical order
    // (children before components, transform last) however the file lists them.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        ctx.where = base + "/" + key;
        if (key == "name") continue;
        if (key == "tag") {
            if (!v.is_string()) return ctx.Fail("\"tag\" must be a string"), nullptr;
            go->SetTag(v.get<std::string>());
        } else if (key == "layer") {
            int64_t layer = -1;
            // IntegerOf would take 3.0, so the second test insists on a number written as an
            // integer.
            if (!detail::IntegerOf(v, 0, 31, layer) || !v.is_number_integer())
                return ctx.Fail("\"layer\" must be an integer from 0 to 31"), nullptr;
            go->SetLayer(static_cast<int>(layer));
        } else if (key == "active") {
            if (!v.is_boolean()) return ctx.Fail("\"active\" must be true or false"), nullptr;
            go->SetActive(v.get<bool>());
        } else if (key == "transform") {
            if (!ReadTransform(v, go->transform(), ctx)) return nullptr;
        } else if (key == "components") {
            if (!v.is_array()) return ctx.Fail("\"components\" must be an array"), nullptr;
            for (size_t i = 0; i < v.size(); ++i) {
                ctx.where = base + "/components/" + std::to_string(i);
                if (!ReadComponent(v[i], go.get(), ctx)) return nullptr;
            }
        } else if (key == "children") {
            if (!v.is_array()) return ctx.Fail("\"children\" must be an array"), nullptr;
            for (size_t i = 0; i < v.size(); ++i) {
                ctx.where = base + "/children/" + std::to_string(i);
                auto child = ReadObject(v[i], ctx);
                if (!child) return nullptr;
                // Ownership passes here: attaching comes first and the release after it, since a
                // unique_ptr still holding the child would delete it at the end of the loop body.
                child->transform()->SetParent(go->transform(), false);
                child.release();  // the parent owns it now
            }
        } else {
            ctx.Fail("unknown member \"" + key + "\"");
            return nullptr;
        }
    }
    ctx.where = base;
    return go;
}

// Resolves the deferred references of a read against `roots`. With several roots (a scene) the
// first path segment names the root; with one (a template) paths start at the root.
bool ResolveReferences(ReadContext& ctx, const std::vector<GameObject*>& roots, bool sceneStyle) {
    for (auto& d : ctx.deferred()) {
        // Back to the place where the reference was read, so an error names the field and not the
        // end of the walk.
        ctx.where = d.where;
        GameObject* target = nullptr;
        if (!sceneStyle) {
            Transform* t = roots[0]->transform()->Find(d.path);
            target = t ? t->gameObject() : nullptr;
        } else {
            // For "Player/Gun/Muzzle" the first segment picks the root Player and Find gets
            // "Gun/Muzzle"; "Player" alone has no slash, so substr takes it all and the root
            // itself is the target.
            std::string_view p = d.path;
            size_t slash = p.find('/');
            std::string_view first = p.substr(0, slash);
            // The first root with the name wins, and the search ends there even when the rest of
            // the path finds nothing beneath it.
            for (GameObject* r : roots)
                if (r->name() == first) {
                    Transform* t = slash == std::string_view::npos
                                       ? r->transform()
                                       : r->transform()->Find(p.substr(slash + 1));
                    target = t ? t->gameObject() : nullptr;
                    break;
                }
        }
        if (!target) {
            ctx.Fail("the reference \"" + d.path + "\" resolves to nothing");
            return false;
        }
        Object* value = target;
        // Without a type the GameObject itself is assigned; with one, its component of that type.
        if (d.type) {
            Component* c = target->GetComponent(*d.type);
            if (!c) {
                ctx.Fail("the reference \"" + d.path + "\" has no " + d.type->name);
                return false;
            }
            value = c;
        }
        // Earlier references stay assigned when a later one fails; the callers then discard the
        // whole tree.
        d.assign(value);
    }
    return true;
}

bool ParseJson(const std::string& text, const std::string& file, json& out) {
    JsonText::Error error;
    if (JsonText::Parse(text, out, error)) return true;
    Log::Error("Prefab: " + file + ": at " + JsonText::Place(text, error.byte) + ": malformed JSON (" +
               error.reason + ")");
    return false;
}

}  // namespace

namespace Prefab {

std::unique_ptr<GameObject> ParseTemplate(const std::string& text, const std::string& file) {
    json j;
    if (!ParseJson(text, file, j)) return nullptr;
    ReadContext ctx(file);
    auto root = ReadObject(j, ctx);
    // The return value can be ignored: a failed resolve is recorded in ctx, which the next test
    // reads.
    if (root && !ctx.failed()) ResolveReferences(ctx, {root.get()}, false);
    if (ctx.failed() || !root) {
        Log::Error("Prefab: " + ctx.error());
        return nullptr;
    }
    return root;
}

std::unique_ptr<GameObject> LoadTemplateFile(const std::string& file) {
    std::string text;
    if (!FileSystem::ReadAllText(file, text)) {
        Log::Error("Prefab: " + file + ": cannot be read");
        return nullptr;
    }
    return ParseTemplate(text, file);
}

// All or nothing: the objects are gathered in `read` and moved to `roots` only at the end, so on
// failure the caller's list is unchanged and the new objects are freed. An empty "roots" array is
// a valid scene and empties the caller's list.
bool ParseScene(const std::string& text, const std::string& file,
                std::vector<std::unique_ptr<GameObject>>& roots) {
    json j;
    if (!ParseJson(text, file, j)) return false;
    ReadContext ctx(file);
    std::vector<std::unique_ptr<GameObject>> read;
    if (!j.is_object() || !j.contains("roots") || !j["roots"].is_array()) {
        ctx.Fail("a scene must be an object with a \"roots\" array");
    } else {
        // Both loops stop at the first error, so a misspelt member is reported before any object
        // is built.
        for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it)
            if (it.key() != "roots" && it.key() != "name") {
                ctx.where = "/" + it.key();
                ctx.Fail("unknown member \"" + it.key() + "\"");
            }
        const json& arr = j["roots"];
        for (size_t i = 0; i < arr.size() && !ctx.failed(); ++i) {
            ctx.where = "/roots/" + std::to_string(i);
            auto r = ReadObject(arr[i], ctx);
            if (r) read.push_back(std::move(r));
        }
        if (!ctx.failed()) {
            std::vector<GameObject*> raw;
            for (auto& r : read) raw.push_back(r.get());
            ResolveReferences(ctx, raw, true);
        }
    }
    if (ctx.failed()) {
        Log::Error("Prefab: " + ctx.error());
        return false;
    }
    roots = std::move(read);
    return true;
}

bool LoadSceneFile(const std::string& file, std::vector<std::unique_ptr<GameObject>>& roots) {
    std::string text;
    if (!FileSystem::ReadAllText(file, text)) {
        Log::Error("Prefab: " + file + ": cannot be read");
        return false;
    }
    return ParseScene(text, file, roots);
}

}  // namespace Prefab

namespace {
// Templates are an asset kind like any other: "Prefab/Bullet/Fireball" finds Fireball.prefab.json.
const bool kTemplatesRegistered = [] {
    // Runs during static initialisation, so RegisterLoader must not rely on globals of other
    // source files being set up yet. A template that fails to load comes back as null.
    Resources::RegisterLoader(".prefab.json", 100,
                              [](const std::string& file, const std::string&) -> std::unique_ptr<Object> {
                                  return Prefab::LoadTemplateFile(file);
                              });
    return true;
}();
}  // namespace

}  // namespace engine
