/*
 * Parses a table text as JSON, checks it against a column layout and turns each record into a row
 * of typed cells. Read walks the records and their columns; ReadCell picks the conversion by
 * column kind and hands over to ReadValue or ReadArray, which both rest on ReadScalar. These
 * helpers report failure as a reason text, empty on success, and context is added on the way up:
 * the element in ReadArray, then column, record and file in Read and Fail. Reading ends at the
 * first fault.
 */
#include "game/data/TableReader.h"

#include "engine/core/JsonText.h"
#include "game/base/OstraDebug.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace ostra {

// The words are phrased to follow "expected" in Mismatch. ReadArray uses them for whole array
// columns, while ReadScalar passes its own wording for single values.
std::string_view ColumnKindName(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Int: return "an integer";
        case ColumnKind::Float: return "a number";
        case ColumnKind::String: return "a string";
        case ColumnKind::Bool: return "true or false";
        case ColumnKind::IntArray: return "an array of integers";
        case ColumnKind::FloatArray: return "an array of numbers";
        case ColumnKind::StringArray: return "an array of strings";
    }
    return "a value";
}

namespace {

using nlohmann::json;

std::string_view JsonKindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a fractional number";
        default: return "an unsupported value";
    }
}

// Gives the number only if it is stored as a whole number and fits 32 bits; 2.0 is stored as a
// fraction and is refused like 2.5.
std::optional<int32_t> AsInt(const json& j) {
    // The unsigned case must come first, because is_number_integer is also true for unsigned
    // values. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range test
    // below.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

std::optional<float> AsFloat(const json& j) {
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    // The range is tested in double, before narrowing, because converting a value beyond the float
    // range is undefined. So 1e39 is refused, while 0.1 passes and is merely rounded to the
    // nearest float.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(v);
}

std::string Mismatch(const json& found, std::string_view expected) {
    return "expected " + std::string(expected) + ", found " + std::string(JsonKindName(found));
}

// One scalar of the given kind (Int, Float, String or Bool); an empty reason on success.
template <class T>
std::string ReadScalar(const json& j, T& out) {
    if constexpr (std::is_same_v<T, int32_t>) {
        if (auto v = AsInt(j)) {
            out = *v;
            return {};
        }
        // A whole number can fail AsInt only by its size, so 3000000000 is reported as out of
        // range, while 2.5 is reported as the wrong kind.
        return j.is_number_integer() ? "integer out of the 32-bit range" : Mismatch(j, "an integer");
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto v = AsFloat(j)) {
            out = *v;
            return {};
        }
        // Whole numbers are welcome in a float column: 3 is read as 3.0. Only a number of
        // excessive size reaches the first message.
        return j.is_number() ? "number out of the float range" : Mismatch(j, "a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) {
            out = j.get<std::string>();
            return {};
        }
        return Mismatch(j, "a string");
    } else {
        if (j.is_boolean()) {
            out = j.get<bool>();
            return {};
        }
        return Mismatch(j, "true or false");
    }
}

// Converts into a local first, so the cell keeps its old content when the value is refused. The
// type T also decides which alternative the cell holds afterwards, and readers must ask for that
// same type.
template <class T>
std::string ReadValue(const json& j, DataCell& cell) {
    T value{};
    std::string reason = ReadScalar(j, value);
    if (reason.empty()) cell = std::move(value);
    return reason;
}

// Reads all elements into a local list and stores it only when each one converted. An empty array
// is valid and gives an empty list. T cannot be bool here, since elements of vector<bool> do not
// bind to the T& that ReadScalar takes.
template <class T>
std::string ReadArray(const json& j, ColumnKind kind, DataCell& cell) {
    if (!j.is_array()) return Mismatch(j, ColumnKindName(kind));
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        std::string reason = ReadScalar(j[i], values[i]);
        // The index counts from 0: [1, 2.5] in an integer array column gives "element 1: expected
        // an integer, found a fractional number".
        if (!reason.empty()) return "element " + std::to_string(i) + ": " + reason;
    }
    cell = std::move(values);
    return {};
}

// Converts one value to its column's kind; answers why not, or an empty text on success.
std::string ReadCell(const json& j, ColumnKind kind, DataCell& cell) {
    switch (kind) {
        case ColumnKind::Int: return ReadValue<int32_t>(j, cell);
        case ColumnKind::Float: return ReadValue<float>(j, cell);
        case ColumnKind::String: return ReadValue<std::string>(j, cell);
        case ColumnKind::Bool: return ReadValue<bool>(j, cell);
        case ColumnKind::IntArray: return ReadArray<int32_t>(j, kind, cell);
        case ColumnKind::FloatArray: return ReadArray<float>(j, kind, cell);
        case ColumnKind::StringArray: return ReadArray<std::string>(j, kind, cell);
    }
    return "unsupported column kind";
}

// The constant false lets Read log and leave in one statement. An empty `where` drops its
// separator too, for faults that concern the file as a whole.
bool Fail(const std::string& file, const std::string& where, const std::string& reason) {
    OstraDebug::Error("Data table " + file + ": " + where + (where.empty() ? "" : ": ") + reason);
    return false;
}

std::string RecordPlace(size_t index, std::optional<int32_t> id) {
    std::string s = "record " + std::to_string(index);
    if (id) s += " (id " + std::to_string(*id) + ")";
    return s;
}

}  // namespace

bool TableReader::Read(std::string_view text, const std::string& file, std::span<const ColumnSpec> columns,
                       std::vector<std::vector<DataCell>>& rows) {
    rows.clear();
    // Checked before any parsing because the id handling below takes the first cell of each row as
    // an int32_t.
    if (columns.empty() || columns.front().name != "id" || columns.front().kind != ColumnKind::Int)
        return Fail(file, "", "the record layout does not start with the int column \"id\"");

    json root;
    if (engine::JsonText::Error error; !engine::JsonText::Parse(text, root, error))
        return Fail(file, "", "malformed JSON: " + error.reason);
    if (!root.is_object())
        return Fail(file, "",
                    "expected an object {\"records\": [...]}, found " + std::string(JsonKindName(root)));
    for (const auto& [key, value] : root.items())
        if (key != "records")
            return Fail(file, "", "unknown member \"" + key + "\" (only \"records\" is allowed)");
    auto recordsIt = root.find("records");
    if (recordsIt == root.end()) return Fail(file, "", "member \"records\" is missing");
    const json& records = *recordsIt;
    if (!records.is_array())
        return Fail(file, "", "\"records\" must be an array, found " + std::string(JsonKindName(records)));

    rows.reserve(records.size());
    std::optional<int32_t> previousId;
    for (size_t i = 0; i < records.size(); ++i) {
        const json& rec = records[i];
        if (!rec.is_object())
            return Fail(file, RecordPlace(i, std::nullopt),
                        "expected an object, found " + std::string(JsonKindName(rec)));

        std::optional<int32_t> id;
        // This early look at the id serves only the error texts. A missing or unusable id leaves
        // it empty here and is reported by the column loop; with id 7 the second record is called
        // "record 1 (id 7)".
        if (auto it = rec.find("id"); it != rec.end()) id = AsInt(*it);
        const std::string place = RecordPlace(i, id);

        // Unknown members are looked for before missing ones, so a misspelled column name is
        // reported by the spelling found in the file. Together the two loops demand exactly the
        // layout's set of names.
        for (const auto& [key, value] : rec.items()) {
            bool known = false;
            for (const ColumnSpec& c : columns) known = known || c.name == key;
            if (!known) return Fail(file, place, "unknown member \"" + key + "\"");
        }

        std::vector<DataCell> row;
        row.reserve(columns.size());
        for (const ColumnSpec& c : columns) {
            const std::string column = place + ", column \"" + std::string(c.name) + "\"";
            auto it = rec.find(std::string(c.name));
            if (it == rec.end()) return Fail(file, column, "missing");
            DataCell cell;
            if (std::string reason = ReadCell(*it, c.kind, cell); !reason.empty())
                return Fail(file, column, reason);
            // Cells are appended in layout order, whatever the order of members in the record, so
            // a column's position in `columns` is also its position in the row.
            row.push_back(std::move(cell));
        }

        // The layout check made the first column an Int and ReadCell has succeeded for it, so this
        // get cannot throw.
        const int32_t rowId = std::get<int32_t>(row.front());
        // Comparing with the previous id alone finds every duplicate, because the ids so far
        // ascend. After 1, 3 another 3 is a duplicate and a 2 is out of order. The first record
        // has nothing to compare with, so it may have any id, even a negative one.
        if (previousId && rowId == *previousId)
            return Fail(file, place + ", column \"id\"", "duplicate id " + std::to_string(rowId));
        if (previousId && rowId < *previousId)
            return Fail(
                file, place + ", column \"id\"",
                "ids must ascend: " + std::to_string(rowId) + " follows " + std::to_string(*previousId));
        previousId = rowId;
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace ostra
