#pragma once
// Base of the ten read-only data tables: the version counter and what the loader needs to
// fill a table from its file without knowing its record type. The record-typed part is
// RecordTable; each named table (RoleTemplate, ...) gives its lookups their names on top.

#include <cstdint>
#include <string>
#include <string_view>

namespace ostra {

class DataTable {
public:
    virtual ~DataTable() = default;
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    /// Advances the version; records are restamped when they are next handed out.
    void Reset() { mVersion += 1; }
    /// How many records the table holds.
    virtual int RecordCount() const = 0;
    /// Replaces the records with those of a table file's text. On any fault in the text the
    /// table is left unchanged and one error line names `file`, the record and the column.
    virtual bool LoadText(std::string_view text, const std::string& file) = 0;

    /// Version counter: 1 when the table is created, +1 per Reset.
    int32_t mVersion = 1;

protected:
    DataTable() = default;
};

}  // namespace ostra
