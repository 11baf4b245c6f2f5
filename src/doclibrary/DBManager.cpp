/*
 * Keeps the record of downloaded documents in one SQLite table, behind static calls that share a
 * single connection. Reads and writes first ask for that connection, which opens the file and
 * makes the table on first use, then bind the document's values into a fixed statement. Without a
 * connection, reads come back empty or false and writes only log. A document is matched by its
 * doc_id alone; title and type are just carried along.
 */
#include "doclibrary/DBManager.h"

#include <string>

#include "foundation/Log.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteSavepoint.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

constexpr const char* kCollectCreate =
    "create table if not exists collect(id integer primary key autoincrement,title varchar(255),doc_id "
    "varchar(255),type varchar(20))";
constexpr const char* kCollectInsert = "insert into collect (title,doc_id,type) values (?,?,?)";
constexpr const char* kCollectCount = "select count(*) as cnt from collect where doc_id = ?";
constexpr const char* kCollectAll = "select * from collect";
constexpr const char* kCollectDelete = "delete from collect where doc_id=?";
// Column 0 is the autoincrement id, so the text fields start at 1. These numbers must follow the
// column order of the create statement.
constexpr int kCollectTitleColumn = 1;
constexpr int kCollectDocIdColumn = 2;
constexpr int kCollectTypeColumn = 3;

}  // namespace

DBManager& DBManager::manager() {
    static DBManager instance;
    return instance;
}

void DBManager::resetForTesting() {
    manager().dataBase_.reset();
    manager().opened_ = false;
}

SqliteConnection* DBManager::dataBase() {
    if (!opened_) {
        // Set before the attempt, so a failed open is not tried again: later calls skip this block
        // and return the null pointer.
        opened_ = true;
        const auto path = os::Sandbox::documents() / kFileName;
        LOG_DEBUG("数据库:{}", path.string());
        std::string error;
        dataBase_ = SqliteConnection::open(path, error);
        if (!dataBase_) {
            LOG_DEBUG("数据库创建失败");
            return nullptr;
        }
        // Comes before the create statement so that statement, too, waits for another connection's
        // lock.
        dataBase_->execute("PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMilliseconds));
        if (!dataBase_->execute(kCollectCreate)) {
            LOG_DEBUG("表格创建失败");
        }
    }
    return dataBase_.get();
}

void DBManager::addModel(const DocModel& model) {
    auto* dataBase = manager().dataBase();
    if (!dataBase || !dataBase->run(kCollectInsert, model.title, model.doc_id, model.type)) {
        LOG_DEBUG("数据添加失败:{}", dataBase ? dataBase->lastError() : std::string("no database"));
    }
}

bool DBManager::isExists(const DocModel& model) {
    auto* dataBase = manager().dataBase();
    // Stays 0 without a connection or when the query yields no row, so both read as not recorded.
    std::int64_t count = 0;
    if (dataBase) {
        dataBase->query(
            kCollectCount,
            [&count](const SqliteStatement& row) {
                count = row.integer(0);
                return false;
            },
            model.doc_id);
    }
    return count > 0;
}

std::vector<DocModel::Ptr> DBManager::searchAll() {
    std::vector<DocModel::Ptr> documents;
    auto* dataBase = manager().dataBase();
    if (!dataBase) {
        return documents;
    }
    dataBase->query(kCollectAll, [&documents](const SqliteStatement& row) {
        auto model = std::make_shared<DocModel>();
        // "select *" yields the columns in the order the create statement gives them.
        model->title = row.text(kCollectTitleColumn);
        model->doc_id = row.text(kCollectDocIdColumn);
        model->type = row.text(kCollectTypeColumn);
        // The icon name is not a column but is worked out from type, so type must be filled first.
        model->encodeImageName();
        documents.push_back(std::move(model));
        return true;
    });
    return documents;
}

void DBManager::deleteModel(const DocModel& model) {
    auto* dataBase = manager().dataBase();
    if (!dataBase || !dataBase->run(kCollectDelete, model.doc_id)) {
        LOG_DEBUG("删除数据失败:{}", dataBase ? dataBase->lastError() : std::string("no database"));
    }
}

bool DBManager::deleteModels(const std::vector<DocModel::Ptr>& models) {
    auto* dataBase = manager().dataBase();
    if (!dataBase) {
        LOG_DEBUG("删除数据失败:{}", "no database");
        return false;
    }
    SqliteSavepoint transaction(*dataBase);
    // If the savepoint did not start, no delete runs. After the first failure the flag skips the
    // rest: with three documents and a failing second, the third is not tried, release() is not
    // called and the result is false. An empty list just releases and gives true.
    bool deleted = transaction.active();
    for (const auto& model : models) {
        if (deleted && !dataBase->run(kCollectDelete, model->doc_id)) {
            deleted = false;
        }
    }
    if (!deleted || !transaction.release()) {
        LOG_DEBUG("删除数据失败:{}", dataBase->lastError());
        return false;
    }
    return true;
}

}  // namespace lumesca
