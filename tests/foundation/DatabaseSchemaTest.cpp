/*
 * Checks how the app's SQLite file is created, upgraded and protected from the property list that
 * describes its tables and indexes. Tests change that description, ship it through a resource
 * folder override, relaunch, and then read the result with the sqlite3 command line instead of the
 * code under test. The state that carries over from one launch to the next is the database file
 * and the stored copy of the description, both in the sandbox's documents folder. The shared
 * database instance must be dropped before each relaunch, or the launch would not start from a
 * closed database.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseFixture.h"
#include "foundation/SpeSqliteUpdateManager.h"
#include "foundation/SqlSchemaDescription.h"
#include "foundation/sqliteADO.h"
#include "platform/db/SqliteConnection.h"
#include "platform/os/PropertyList.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

namespace lumesca {
namespace {

using nlohmann::ordered_json;

constexpr auto kOwnerReadWrite = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// The order of keys is kept, because the order of columns in the description is compared with that
// in the tables. A load failure is reported but does not stop the test here, since gtest's fatal
// checks cannot be used in a function that returns a value.
ordered_json shippedDescription() {
    auto description = SpeSqliteUpdateManager::loadShippedDescription();
    EXPECT_TRUE(description) << "SpeSqlSetting.plist is not among the resources";
    return description.value_or(ordered_json::object());
}

std::filesystem::path storedDescriptionFile() {
    return os::Sandbox::documents() / SpeSqliteUpdateManager::kStoredDescriptionFile;
}

// Splits at each line break and keeps a last line that lacks one: "a\nb" and "a\nb\n" both give
// two entries. Empty text gives none.
std::vector<std::string> outputLines(const std::string& text) {
    std::vector<std::string> found;
    std::string line;
    for (const char character : text) {
        if (character == '\n') {
            found.push_back(line);
            line.clear();
        } else {
            line += character;
        }
    }
    if (!line.empty()) {
        found.push_back(line);
    }
    return found;
}

// Appends columns to the description's table entry of that name.
void appendColumns(ordered_json& description, const std::string& table,
                   const std::vector<std::pair<std::string, std::string>>& columns) {
    // The list holds one map per table, keyed by the table's name, so the entry has to be searched
    // for. A name that matches no entry changes nothing.
    for (auto& entry : description["dbTables"]) {
        if (entry.contains(table)) {
            for (const auto& [name, declaration] : columns) {
                // Each column is a map of its own, added at the end, which is also where SQLite
                // puts a column added to an existing table.
                entry[table].push_back(ordered_json{{name, declaration}});
            }
        }
    }
}

// Adds to the database fixture the means to replace the shipped description and launch again. A
// test normally launches once, changes the description, ships it and relaunches, then compares
// columns through the command line tool.
class DatabaseSchemaTest : public test::DatabaseFixture {
  protected:
    // Ships `description` as the bundle's schema description from now on.
    void shipDescription(const ordered_json& description) {
        // The folder lies inside the test's sandbox, and a second call in the same test overwrites
        // the description written by the first.
        const auto folder = os::Sandbox::home() / "shipped";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(os::PropertyList::writeFile(folder / "SpeSqlSetting.plist", description));
        // The override lives in a member, so it outlasts this call and holds for later relaunches.
        // emplace destroys an earlier override before making the new one.
        shippedResources_.emplace("LUMESCA_RESOURCES", folder.c_str());
    }

    // Closes the shared instance first, so the launch code opens the file again as a new process
    // would.
    void relaunch() {
        SqliteDataManager::resetSharedInstance();
        sqliteADO::initDatabase();
    }

    // Gives the column names in table order, joined by commas and ended by a line break, for
    // example "path\n". When the tool cannot run, the replacement text matches no expected list,
    // so the comparison fails visibly.
    std::string columnsOf(const std::string& table, const std::filesystem::path& file = databaseFile()) {
        return test::runSqlite3(file,
                                "SELECT group_concat(name, ',') FROM pragma_table_info('" + table + "');")
            .value_or("<sqlite3 failed>");
    }

  private:
    std::optional<test::ScopedEnvironment> shippedResources_;
};

TEST_F(DatabaseSchemaTest, FirstLaunchCreatesEveryDescribedTableAndKeepsTheDescription) {
    const auto description = SqlSchemaDescription::fromPropertyList(shippedDescription());
    // Stops the test when the description failed to load; with no tables the loop below would pass
    // without checking anything.
    ASSERT_EQ(description.tables.size(), 19u);
    EXPECT_TRUE(description.refusedEntries.empty());

    sqliteADO::initDatabase();
    ASSERT_TRUE(std::filesystem::exists(databaseFile()));
    EXPECT_EQ(sqlite3("PRAGMA integrity_check;"), "ok\n");

    const auto tables = outputLines(sqlite3("SELECT name FROM sqlite_master WHERE type = 'table';"));
    for (const auto& table : description.tables) {
        SCOPED_TRACE(table.name);
        EXPECT_NE(std::find(tables.begin(), tables.end(), table.name), tables.end());
        // Rebuilds the list as columnsOf prints it, so both the set of columns and their order are
        // compared.
        std::string declared;
        for (const auto& column : table.columns) {
            declared += (declared.empty() ? "" : ",") + column.name;
        }
        EXPECT_EQ(columnsOf(table.name), declared + "\n");
    }
    const auto indexes = outputLines(sqlite3("SELECT name FROM sqlite_master WHERE type = 'index';"));
    // An exact count, so an index that SQLite creates by itself for a UNIQUE or PRIMARY KEY
    // declaration would also fail here.
    EXPECT_EQ(indexes.size(), description.indexes.size());
    EXPECT_EQ(os::PropertyList::readFile(storedDescriptionFile()), shippedDescription());
}

// A first launch builds the file beside its name and renames it once whole: nothing of the build is left.
TEST_F(DatabaseSchemaTest, AFirstLaunchLeavesOnlyTheWholeDatabaseBehind) {
    // What a build cut short by a kill left is not in the way of the next one.
    std::ofstream(os::Sandbox::documents() / ".v1lumesca.db.x9Y8z7") << "half a database";
    // Makes sure no database is there, so that the launch takes the path of a first one.
    std::filesystem::remove(databaseFile());

    sqliteADO::initDatabase();
    EXPECT_EQ(sqlite3("PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(sqlite3("PRAGMA journal_mode;"), "delete\n") << "the app's writes keep their journal";
    for (const auto& entry : std::filesystem::directory_iterator(os::Sandbox::documents())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with("-journal")) << name;
        EXPECT_TRUE(!name.starts_with(".") || name == ".v1lumesca.db.x9Y8z7") << name;
    }
}

// The bundle may ship the database its description makes, made by the same statements when the app was
// built; a first launch copies it only when it was made from the shipped description byte for byte.
TEST_F(DatabaseSchemaTest, AFirstLaunchCopiesThePrebuiltDatabaseOnlyWhenItWasMadeFromTheShippedDescription) {
    auto shipped = shippedDescription();
    // Differs from the shipped description by one column, whose name later shows whether the wrong
    // file was copied.
    auto other = shipped;
    appendColumns(other, "messageTable", {{"prebuiltOnly", "TEXT"}});
    constexpr int kPrebuiltMark = 7;  // set in the prebuilt file only: a file built by the launch has 0
    struct Case {
        const char* name;
        const ordered_json* madeFrom;  // nothing: the prebuilt file is not a database
        bool copied;
    };
    const Case cases[] = {
        {"made from the shipped description", &shipped, true},
        {"made from another description", &other, false},
        {"not a database", nullptr, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one sandbox, so each must return to the state before a first launch:
        // close the database, then remove its file and the stored description.
        SqliteDataManager::resetSharedInstance();
        std::filesystem::remove(databaseFile());
        std::filesystem::remove(storedDescriptionFile());
        shipDescription(shipped);
        const auto bundle = os::Sandbox::home() / "shipped";
        const auto prebuilt = bundle / (std::string(SpeSqliteUpdateManager::kPrebuiltResource) + ".db");
        const auto madeFrom = bundle / (std::string(SpeSqliteUpdateManager::kPrebuiltResource) + ".plist");
        std::filesystem::remove(prebuilt);
        if (each.madeFrom != nullptr) {
            const auto scratch = bundle / "scratch.plist";
            // Written by the same function as the shipped description, so equal descriptions give
            // equal bytes and the extra column gives different ones.
            ASSERT_TRUE(os::PropertyList::writeFile(scratch, *each.madeFrom));
            std::filesystem::copy_file(scratch, madeFrom, std::filesystem::copy_options::overwrite_existing);
            ASSERT_TRUE(SpeSqliteUpdateManager::buildDatabaseFile(*each.madeFrom, prebuilt));
            ASSERT_TRUE(
                test::runSqlite3(prebuilt, "PRAGMA user_version = " + std::to_string(kPrebuiltMark) + ";"));
        } else {
            // Here the description does match byte for byte, so only the contents of the database
            // file can stop it from being used.
            std::filesystem::copy_file(bundle / "SpeSqlSetting.plist", madeFrom,
                                       std::filesystem::copy_options::overwrite_existing);
            // Plain text that resembles the header of a real file, which begins with "SQLite
            // format 3".
            std::ofstream(prebuilt) << "SQLite format 2, or so it says";
        }

        relaunch();
        // SQLite keeps user_version in the file itself, so 7 proves a copy and 0 a database built
        // by the launch.
        EXPECT_EQ(sqlite3("PRAGMA user_version;"),
                  (each.copied ? std::to_string(kPrebuiltMark) : "0") + "\n");
        EXPECT_EQ(sqlite3("PRAGMA integrity_check;"), "ok\n");
        EXPECT_EQ(columnsOf("messageTable").find("prebuiltOnly"), std::string::npos);
        EXPECT_EQ(std::filesystem::status(databaseFile()).permissions(), kOwnerReadWrite);
        EXPECT_EQ(os::PropertyList::readFile(storedDescriptionFile()), shipped);
    }
}

TEST_F(DatabaseSchemaTest, TheMessageIdIsUniquePerUserAndNotTheRowKey) {
    sqliteADO::initDatabase();
    // A pk of 0 means that the column is not part of the primary key.
    EXPECT_EQ(sqlite3("SELECT pk FROM pragma_table_info('messageTable') WHERE name = 'ID';"), "0\n");
    // With the user first in a unique index, two users may each hold a message with ID 1, but one
    // user cannot hold it twice.
    EXPECT_EQ(sqlite3("SELECT group_concat(name, ',') FROM pragma_index_info('messageByUserAndId');"),
              "loginUserId,ID\n");
    EXPECT_EQ(
        sqlite3(
            "SELECT \"unique\" FROM pragma_index_list('messageTable') WHERE name = 'messageByUserAndId';"),
        "1\n");
    // One line per index: two of them, neither unique.
    EXPECT_EQ(sqlite3("SELECT \"unique\" FROM pragma_index_list('contactGroupMemeberTable');"), "0\n0\n");
}

TEST_F(DatabaseSchemaTest, ARelaunchChangesNothing) {
    logIn("1001");
    sqliteADO::initDatabase();
    ADTChatMessage message;
    message.m_idInDB = "1";
    message.m_chatId = "c";
    ASSERT_TRUE(database().insertMessage(message));
    // SQLite raises this number whenever the schema changes, so an equal value after the relaunch
    // shows that no table, column or index was touched.
    const std::string schemaVersion = sqlite3("PRAGMA schema_version;");
    const auto storedWritten = std::filesystem::last_write_time(storedDescriptionFile());

    // Started after the first launch, so only messages of the relaunch are searched for "失败"
    // (failed).
    test::LogCapture log;
    relaunch();
    EXPECT_EQ(sqlite3("PRAGMA schema_version;"), schemaVersion);
    EXPECT_EQ(std::filesystem::last_write_time(storedDescriptionFile()), storedWritten);
    EXPECT_FALSE(log.contains("失败")) << log.text();
    EXPECT_EQ(database().queryAllMessages(7)->size(), 1u);
}

TEST_F(DatabaseSchemaTest, ADescriptionWithAppendedColumnsAddsThemAllAndKeepsTheRows) {
    logIn("1001");
    sqliteADO::initDatabase();
    ADTChatMessage message;
    message.m_idInDB = "1";
    message.m_chatId = "c";
    message.m_strMessageBody = "kept";
    ASSERT_TRUE(database().insertMessage(message));

    auto described = shippedDescription();
    // Two columns for one table, one for another and a whole new table arrive in the same launch,
    // so an upgrade that stopped after its first change would be noticed.
    appendColumns(described, "messageTable", {{"forwardedFrom", "TEXT"}, {"readAt", "INTEGER DEFAULT 0"}});
    appendColumns(described, "userTable", {{"nickName", "TEXT"}});
    // The nested braces stand for {"draftAttachmentTable": [{"path": "TEXT"}]}.
    described["dbTables"].push_back(ordered_json{{"draftAttachmentTable", {{{"path", "TEXT"}}}}});
    shipDescription(described);

    test::LogCapture log;
    relaunch();
    EXPECT_FALSE(log.contains("失败")) << log.text();
    EXPECT_THAT(columnsOf("messageTable"), ::testing::EndsWith("isNeedTop,forwardedFrom,readAt\n"));
    EXPECT_THAT(columnsOf("userTable"), ::testing::EndsWith("headUrl,nickName\n"));
    EXPECT_EQ(columnsOf("draftAttachmentTable"), "path\n");
    // The row written before the upgrade keeps its text and takes the declared default for the new
    // column; the tool separates the two values with "|".
    EXPECT_EQ(sqlite3("SELECT m_strMessageBody, readAt FROM messageTable;"), "kept|0\n");
    EXPECT_EQ(os::PropertyList::readFile(storedDescriptionFile()), described);
}

TEST_F(DatabaseSchemaTest, ANewVersionStartsANewFileAndLeavesTheOldOneAlone) {
    logIn("1001");
    sqliteADO::initDatabase();
    ADTChatMessage message;
    message.m_idInDB = "1";
    ASSERT_TRUE(database().insertMessage(message));

    auto described = shippedDescription();
    // The version is part of the file name, so "2" leads to v2lumesca.db, while databaseFile()
    // still names the v1 file.
    described["dbVersion"] = "2";
    appendColumns(described, "messageTable", {{"forwardedFrom", "TEXT"}, {"readAt", "INTEGER"}});
    shipDescription(described);

    test::LogCapture log;
    relaunch();
    EXPECT_FALSE(log.contains("失败")) << log.text();
    const auto newFile = os::Sandbox::documents() / "v2lumesca.db";
    ASSERT_TRUE(std::filesystem::exists(newFile));
    EXPECT_THAT(columnsOf("messageTable", newFile), ::testing::EndsWith("forwardedFrom,readAt\n"));
    // The shared instance now works on the new file, which starts without the old rows; the two
    // checks after this one read the v1 file and find its row and columns as they were.
    EXPECT_EQ(database().queryAllMessages(7)->size(), 0u);
    EXPECT_EQ(test::runSqlite3(databaseFile(), "SELECT count(*) FROM messageTable;"), "1\n");
    EXPECT_THAT(columnsOf("messageTable"), ::testing::EndsWith("isNeedTop\n"));
}

TEST_F(DatabaseSchemaTest, EntriesThatCannotBeCreatedAreLeftOutAndTheOthersCreated) {
    // Each bad entry fails in its own way: a table without columns, names that are not plain
    // identifiers, a declaration SQLite cannot parse, and index fields of the wrong JSON type. The
    // table "good" is still made, without its bad column, and so is the one well-formed index. The
    // version is a number here and a text in the other descriptions; both end up in the file name.
    const auto described = ordered_json::parse(R"({
        "dbName": "probe.db", "dbVersion": 3,
        "dbTables": [
            {"noColumns": []},
            {"good": [{"a": "TEXT"}, {"b; DROP TABLE good": "TEXT"}]},
            {"bad name": [{"a": "TEXT"}]},
            {"broken": [{"a": "NOT A TYPE ("}]}
        ],
        "dbIndexes": [
            {"name": "goodByA", "table": "good", "columns": ["a"], "unique": true},
            {"name": 3, "table": "good", "columns": ["a"]},
            {"name": "goodByB", "table": ["good"], "columns": ["a"]},
            {"name": "goodByAOnceMore", "table": "good", "columns": ["a"], "unique": "yes"}
        ]
    })");
    test::LogCapture log;
    {
        SpeSqliteUpdateManager manager(described);
        ASSERT_NE(manager.dbHandle(), nullptr);
        // False means that not everything was created, not that nothing was; the manager's scope
        // ends before the tool reads the file.
        EXPECT_FALSE(manager.createTable());
    }
    const auto file = os::Sandbox::documents() / "v3probe.db";
    EXPECT_EQ(test::runSqlite3(file, "SELECT name FROM sqlite_master ORDER BY name;"), "good\ngoodByA\n");
    EXPECT_EQ(columnsOf("good", file), "a\n");
    EXPECT_TRUE(log.contains("失败")) << log.text();
    EXPECT_FALSE(std::filesystem::exists(storedDescriptionFile()));
}

// Sets the process umask for the life of the object.
class ScopedUmask {
  public:
    // umask returns the mask it replaces, which is kept for the destructor to put back.
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    // A copy would restore the mask a second time when destroyed, possibly after another one had
    // been set.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;
    ~ScopedUmask() { ::umask(previous_); }

  private:
    mode_t previous_;
};

constexpr auto kReadableByAll =
    kOwnerReadWrite | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

TEST_F(DatabaseSchemaTest, TheDatabaseAndItsJournalAreTheOwnersOnly) {
    // With 022 an ordinary new file is readable by everyone (0644), so the owner-only result must
    // come from the database code and not from a strict mask in the test's environment. The mask
    // is restored even when an assertion leaves the test early.
    const ScopedUmask usual(022);
    logIn("1001");
    sqliteADO::initDatabase();
    ASSERT_TRUE(
        database().insertUserTB_withPassword_withUserId_withUserType("13800000001", "D1G", "1001", "1"));
    EXPECT_EQ(std::filesystem::status(databaseFile()).permissions(), kOwnerReadWrite) << "first launch";

    // A file left readable by an older build is closed to others at the next launch.
    SqliteDataManager::resetSharedInstance();
    // Done while the database is closed, so that it is the next launch that has to tighten the
    // permissions.
    std::filesystem::permissions(databaseFile(), kReadableByAll);
    relaunch();
    EXPECT_EQ(std::filesystem::status(databaseFile()).permissions(), kOwnerReadWrite) << "next launch";
    EXPECT_EQ(database().queryAllUser()->size(), 1U) << "the rows are still there";

    // The journal of a write in progress holds the rows too.
    std::string error;
    const auto scratch = os::Sandbox::documents() / "scratch.db";
    const auto connection = SqliteConnection::open(scratch, error);
    ASSERT_TRUE(connection) << error;
    ASSERT_TRUE(connection->execute("CREATE TABLE t(a); INSERT INTO t VALUES (1);"));
    // Left uncommitted on purpose: changing a stored row makes SQLite write the old page to its
    // rollback journal, which in the default mode is deleted at the commit. The journal therefore
    // has to be examined before COMMIT runs.
    ASSERT_TRUE(connection->execute("BEGIN; UPDATE t SET a = 2;"));
    const std::filesystem::path journal = scratch.string() + "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal));
    EXPECT_EQ(std::filesystem::status(journal).permissions(), kOwnerReadWrite);
    EXPECT_TRUE(connection->execute("COMMIT;"));
}

TEST_F(DatabaseSchemaTest, ADatabaseThatCannotBeOpenedFailsEveryOperationQuietly) {
    std::filesystem::create_directories(databaseFile());  // a folder where the file should be
    logIn("1001");
    test::LogCapture log;
    sqliteADO::initDatabase();
    EXPECT_TRUE(log.contains("创建数据库失败")) << log.text();

    ADTChatMessage message;
    // Failure has several shapes that callers must know: writes give false and most queries give
    // an empty optional, but the group query gives an empty list, which looks the same as having
    // no groups.
    EXPECT_FALSE(sqliteADO::insertMessage(message));
    EXPECT_EQ(sqliteADO::queryAllMessagesWithChatId("c"), std::nullopt);
    EXPECT_EQ(sqliteADO::queryCellChatLastMsg(7), std::nullopt);
    EXPECT_EQ(sqliteADO::queryAllUser(), std::nullopt);
    EXPECT_TRUE(sqliteADO::queryAllGroupFromDB().empty());
    EXPECT_FALSE(sqliteADO::saveContactToDB_withGroupID(nlohmann::json::array({{{"name", "a"}}}), "g"));
    EXPECT_FALSE(SqliteDataManager::Transaction(database()).active());
    EXPECT_FALSE(database().execSql("SELECT 1"));
}

}  // namespace
}  // namespace lumesca
