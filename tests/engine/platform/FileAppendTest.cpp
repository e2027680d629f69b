/*
 * Checks that records are appended in order, one per line, to an owner-only file whose missing
 * folders are created on the way.
 */
#include "engine/platform/FileAppend.h"
#include "engine/platform/FileSystem.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace engine;

TEST(FileAppend, AppendsWholeLinesToAPrivateFile) {
    ostra_test::TempDir dir;
    std::string path = FileSystem::Combine(dir.path(), "deep/er/log.jsonl");
    ASSERT_TRUE(FileAppend::AppendLine(path, R"({"a":1})"));
    ASSERT_TRUE(FileAppend::AppendLine(path, R"({"b":2})"));
    EXPECT_FALSE(FileAppend::AppendLine(path, "two\nlines")) << "one record is one line";
    std::string text;
    ASSERT_TRUE(FileSystem::ReadAllText(path, text));
    // The refused two-line record must leave no trace, not even its first half.
    EXPECT_EQ(text, "{\"a\":1}\n{\"b\":2}\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The parent here is a regular file, so no folder can be made.
    EXPECT_FALSE(FileAppend::AppendLine(FileSystem::Combine(path, "under-a-file"), "x"));
}
