/*
 * Checks what opening the school store does to a data folder that already holds tables. Each test
 * changes the tables in a transaction, calls restart() so that the store is opened again on the
 * same folder, and then counts rows or reads columns. A plain restart fills in missing tables and
 * keeps the rows that are there, while a reseeding one also replaces tables whose columns are out
 * of date.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SchoolStackFixture.h"
#include "SchoolStore.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::test {
namespace {

using SchoolSeedTest = SchoolStackFixture;

// The table name is joined into the SQL as it stands, so pass plain table names only. A query that
// gives no value returns -1, which fails the greater-than-zero checks and stays distinct from an
// empty table's 0.
std::int64_t schoolSeedRows(localstack::SchoolStore& store, const std::string& table) {
    const auto count = store.firstOf(
        "SELECT COUNT(*) FROM " + table, +[](const SqliteStatement& row) { return row.integer(0); });
    return count.value_or(-1);
}

TEST_F(SchoolSeedTest, ASchoolFromAStackWithoutTheHostsTablesGetsThemSeededAndKeepsItsMessages) {
    const localstack::SchoolMessage kept{.senderId = "5001",
                                         .senderName = "王老师",
                                         .kind = "2",
                                         .classIds = "31",
                                         .content = "上一版留下的通知",
                                         .sentAt = "2026-12-11 08:00:00"};
    const auto id = store().addMessage(kept);
    ASSERT_TRUE(id);
    // As an older stack left it: the gateway's tables only.
    ASSERT_TRUE(store().transaction([](SqliteConnection& connection) {
        for (const char* table :
             {"subjects", "templates", "receipts", "apps", "ads", "courses", "news", "events", "documents",
              "document_quotas", "reports", "course_bag", "course_notes", "feed_posts", "feed_comments",
              "feed_praise", "chat_lines"}) {
            // The first failed drop ends the work with false, and no later table is tried.
            if (!connection.execute(std::string("DROP TABLE ") + table)) {
                return false;
            }
        }
        return true;
    }));

    // The restart replaces the store object, so a reference taken from store() earlier must not be
    // used afterwards; the checks below call store() afresh.
    restart();
    for (const char* table :
         {"subjects", "templates", "apps", "documents", "document_quotas", "course_bag", "feed_posts", "chat_lines"}) {
        SCOPED_TRACE(table);
        EXPECT_GT(schoolSeedRows(store(), table), 0);
    }
    ASSERT_TRUE(store().message(*id));
    EXPECT_EQ(store().message(*id)->content, "上一版留下的通知");

    // A school whose hosts were seeded is left as it is: a deleted template stays deleted.
    const auto templates = schoolSeedRows(store(), "templates");
    ASSERT_TRUE(store().transaction(
        [](SqliteConnection& connection) { return connection.run("DELETE FROM templates WHERE id = 1"); }));
    restart();
    // The count was taken before the delete, so one less shows both that template 1 existed and
    // that the second restart did not bring it back.
    EXPECT_EQ(schoolSeedRows(store(), "templates"), templates - 1);
}

TEST_F(SchoolSeedTest, AReseedBringsTablesOfAnOlderShapeUpToDate) {
    // The query reads a column that olderShape lacks, so it can only give rows once the table has
    // its newer columns.
    struct OlderTable {
        const char* table;
        const char* olderShape;
        const char* readsNewColumn;
    };
    const OlderTable olderTables[] = {
        {"courses", "CREATE TABLE courses(id TEXT PRIMARY KEY, name TEXT)",
         "SELECT subject_id FROM courses ORDER BY id"},
        {"feed_posts", "CREATE TABLE feed_posts(id INTEGER PRIMARY KEY AUTOINCREMENT, content TEXT)",
         "SELECT pictures FROM feed_posts ORDER BY id"},
        {"chat_lines", "CREATE TABLE chat_lines(id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT)",
         "SELECT to_user FROM chat_lines ORDER BY id"},
    };
    ASSERT_TRUE(store().transaction([&olderTables](SqliteConnection& connection) {
        for (const auto& older : olderTables) {
            // The inserted row keeps the old table from being empty, so the row count alone would
            // pass even if the reseed had left the table untouched; the column query is what tells
            // the two apart.
            if (!connection.execute(std::string("DROP TABLE ") + older.table) || !connection.execute(older.olderShape) ||
                !connection.run(std::string("INSERT INTO ") + older.table + "(id) VALUES(1)")) {
                return false;
            }
        }
        return true;
    }));
    restart(true);
    for (const auto& older : olderTables) {
        SCOPED_TRACE(older.table);
        EXPECT_GT(schoolSeedRows(store(), older.table), 0);
        EXPECT_FALSE(store().rowsOf(older.readsNewColumn, +[](const SqliteStatement& row) { return row.text(0); })
                         .empty());
    }
    const auto subjects = store().rowsOf(
        "SELECT subject_id FROM courses ORDER BY id",
        +[](const SqliteStatement& row) { return row.text(0); });
    // Three courses in id order; an extra row left over from the older table would break the
    // match.
    EXPECT_EQ(subjects, (std::vector<std::string>{"2", "3", "1"}));
}

}  // namespace
}  // namespace lumesca::test
