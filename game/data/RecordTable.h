#pragma once
// The one table mechanism behind all ten data tables: records sorted by ascending id, a binary
// search that stamps what it hands out with the table version, and the all-records walk. The
// named tables (RoleTemplate, BulletTemplate, ...) are thin wrappers that give these their
// names and their getter object.
//
// Records are stored by value and never move after loading, so the `const Record*` that
// callers keep stay valid for the life of the table.

#include "game/data/DataColumn.h"
#include "game/data/DataTable.h"
#include "game/data/TableReader.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

template <class Record>
class RecordTable : public DataTable {
public:
    int RecordCount() const override { return static_cast<int>(records_.size()); }

    bool LoadText(std::string_view text, const std::string& file) override {
        std::span<const DataColumn<Record>> columns = Record::Columns();
        std::vector<ColumnSpec> specs;
        specs.reserve(columns.size());
        for (const auto& c : columns) specs.push_back({c.name, c.kind()});
        std::vector<std::vector<DataCell>> rows;
        if (!TableReader::Read(text, file, specs, rows)) return false;
        std::vector<Record> records(rows.size());
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < columns.size(); ++c) AssignCell(records[r], columns[c], std::move(rows[r][c]));
        records_ = std::move(records);
        return true;
    }

protected:
    RecordTable() = default;

    /// Binary search by id; the found record is stamped through `getter` and returned.
    template <class Getter>
    const Record* Find(int id, Getter* getter) {
        size_t lo = 0;
        size_t hi = records_.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            Record& record = records_[mid];
            if (id == record.id()) return record.Init(mVersion, getter);
            if (id > record.id())
                lo = mid + 1;
            else
                hi = mid;
        }
        return nullptr;
    }

    /// Stamps and appends every record in stored order; `list` is not cleared first.
    template <class Getter>
    int AppendAll(std::vector<const Record*>& list, Getter* getter) {
        list.reserve(list.size() + records_.size());
        for (Record& record : records_) list.push_back(record.Init(mVersion, getter));
        return static_cast<int>(records_.size());
    }

private:
    std::vector<Record> records_;
};

}  // namespace ostra
