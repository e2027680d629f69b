/*
 * Converts single record members between JSON and C++ fields, with the checks that refuse a wrong
 * type or range. Reader calls the Read overload matching each field, and Writer calls ToJson. A
 * bad member throws after the members listed before it have already been assigned, so a caller
 * should read into a fresh record and keep it only on success, as DataMng::SetData does.
 */
#include "game/persist/RecordJson.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace ostra::RecordJson {
namespace {

const Json* Member(const Json& o, const char* name) {
    auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}

[[noreturn]] void Fail(const std::string& name, const char* expected, const Json& value) {
    throw std::runtime_error("member \"" + name + "\" should be " + expected + " but is " + value.dump());
}

template <class Int>
Int ToInt(const std::string& name, const Json& v) {
    // is_number_integer is also true for unsigned values, so these are split off and compared as
    // uint64_t; reading a huge one as int64_t could wrap to a negative number. For a 32-bit field,
    // 3000000000 exceeds 2147483647 and fails, and so does 5.0, which is stored as a
    // floating-point number.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        int64_t n = v.get<int64_t>();
        if (n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max())
            return static_cast<Int>(n);
    } else if (v.is_number_unsigned()) {
        uint64_t n = v.get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(n);
    }
    Fail(name, sizeof(Int) == 4 ? "a 32-bit integer" : "a 64-bit integer", v);
}

int32_t KeyToInt(const std::string& name, const std::string& key) {
    int32_t n = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, n);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the
    // end check refuses it.
    if (key.empty() || ec != std::errc() || ptr != end)
        throw std::runtime_error("member \"" + name + "\" has key \"" + key +
                                 "\" that is not a 32-bit integer");
    return n;
}

const Json& Object(const std::string& name, const Json& v) {
    if (!v.is_object()) Fail(name, "an object", v);
    return v;
}

}  // namespace

void Read(const Json& o, const char* name, bool& field) {
    if (const Json* v = Member(o, name)) {
        if (!v->is_boolean()) Fail(name, "true or false", *v);
        field = v->get<bool>();
    }
}

void Read(const Json& o, const char* name, int32_t& field) {
    if (const Json* v = Member(o, name)) field = ToInt<int32_t>(name, *v);
}

void Read(const Json& o, const char* name, int64_t& field) {
    if (const Json* v = Member(o, name)) field = ToInt<int64_t>(name, *v);
}

void Read(const Json& o, const char* name, float& field) {
    if (const Json* v = Member(o, name)) {
        if (!v->is_number()) Fail(name, "a number", *v);
        double d = v->get<double>();
        // Checked before the cast, because converting a double outside float's range is undefined;
        // 1e39 is refused here. The negated form also refuses NaN.
        if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
            Fail(name, "a single-precision number", *v);
        field = static_cast<float>(d);
    }
}

void Read(const Json& o, const char* name, std::map<int32_t, int32_t>& field) {
    if (const Json* v = Member(o, name)) {
        // Read everything first so a bad entry leaves the map as it was.
        std::map<int32_t, int32_t> merged = field;
        // Entries overwrite or extend the copy: a field {1:5, 2:6} read with {"2":9, "3":1}
        // becomes {1:5, 2:9, 3:1}.
        for (auto it = Object(name, *v).begin(); it != v->end(); ++it)
            merged[KeyToInt(name, it.key())] = ToInt<int32_t>(std::string(name) + "." + it.key(), it.value());
        field = std::move(merged);
    }
}

void Read(const Json& o, const char* name, std::string& field) {
    if (const Json* v = Member(o, name)) {
        // Null empties the field, matching ToJson, which writes an empty string as null; an absent
        // member leaves it alone.
        if (v->is_null())
            field.clear();
        else if (v->is_string())
            field = v->get<std::string>();
        else
            Fail(name, "a string or null", *v);
    }
}

Json ToJson(const std::string& text) {
    if (text.empty()) return nullptr;
    return text;
}

Json ToJson(const std::optional<int32_t>& value) {
    if (!value) return nullptr;
    return *value;
}

Json ToJson(const std::map<int32_t, int32_t>& map) {
    // Starting from an object makes an empty map come out as {}; a null would be refused when read
    // back.
    Json o = Json::object();
    for (const auto& [k, v] : map) o[std::to_string(k)] = v;
    return o;
}

}  // namespace ostra::RecordJson
