#pragma once
// The one table mechanism behind all ten data tables: records sorted by ascending id, a binary
// search that stamps what it hands out with the table version, the all-records walk and the
// getter object handed to records. A named table (RoleTemplate, BulletTemplate, ...) is
// declared with OSTRA_DATA_TABLE (below), which gives these their names as thin forwards.
//
// Records are stored by value and never move after loading, so the `const Record*` that
// callers keep stay valid for the life of the table.

#include "game/data/DataColumn.h"
#include "game/data/DataTable.h"
#include "game/data/TableReader.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

/// What every table's IDataGetter is: one lookup from id to record of that table.
template <class Record>
class RecordGetter {
public:
    virtual ~RecordGetter() = default;
    /// The record with this id, or null.
    virtual const Record* Get(int id) = 0;
};

template <class Table, class Record>
class RecordTable : public DataTable {
public:
    /// The table's getter: one function bound to the table's own lookup. Defined below, once
    /// `Table::IDataGetter` is known.
    class DataGetter;

    ~RecordTable() override;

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
            for (size_t c = 0; c < columns.size(); ++c)
                AssignCell(records[r], columns[c], std::move(rows[r][c]));
        records_ = std::move(records);
        return true;
    }

    /// The getter handed to records; made on first use, the same object afterwards.
    DataGetter* DataGetterObject();

    std::unique_ptr<DataGetter> mDataGetterObject;

protected:
    RecordTable() = default;

    /// Binary search by id; the found record is stamped with the version and returned.
    const Record* Lookup(int id) {
        size_t lo = 0;
        size_t hi = records_.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            Record& record = records_[mid];
            if (id == record.id()) return record.Init(mVersion, DataGetterObject());
            if (id > record.id())
                lo = mid + 1;
            else
                hi = mid;
        }
        return nullptr;
    }

    /// Stamps and appends every record in stored order; `list` is not cleared first.
    int AppendAll(std::vector<const Record*>& list) {
        list.reserve(list.size() + records_.size());
        for (Record& record : records_) list.push_back(record.Init(mVersion, DataGetterObject()));
        return static_cast<int>(records_.size());
    }

private:
    std::vector<Record> records_;
};

template <class Table, class Record>
class RecordTable<Table, Record>::DataGetter final : public Table::IDataGetter {
public:
    explicit DataGetter(std::function<const Record*(int)> getter) : getter_(std::move(getter)) {}
    const Record* Get(int id) override { return getter_(id); }

private:
    std::function<const Record*(int)> getter_;
};

template <class Table, class Record>
RecordTable<Table, Record>::~RecordTable() = default;

template <class Table, class Record>
typename RecordTable<Table, Record>::DataGetter* RecordTable<Table, Record>::DataGetterObject() {
    if (!mDataGetterObject)
        mDataGetterObject = std::make_unique<DataGetter>([this](int id) { return Lookup(id); });
    return mDataGetterObject.get();
}

}  // namespace ostra

/// Declares the table class `Table` of records `Record` (declared before, defined after) with
/// the names its users know, on top of RecordTable:
///   - `TableName`, the class name, which is also the table file's name;
///   - `IDataGetter`, the interface handed to records, whose one operation is the lookup
///     `Get<Record>(int id)`;
///   - `const Record* Get<Record>(int id)`: the record with this id, stamped with the current
///     version; null when there is none;
///   - `int Get<Record>Items(std::vector<const Record*>& list)`: appends every record in id order
///     to `list` (not cleared first) and answers the table size.
/// The two lookups are defined in the table's .cpp (`return Lookup(id);`, `return
/// AppendAll(list);`), where the record class is complete.
#define OSTRA_DATA_TABLE(Table, Record)                              \
    class Table final : public ::ostra::RecordTable<Table, Record> { \
    public:                                                          \
        static constexpr std::string_view TableName = #Table;        \
        struct IDataGetter : ::ostra::RecordGetter<Record> {         \
            const Record* Get##Record(int id) { return Get(id); }    \
        };                                                           \
        const Record* Get##Record(int id);                           \
        int Get##Record##Items(std::vector<const Record*>& list);    \
    }
