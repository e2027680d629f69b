#pragma once
// The column layout of a record class: each column's name and the private field it fills.
// One layout per record drives reading a table file and writing the record's one-line dump,
// so the two can never disagree about the columns or their order.

#include "game/base/ValueText.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostra {

/// What a column holds; the order matches DataColumn::Field and DataCell.
enum class ColumnKind { Int, Float, String, Bool, IntArray, FloatArray, StringArray };

/// Name of a kind as a table author would say it ("integer", "array of floats").
std::string_view ColumnKindName(ColumnKind kind);

/// One value read from a table file, before it is moved into its record.
using DataCell = std::variant<int32_t, float, std::string, bool, std::vector<int32_t>, std::vector<float>,
                              std::vector<std::string>>;

/// A column's name and kind, without the record type (what the file reader needs).
struct ColumnSpec {
    std::string_view name;
    ColumnKind kind;
};

/// A column of record class R: its property name and the field behind it.
template <class R>
struct DataColumn {
    using Field =
        std::variant<int32_t R::*, float R::*, std::string R::*, bool R::*, std::vector<int32_t> R::*,
                     std::vector<float> R::*, std::vector<std::string> R::*>;
    std::string_view name;
    Field field;

    ColumnKind kind() const { return static_cast<ColumnKind>(field.index()); }
};

/// The record's dump: "[Name]{col:value, col:value}", columns in layout order.
template <class R>
std::string DumpRecord(std::string_view recordName, const R& record, std::span<const DataColumn<R>> columns) {
    std::string out;
    out.append("[").append(recordName).append("]{");
    bool first = true;
    for (const DataColumn<R>& c : columns) {
        if (!first) out += ", ";
        first = false;
        out.append(c.name).append(":");
        std::visit([&](auto member) { out += ValueText::Of(record.*member); }, c.field);
    }
    out += "}";
    return out;
}

/// Moves one read value into the record's field for that column. The kinds were checked by
/// the reader, so a mismatch here is a programming error and leaves the field unchanged.
template <class R>
void AssignCell(R& record, const DataColumn<R>& column, DataCell&& cell) {
    std::visit(
        [&](auto member) {
            using V = std::remove_reference_t<decltype(record.*member)>;
            if (auto* v = std::get_if<V>(&cell)) record.*member = std::move(*v);
        },
        column.field);
}

}  // namespace ostra
