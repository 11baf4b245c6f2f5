#include "foundation/SpeSqliteUpdateManager.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

#include "foundation/Log.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteSavepoint.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

struct SharedUpdateManager {
    std::mutex mutex;  // guards manager
    std::unique_ptr<SpeSqliteUpdateManager> manager;
};

SharedUpdateManager& sharedUpdateManager() {
    static SharedUpdateManager shared;
    return shared;
}

std::string quotedIdentifier(std::string_view name) {
    // Names are plain identifiers (SqlSchemaDescription refuses others); quoting keeps keywords usable.
    return fmt::format("\"{}\"", name);
}

std::string creationStatement(const SqlTableDescription& table) {
    std::string statement = "CREATE TABLE IF NOT EXISTS " + quotedIdentifier(table.name) + "(";
    for (const auto& column : table.columns) {
        statement += quotedIdentifier(column.name) + " " + column.declaration + ",";
    }
    statement.back() = ')';
    return statement;
}

std::string indexStatement(const SqlIndexDescription& index) {
    std::string columns;
    for (const auto& column : index.columns) {
        if (!columns.empty()) {
            columns += ',';
        }
        columns += quotedIdentifier(column);
    }
    return fmt::format("CREATE {}INDEX IF NOT EXISTS {} ON {}({})", index.unique ? "UNIQUE " : "",
                       quotedIdentifier(index.name), quotedIdentifier(index.table), columns);
}

// A file name of our own making: no folders, no hidden files.
bool isSafeFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               (character >= '0' && character <= '9') || character == '.' || character == '_' ||
               character == '-';
    });
}

}  // namespace

SpeSqliteUpdateManager& SpeSqliteUpdateManager::sharedInstance() {
    auto& shared = sharedUpdateManager();
    std::lock_guard lock(shared.mutex);
    if (!shared.manager) {
        // The file's text is kept as the stored copy as it is, rather than written again from its parse.
        const auto shippedFile = readShippedDescriptionFile();
        auto description = shippedFile ? os::PropertyList::parse(*shippedFile) : std::nullopt;
        const std::string_view keptText = description ? std::string_view(*shippedFile) : std::string_view();
        shared.manager = std::make_unique<SpeSqliteUpdateManager>(std::move(description), keptText);
    }
    return *shared.manager;
}

bool SpeSqliteUpdateManager::createOrUpdateDB() {
    sharedInstance();
    return true;
}

SqliteConnection* SpeSqliteUpdateManager::db() {
    return sharedInstance().dbHandle();
}

std::string SpeSqliteUpdateManager::dbName() {
    return sharedInstance().DBName();
}

void SpeSqliteUpdateManager::resetSharedInstance() {
    auto& shared = sharedUpdateManager();
    std::lock_guard lock(shared.mutex);
    shared.manager.reset();
}

std::optional<nlohmann::ordered_json> SpeSqliteUpdateManager::loadShippedDescription() {
    const auto file = readShippedDescriptionFile();
    return file ? os::PropertyList::parse(*file) : std::nullopt;
}

std::optional<std::string> SpeSqliteUpdateManager::readShippedDescriptionFile() {
    const auto path = os::Bundle::main().resourcePath(kDescriptionResource, "plist");
    if (!path) {
        LOG_DEBUG("the schema description {}.plist is not in the bundle", kDescriptionResource);
        return std::nullopt;
    }
    return os::readFile(*path);
}

SpeSqliteUpdateManager::SpeSqliteUpdateManager(std::optional<nlohmann::ordered_json> shippedDescription,
                                               std::string_view shippedFile)
    : shippedList_(std::move(shippedDescription)),
      shipped_(shippedList_ ? SqlSchemaDescription::fromPropertyList(*shippedList_) : SqlSchemaDescription()),
      storedList_(os::PropertyList::readFile(os::Sandbox::documents() / kStoredDescriptionFile)) {
    for (const auto& refused : shipped_.refusedEntries) {
        LOG_DEBUG("the schema description's {} is left out: its name is not a plain identifier", refused);
    }
    const auto path = pathLocalDB();
    LOG_DEBUG("DB路径={}", path.string());
    if (!hasUsableFileName()) {
        LOG_DEBUG("创建数据库失败: the schema description names no usable database file");
        return;
    }
    std::error_code missing;
    std::optional<bool> setUpDone;
    if (!std::filesystem::exists(path, missing) && !missing) {
        setUpDone = copyPrebuilt(shippedFile, path) ? std::optional(true) : buildAnew(path);
    }
    std::string error;
    connection_ = SqliteConnection::open(path, error);
    if (!connection_) {
        LOG_DEBUG("创建数据库失败: {}", error);
        return;
    }
    if (!setUpDone) {
        setUpDone = setUp(TablesAre::Existing);
    }
    if (*setUpDone && isNeedUpadte() && !keepDescription(shippedFile)) {
        LOG_DEBUG("the schema description could not be kept in {}", kStoredDescriptionFile);
    }
}

SpeSqliteUpdateManager::SpeSqliteUpdateManager(BuildOnly, const nlohmann::ordered_json& description)
    : shippedList_(description), shipped_(SqlSchemaDescription::fromPropertyList(description)) {}

bool SpeSqliteUpdateManager::buildDatabaseFile(const nlohmann::ordered_json& description,
                                               const std::filesystem::path& path) {
    SpeSqliteUpdateManager builder(BuildOnly{}, description);
    return builder.buildAnew(path).value_or(false);
}

// The statements of a first launch make the same file whenever they start from the same description: the
// bundle ships that file, made by them when the app was built, and a first launch copies it instead of
// running them. Only while the description it was made from is the shipped one, byte for byte.
bool SpeSqliteUpdateManager::copyPrebuilt(std::string_view shippedFile, const std::filesystem::path& path) {
    if (shippedFile.empty()) {
        return false;
    }
    const auto& bundle = os::Bundle::main();
    const auto madeFrom = bundle.resourcePath(kPrebuiltResource, "plist");
    const auto prebuilt = bundle.resourcePath(kPrebuiltResource, "db");
    if (!madeFrom || !prebuilt) {
        return false;
    }
    const auto madeFromText = os::readFile(*madeFrom);
    if (!madeFromText || *madeFromText != shippedFile) {
        return false;
    }
    constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
    const auto bytes = os::readFile(*prebuilt);
    return bytes && bytes->starts_with(kSqliteHeader) && os::writeFileAtomically(path, *bytes);
}

// A first launch builds the database whole in a hidden file beside its name, with neither journal nor sync
// until it is done: nothing reads that file before it takes its name, so there is nothing to roll back to,
// and a crash in the middle leaves only the hidden file, which the next launch sweeps away. One sync and a
// rename stand for the journal and the four syncs a transaction in place costs.
std::optional<bool> SpeSqliteUpdateManager::buildAnew(const std::filesystem::path& path) {
    const auto hidden = os::makeHiddenFileBeside(path);
    if (!hidden) {
        return std::nullopt;
    }
    std::string error;
    connection_ = SqliteConnection::open(*hidden, error);
    const bool opened =
        connection_ && connection_->execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    const bool setUpDone = opened && setUp(TablesAre::New);
    // SQLite follows its file by name: the connection must be closed before the file is renamed.
    connection_.reset();
    if (!opened) {
        std::error_code ignored;
        std::filesystem::remove(*hidden, ignored);
        return std::nullopt;
    }
    if (!os::publishFile(*hidden, path)) {
        return std::nullopt;
    }
    return setUpDone;
}

SpeSqliteUpdateManager::~SpeSqliteUpdateManager() = default;

bool SpeSqliteUpdateManager::keepDescription(std::string_view shippedFile) const {
    const auto stored = pathLocalDB().parent_path() / kStoredDescriptionFile;
    return shippedFile.empty() ? os::PropertyList::writeFile(stored, *shippedList_)
                               : os::writeFileAtomically(stored, shippedFile);
}

bool SpeSqliteUpdateManager::hasUsableFileName() const {
    return shippedList_.has_value() && isSafeFileName(shipped_.fileName()) && !shipped_.dbName.empty();
}

std::filesystem::path SpeSqliteUpdateManager::pathLocalDB() const {
    return os::Sandbox::documents() / shipped_.fileName();
}

bool SpeSqliteUpdateManager::isNeedUpadte() const {
    return shippedList_.has_value() && (!storedList_ || *storedList_ != *shippedList_);
}

bool SpeSqliteUpdateManager::setUp(TablesAre tables) {
    // One transaction for the whole set-up, so a first launch writes the file once.
    SqliteSavepoint setUpTransaction(*connection_);
    const bool created = createTable();
    // Tables this set-up created hold every described column already.
    const bool updated = tables == TablesAre::New || updateLocalDB();
    const bool indexed = createIndexes();
    const bool kept = setUpTransaction.release();
    return created && updated && indexed && kept;
}

bool SpeSqliteUpdateManager::createTable() {
    if (shipped_.tables.empty()) {
        return false;
    }
    bool everyTable = true;
    for (const auto& table : shipped_.tables) {
        everyTable = createTable_(table) && everyTable;
    }
    return everyTable;
}

bool SpeSqliteUpdateManager::createTable_(const SqlTableDescription& table) {
    if (table.columns.empty()) {
        LOG_DEBUG("数据库操作:{}失败!===={}", table.name, "the table declares no columns");
        return false;
    }
    return execSql(creationStatement(table));
}

bool SpeSqliteUpdateManager::updateLocalDB() {
    if (!connection_) {
        return false;
    }
    SqliteSavepoint upgrade(*connection_);
    for (const auto& table : shipped_.tables) {
        const auto existing = connection_->columnsOfTable(table.name);
        if (existing.empty()) {
            continue;  // a table that could not be created has nothing to add to
        }
        for (const auto& column : table.columns) {
            if (std::find(existing.begin(), existing.end(), column.name) != existing.end()) {
                continue;
            }
            const auto statement =
                fmt::format("ALTER TABLE {} ADD COLUMN {} {}", quotedIdentifier(table.name),
                            quotedIdentifier(column.name), column.declaration);
            if (!execSql(statement)) {
                return false;  // the savepoint undoes the columns added so far
            }
        }
    }
    return upgrade.release();
}

bool SpeSqliteUpdateManager::createIndexes() {
    bool everyIndex = true;
    for (const auto& index : shipped_.indexes) {
        everyIndex = execSql(indexStatement(index)) && everyIndex;
    }
    return everyIndex;
}

bool SpeSqliteUpdateManager::execSql(std::string_view sql) {
    if (!connection_) {
        LOG_DEBUG("数据库操作:{}失败!===={}", sql, "the database is not open");
        return false;
    }
    if (!connection_->execute(sql)) {
        LOG_DEBUG("数据库操作:{}失败!===={}", sql, connection_->lastError());
        return false;
    }
    LOG_DEBUG("操作数据成功==sql:{}", sql);
    return true;
}

}  // namespace lumesca
