#pragma once
// Reading and writing record members, shared by the record kinds' .cpp files only (this header
// pulls in the full JSON library). A record kind lists its members once, in file order, in a
// `static void Fields(Self& self, Visitor& v)` template that calls `v(name, field)` for each field
// and `v.ReadOnly(name, value)` for each read-only property; WriteFields and ReadFields run that
// one list to write and to read the record.
//
// Each reader leaves the field alone when the member is absent and throws std::runtime_error
// naming the member when it has the wrong type or range, so that a damaged file is refused
// rather than half-read.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

namespace ostra::RecordJson {

using Json = nlohmann::ordered_json;

void Read(const Json& o, const char* name, bool& field);
void Read(const Json& o, const char* name, int32_t& field);
void Read(const Json& o, const char* name, int64_t& field);
void Read(const Json& o, const char* name, float& field);
/// Sets each entry of the member into `field`, keeping entries the text does not mention.
/// Keys are the decimal text of the integer key.
void Read(const Json& o, const char* name, std::map<int32_t, int32_t>& field);
/// A string member; null is the absent (empty) string.
void Read(const Json& o, const char* name, std::string& field);
/// An enumeration member, written as its number.
template <class E>
requires std::is_enum_v<E>
void Read(const Json& o, const char* name, E& field) {
    auto number = static_cast<std::underlying_type_t<E>>(field);
    Read(o, name, number);
    field = static_cast<E>(number);
}

/// A member's JSON value: numbers and booleans as they are, enumerations as their number.
template <class T>
Json ToJson(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(value);
    else
        return value;
}
/// Writes a map with its keys as text.
Json ToJson(const std::map<int32_t, int32_t>& map);
/// Writes the empty string as null: a string never set is absent.
Json ToJson(const std::string& text);
/// Writes a missing value as null.
Json ToJson(const std::optional<int32_t>& value);

/// Visitor of Fields that appends each member to a JSON object, in the order shown.
class Writer {
public:
    explicit Writer(Json& o) : o_(o) {}
    template <class T>
    void operator()(const char* name, const T& field) {
        o_[name] = ToJson(field);
    }
    /// A read-only property is written like a field.
    template <class T>
    void ReadOnly(const char* name, const T& value) {
        o_[name] = ToJson(value);
    }

private:
    Json& o_;
};

/// Visitor of Fields that assigns each member present in a JSON object to its field.
class Reader {
public:
    explicit Reader(const Json& o) : o_(o) {}
    template <class T>
    void operator()(const char* name, T& field) {
        Read(o_, name, field);
    }
    /// A read-only property is never read back: the fields behind it are the truth.
    template <class T>
    void ReadOnly(const char* /*name*/, const T& /*value*/) {}

private:
    const Json& o_;
};

/// Appends every member of `record` to `o`, as its kind's Fields lists them.
template <class R>
void WriteFields(const R& record, Json& o) {
    Writer writer(o);
    R::Fields(record, writer);
}

/// Assigns every member of `o` that `record`'s kind lists in its Fields; see Reader.
template <class R>
void ReadFields(R& record, const Json& o) {
    Reader reader(o);
    R::Fields(record, reader);
}

}  // namespace ostra::RecordJson
