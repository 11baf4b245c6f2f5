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
              "document_quotas", "reports", "course_bag", "course_notes"}) {
            if (!connection.execute(std::string("DROP TABLE ") + table)) {
                return false;
            }
        }
        return true;
    }));

    restart();
    for (const char* table :
         {"subjects", "templates", "apps", "documents", "document_quotas", "course_bag"}) {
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
    EXPECT_EQ(schoolSeedRows(store(), "templates"), templates - 1);
}

TEST_F(SchoolSeedTest, AReseedBringsTablesOfAnOlderShapeUpToDate) {
    ASSERT_TRUE(store().transaction([](SqliteConnection& connection) {
        return connection.execute("DROP TABLE courses") &&
               connection.execute("CREATE TABLE courses(id TEXT PRIMARY KEY, name TEXT NOT NULL)");
    }));
    restart(true);
    EXPECT_GT(schoolSeedRows(store(), "courses"), 0);
    const auto subjects = store().rowsOf(
        "SELECT subject_id FROM courses ORDER BY id",
        +[](const SqliteStatement& row) { return row.text(0); });
    EXPECT_EQ(subjects, (std::vector<std::string>{"2", "3", "1"}));
}

}  // namespace
}  // namespace lumesca::test
