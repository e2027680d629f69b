#pragma once
// Reads the text of a table file into rows of cells, checking it against the record's columns.
// The file is a JSON object {"records": [ {...}, ... ]}; each record has exactly one member per
// column, of the column's kind, and the ids ascend strictly. JSON stays inside the .cpp.

#include "game/data/DataColumn.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class TableReader {
public:
    /// Fills `rows` (one cell per column, in column order) and answers true; on the first fault
    /// logs one error naming `file`, the record (index and id when known) and the column, and
    /// answers false with `rows` unspecified. The first column must be the int column "id".
    static bool Read(std::string_view text, const std::string& file, std::span<const ColumnSpec> columns,
                     std::vector<std::vector<DataCell>>& rows);
};

}  // namespace ostra
