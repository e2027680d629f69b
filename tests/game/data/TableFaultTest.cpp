// A faulty table file fails that table with exactly one error line naming the file, the record
// and the column, and leaves the table as it was.

#include "game/data/AwardTemplate.h"
#include "game/data/FallItemTemplate.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostra {
namespace {

// Builds one fall-item record as JSON. The id and type are pasted in raw, so a case can pass a
// quoted id, 1.5 or 4294967296 to spoil just that column. The extra text goes in after the last
// column and has to bring its own leading comma.
std::string Drop(const std::string& id, const std::string& extra = {}, const std::string& type = "1") {
    return R"({"id": )" + id + R"(, "prefabPath": "Prefab/Drop/Gem", "type": )" + type +
           R"(, "value": 1, "nearGet": 0)" + extra + "}";
}

// One broken input with the fragments its error line must contain. The fragments are searched for
// separately, so the wording around them can change without breaking a case.
struct FaultCase {
    const char* what;
    std::string text;
    std::vector<std::string> needles;  // all must appear in the one error line
};

TEST(TableFault, EachFaultGivesOneLineNamingWhere) {
    // Only a name here: the text is passed in directly, and the error line must quote this name
    // back.
    const std::string file = "Data/FallItemTemplate.json";
    // Record positions count from 0, so ids 1, 5, 3 put the fault at record 2 (id 3). When the id
    // itself is missing or has the wrong type, no id can be shown, and those needles expect a
    // comma right after the position. 4294967296 is 2^32, just past what 32 bits can hold.
    const FaultCase cases[] = {
        {"malformed JSON", R"({"records": [)" + Drop("1") + ",", {file, "malformed JSON"}},
        {"not an object", R"([1, 2])", {file, "expected an object"}},
        {"records missing", R"({})", {file, "\"records\" is missing"}},
        {"records not an array", R"({"records": {}})", {file, "\"records\" must be an array"}},
        {"unknown top-level member",
         R"({"records": [], "version": 2})",
         {file, "unknown member \"version\""}},
        {"record not an object",
         R"({"records": [)" + Drop("1") + R"(, 7]})",
         {file, "record 1:", "expected an object"}},
        {"unsorted",
         R"({"records": [)" + Drop("1") + "," + Drop("5") + "," + Drop("3") + "]}",
         {file, "record 2 (id 3)", "column \"id\"", "3 follows 5"}},
        {"duplicate id",
         R"({"records": [)" + Drop("1") + "," + Drop("1") + "]}",
         {file, "record 1 (id 1)", "column \"id\"", "duplicate id 1"}},
        {"missing column",
         R"({"records": [)" + Drop("1") + R"(, {"id": 2, "prefabPath": "p", "type": 1, "value": 1}]})",
         {file, "record 1 (id 2)", "column \"nearGet\"", "missing"}},
        {"missing id",
         R"({"records": [{"prefabPath": "p", "type": 1, "value": 1, "nearGet": 0}]})",
         {file, "record 0,", "column \"id\"", "missing"}},
        {"unknown member",
         R"({"records": [)" + Drop("4", R"(, "nearget": 1)") + "]}",
         {file, "record 0 (id 4)", "unknown member \"nearget\""}},
        {"string for an int",
         R"({"records": [)" + Drop("4", "", R"("1")") + "]}",
         {file, "record 0 (id 4)", "column \"type\"", "expected an integer, found a string"}},
        {"fraction for an int",
         R"({"records": [)" + Drop("4", "", "1.5") + "]}",
         {file, "column \"type\"", "expected an integer, found a fractional number"}},
        {"int out of range",
         R"({"records": [)" + Drop("4", "", "4294967296") + "]}",
         {file, "column \"type\"", "out of the 32-bit range"}},
        {"id of the wrong type",
         R"({"records": [)" + Drop(R"("4")") + "]}",
         {file, "record 0,", "column \"id\"", "expected an integer"}},
        {"null for a string",
         R"({"records": [{"id": 1, "prefabPath": null, "type": 1, "value": 1, "nearGet": 0}]})",
         {file, "record 0 (id 1)", "column \"prefabPath\"", "expected a string, found null"}},
        // Refused before any value is built: under the sanitizers building 300,000 levels of
        // arrays took a second and more, a few million over ten seconds and gigabytes.
        {"deep nesting",
         R"({"records": [{"id": )" + std::string(300000, '[') + std::string(300000, ']') + "}]}",
         {file, "malformed JSON", "nest deeper than 64 levels"}},
        {"number beyond a double",
         R"({"records": [)" + Drop("4", "", "1e400") + "]}",
         {file, "malformed JSON", "1e400"}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        FallItemTemplate table;
        // A good load comes first, so that the failed one has a record it could lose.
        ASSERT_TRUE(table.LoadText(R"({"records": [)" + Drop("9") + "]}", file));
        // Capture starts after the good load, so only lines from the faulty one are counted.
        engine::LogCapture log;
        EXPECT_FALSE(table.LoadText(c.text, file));
        std::vector<std::string> errors = log.Lines(engine::LogLevel::Error);
        // The needle loop reads errors[0], so this has to be an ASSERT. A failure here ends the
        // test and skips the remaining cases.
        ASSERT_EQ(errors.size(), 1u);
        // Counts entries of every level. Together with the single error above, this means no
        // warning or info line came with it.
        EXPECT_EQ(log.entries().size(), 1u);
        for (const std::string& n : c.needles)
            EXPECT_NE(errors[0].find(n), std::string::npos) << errors[0] << "\nlacks: " << n;
        EXPECT_EQ(table.RecordCount(), 1);  // unchanged
        // Id 9 appears in none of the faulty texts, so finding it shows that the earlier record
        // survived.
        EXPECT_NE(table.GetFallItemInfo(9), nullptr);
    }
}

TEST(TableFault, ArrayAndFloatColumnsCheckTheirElements) {
    const std::string file = "Data/AwardTemplate.json";
    // A complete award record in which only the value and allowedBullet columns vary. Both are
    // pasted in raw, so strings need their own quotes.
    auto award = [](const std::string& value, const std::string& allowed) {
        return R"({"records": [{"id": 1000, "type": 14, "value": )" + value +
               R"(, "image": "", "maxGetNum": 1, "tips": "", "desc": 1, "allowedBullet": )" + allowed +
               R"(, "bulletRate": []}]})";
    };
    // Elements count from 0 as well, so in [5, "9"] the bad one is element 1. 1e40 still fits a
    // double but not a float (about 3.4e38), so it parses and is refused at the column, while
    // 1e400 in the test above already fails as malformed JSON.
    const FaultCase cases[] = {
        {"array expected",
         award("0.5", "5"),
         {"column \"allowedBullet\"", "expected an array of integers, found an integer"}},
        {"bad element",
         award("0.5", R"([5, "9"])"),
         {"column \"allowedBullet\"", "element 1", "expected an integer"}},
        {"fraction element",
         award("0.5", "[5, 9.5]"),
         {"column \"allowedBullet\"", "element 1", "fractional"}},
        {"string for a float",
         award(R"("0.5")", "[]"),
         {"column \"value\"", "expected a number, found a string"}},
        {"float out of range", award("1e40", "[]"), {"column \"value\"", "out of the float range"}},
        {"bool for a float", award("true", "[]"), {"column \"value\"", "found a boolean"}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is loaded beforehand here, so being left unchanged means a record count of 0.
        AwardTemplate table;
        engine::LogCapture log;
        EXPECT_FALSE(table.LoadText(c.text, file));
        std::vector<std::string> errors = log.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // File and record are the same for each case, so they are checked here and the needles
        // name only the column and the complaint.
        EXPECT_NE(errors[0].find(file), std::string::npos);
        EXPECT_NE(errors[0].find("record 0 (id 1000)"), std::string::npos) << errors[0];
        for (const std::string& n : c.needles)
            EXPECT_NE(errors[0].find(n), std::string::npos) << errors[0] << "\nlacks: " << n;
        EXPECT_EQ(table.RecordCount(), 0);
    }
}

TEST(TableFault, GoodTextLogsNothing) {
    FallItemTemplate table;
    engine::LogCapture log;
    // The ids cover a negative, zero and the largest 32-bit integer, in ascending signed order.
    // Comparing them as unsigned would put -3 last and make this good table look unsorted.
    EXPECT_TRUE(table.LoadText(
        R"({"records": [)" + Drop("-3") + "," + Drop("0") + "," + Drop("2147483647") + "]}", "f"));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_NE(table.GetFallItemInfo(-3), nullptr);
    EXPECT_NE(table.GetFallItemInfo(2147483647), nullptr);
}

}  // namespace
}  // namespace ostra
