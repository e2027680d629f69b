#pragma once
// What every record class of the data tables has, written once. A record class names its
// columns once, in table order, as a list macro of COLUMN(type, property, field) entries and
// expands OSTRA_DATA_RECORD(Record, Table, list) in its body, which gives it:
//   - per column a read-only property (numbers by value, strings and arrays by reference) and
//     the private field behind it, value-initialised;
//   - `Record* Init(int version, Table::IDataGetter*)`: stamps the table version (written only
//     when it differs) and answers the record itself. The records of these tables refer to no
//     other record of their table, so the getter is not needed;
//   - `std::string ToString() const`: the one-line dump "[Record]{col:value, ...}";
//   - `static std::span<const DataColumn<Record>> Columns()`: the layout that reads the table
//     file and writes the dump, so the two cannot disagree about the columns or their order;
//   - last, `int32_t mVersion`: the version the record was last stamped with (0 until first
//     handed out).

#include "game/data/DataColumn.h"

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace ostra {

/// How a record's property hands out its column.
template <class T>
using ColumnValue = std::conditional_t<std::is_arithmetic_v<T>, T, const T&>;

}  // namespace ostra

#define OSTRA_RECORD_PROPERTY_(type, property, field) \
    ::ostra::ColumnValue<type> property() const { return field; }
#define OSTRA_RECORD_COLUMN_(type, property, field) {#property, &Self_::field},
#define OSTRA_RECORD_FIELD_(type, property, field) type field{};

#define OSTRA_DATA_RECORD(Record, Table, COLUMNS)                                                   \
public:                                                                                             \
    COLUMNS(OSTRA_RECORD_PROPERTY_)                                                                 \
    Record* Init(int version, Table::IDataGetter* /*getter*/) {                                     \
        if (mVersion != version) mVersion = version;                                                \
        return this;                                                                                \
    }                                                                                               \
    std::string ToString() const { return ::ostra::DumpRecord<Record>(#Record, *this, Columns()); } \
    static std::span<const ::ostra::DataColumn<Record>> Columns() {                                 \
        using Self_ = Record;                                                                       \
        static const ::ostra::DataColumn<Record> columns[] = {COLUMNS(OSTRA_RECORD_COLUMN_)};       \
        return columns;                                                                             \
    }                                                                                               \
                                                                                                    \
private:                                                                                            \
    COLUMNS(OSTRA_RECORD_FIELD_)                                                                    \
                                                                                                    \
public:                                                                                             \
    int32_t mVersion = 0;
