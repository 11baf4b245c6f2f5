#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/SqlSchemaDescription.h"

namespace lumesca {

class SqliteConnection;

// Opens the app's one database and brings its tables up to the schema description shipped as the bundle
// resource "SpeSqlSetting.plist"; then hands the open connection to SqliteDataManager, which runs every
// later statement on it. All the work happens while the manager is made.
//
// The file is Documents/"v<dbVersion><dbName>", so a new schema version starts a new, empty file. At each
// start every described table is created when missing and every described column that a table lacks is
// added, then the described indexes are created when missing: a description that appends columns, with
// or without a new version, never leaves statements naming them to fail. The copy of the description that
// the database was last brought up to is kept as Documents/"SpeSqlSetting.plist".
class SpeSqliteUpdateManager {
  public:
    // The process's manager, made (and the database set up) on first use. Thread-safe.
    static SpeSqliteUpdateManager& sharedInstance();
    // Makes sure the shared manager exists; true.
    static bool createOrUpdateDB();
    // The shared manager's connection, or nothing when the database could not be opened.
    static SqliteConnection* db();
    static std::string dbName();

    // Sets up the database with this shipped description (nothing: none was shipped, so nothing opens).
    // `shippedFile` is the text the description was read from, kept byte for byte as the stored copy; when
    // it is empty the copy is written from the description.
    explicit SpeSqliteUpdateManager(std::optional<nlohmann::ordered_json> shippedDescription,
                                    std::string_view shippedFile = {});
    SpeSqliteUpdateManager(const SpeSqliteUpdateManager&) = delete;
    SpeSqliteUpdateManager& operator=(const SpeSqliteUpdateManager&) = delete;
    ~SpeSqliteUpdateManager();

    const std::vector<SqlTableDescription>& arrTables() const { return shipped_.tables; }
    const std::string& DBName() const { return shipped_.dbName; }
    std::int64_t currentDBVersion() const { return shipped_.dbVersion; }
    std::filesystem::path pathLocalDB() const;
    // Whether the kept copy of the description is missing or differs from the shipped one.
    bool isNeedUpadte() const;

    // Creates every described table that does not exist; true when every statement succeeded.
    bool createTable();
    bool createTable_(const SqlTableDescription& table);
    // Adds, in one transaction, every described column that its table lacks; true when nothing failed.
    bool updateLocalDB();
    // Creates every described index that does not exist; true when every statement succeeded.
    bool createIndexes();
    // Runs statement text; false (and a log line with SQLite's message) on failure.
    bool execSql(std::string_view sql);

    SqliteConnection* dbHandle() const { return connection_.get(); }

    // The description shipped in the bundle, or nothing when it is missing or unreadable.
    static std::optional<nlohmann::ordered_json> loadShippedDescription();

    // Builds the database `description` describes into a new file at `path`, as a first launch builds it;
    // the build makes the prebuilt copy below with it. Whether every statement succeeded and the file took
    // its name.
    static bool buildDatabaseFile(const nlohmann::ordered_json& description,
                                  const std::filesystem::path& path);

    static constexpr const char* kDescriptionResource = "SpeSqlSetting";
    // What a first launch copies instead of building the database: the bundle's "<this>.db", made from the
    // description "<this>.plist" beside it, which must be the shipped description's file byte for byte.
    static constexpr const char* kPrebuiltResource = "SpeSqlSettingPrebuilt";
    static constexpr const char* kStoredDescriptionFile = "SpeSqlSetting.plist";

  private:
    friend class SqliteDataManager;
    // Closes the shared database and forgets the manager, so that the next use sets it up again from the
    // current sandbox and bundle. Only SqliteDataManager calls it, after letting go of the connection.
    static void resetSharedInstance();

    // The text of the bundle's description file, or nothing when it is not in the bundle or unreadable.
    static std::optional<std::string> readShippedDescriptionFile();

    struct BuildOnly {};
    // A manager that builds files for `description` and opens nothing of the sandbox.
    SpeSqliteUpdateManager(BuildOnly, const nlohmann::ordered_json& description);

    // Copies the bundle's prebuilt database to `path` when it was made from `shippedFile`; whether it did.
    static bool copyPrebuilt(std::string_view shippedFile, const std::filesystem::path& path);

    enum class TablesAre { New, Existing };
    bool setUp(TablesAre tables);
    // Sets up a database that does not exist yet and gives it its name once whole. Nothing when it could not
    // be built that way (the set-up then happens in place); else whether the set-up succeeded.
    std::optional<bool> buildAnew(const std::filesystem::path& path);
    bool keepDescription(std::string_view shippedFile) const;
    bool hasUsableFileName() const;

    std::optional<nlohmann::ordered_json> shippedList_;
    SqlSchemaDescription shipped_;
    std::optional<nlohmann::ordered_json> storedList_;
    std::unique_ptr<SqliteConnection> connection_;
};

}  // namespace lumesca
