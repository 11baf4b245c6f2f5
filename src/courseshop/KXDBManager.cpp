#include "courseshop/KXDBManager.h"

#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteSavepoint.h"
#include "platform/os/Clock.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

constexpr const char* kHistoryCreateTable =
    "create table if not exists kx_history(id integer primary key autoincrement,resId integer,title text,"
    "pic_path text,author text,combo integer,parentid integer,video_path text,userId text,date double)";
constexpr const char* kHistoryUniqueIndex =
    "create unique index if not exists kx_history_user_resource on kx_history(userId,resId)";
// Rows an older build may have doubled: the newest of each user's resource stays.
constexpr const char* kHistoryDropDuplicates =
    "delete from kx_history where id not in (select max(id) from kx_history group by userId,resId)";
constexpr const char* kHistoryColumns = "resId,title,pic_path,author,combo,parentid,video_path";

double historyNow() {
    return os::currentClock()->now();
}

// The user the statements are for; empty when nobody is logged in.
std::string historyUserId() {
    return LoginUserUtil::userId();
}

}  // namespace

KXDBManager& KXDBManager::manager() {
    static KXDBManager instance;
    return instance;
}

void KXDBManager::resetForTesting() {
    auto& instance = manager();
    const std::lock_guard lock(instance.connectionLock_);
    instance.connection_.reset();
    instance.opened_ = false;
}

SqliteConnection* KXDBManager::connection() {
    if (!opened_) {
        opened_ = true;
        const auto path = os::Sandbox::documents() / kFileName;
        LOG_INFO("数据库:{}", path.string());
        std::string error;
        connection_ = SqliteConnection::open(path, error);
        if (!connection_) {
            LOG_ERROR("数据库创建失败 {}", error);
            return nullptr;
        }
        connection_->execute("PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMilliseconds));
        if (!connection_->execute(kHistoryCreateTable)) {
            LOG_ERROR("表格创建失败 {}", connection_->lastError());
        } else if (!connection_->execute(kHistoryUniqueIndex) &&
                   !(connection_->execute(kHistoryDropDuplicates) &&
                     connection_->execute(kHistoryUniqueIndex))) {
            LOG_ERROR("watch history index not made: {}", connection_->lastError());
        }
    }
    return connection_.get();
}

void KXDBManager::addHistoryWithModel(const KXDataModel& model) {
    auto& instance = manager();
    const std::string userId = historyUserId();
    if (userId.empty()) {
        LOG_WARN("no watch history without a logged-in user");
        return;
    }
    const std::lock_guard lock(instance.connectionLock_);
    if (auto* database = instance.connection()) {
        instance.addLocked(*database, model, userId);
    }
}

void KXDBManager::addLocked(SqliteConnection& database, const KXDataModel& model, const std::string& userId) {
    SqliteSavepoint transaction(database);
    if (!transaction.active()) {
        LOG_ERROR("数据库添加失败:{}", database.lastError());
        return;
    }
    std::optional<std::int64_t> count;
    const bool counted = database.query(
        "select count(*) as cnt from kx_history where resId = ? and userId = ?",
        [&count](const SqliteStatement& row) {
            count = row.integer(0);
            return false;
        },
        model.resId, userId);
    if (!counted || !count) {
        // Counting nothing is not "no row": inserting now could double the row.
        LOG_ERROR("数据库添加失败:{}", database.lastError());
        return;
    }
    const bool written =
        *count > 0 ? updateLocked(database, model, userId) : insertLocked(database, model, userId);
    if (written && !transaction.release()) {
        LOG_ERROR("数据库添加失败:{}", database.lastError());
    }
}

void KXDBManager::updateHistoryWithModel(const KXDataModel& model) {
    auto& instance = manager();
    const std::string userId = historyUserId();
    if (userId.empty()) {
        return;
    }
    const std::lock_guard lock(instance.connectionLock_);
    if (auto* database = instance.connection()) {
        instance.updateLocked(*database, model, userId);
    }
}

bool KXDBManager::updateLocked(SqliteConnection& database, const KXDataModel& model,
                               const std::string& userId) {
    const bool done = database.run(
        "update kx_history set title = ?,pic_path = ?,author = ?,combo = ?,parentid = ?,video_path = ?,"
        "date = ? where resId = ? and userId = ?",
        model.title, model.pic_path, model.author, model.combo, model.parentid, model.video_path,
        std::to_string(historyNow()), model.resId, userId);
    if (!done) {
        LOG_ERROR("数据库更新失败:{}", database.lastError());
    }
    return done;
}

void KXDBManager::insertHistoryWithModel(const KXDataModel& model) {
    const std::string userId = historyUserId();
    if (userId.empty()) {
        return;
    }
    const std::lock_guard lock(connectionLock_);
    if (auto* database = connection()) {
        insertLocked(*database, model, userId);
    }
}

bool KXDBManager::insertLocked(SqliteConnection& database, const KXDataModel& model,
                               const std::string& userId) {
    const bool done = database.run(
        "insert into kx_history (resId,title,pic_path,author,combo,parentid,video_path,date,userId) values "
        "(?,?,?,?,?,?,?,?,?)",
        model.resId, model.title, model.pic_path, model.author, model.combo, model.parentid, model.video_path,
        std::to_string(historyNow()), userId);
    if (!done) {
        LOG_ERROR("数据库添加失败:{}", database.lastError());
    }
    return done;
}

void KXDBManager::updateHistoryWithResId(std::int64_t resId) {
    auto& instance = manager();
    const std::string userId = historyUserId();
    if (userId.empty()) {
        return;
    }
    const std::lock_guard lock(instance.connectionLock_);
    if (auto* database = instance.connection();
        database && !database->run("update kx_history set date = ? where resId = ? and userId = ?",
                                   std::to_string(historyNow()), resId, userId)) {
        LOG_ERROR("数据库更新失败:{}", database->lastError());
    }
}

std::vector<KXDataModel::Ptr> KXDBManager::searchAllHistoryModels() {
    auto& instance = manager();
    const std::lock_guard lock(instance.connectionLock_);
    auto* database = instance.connection();
    return database ? instance.searchLocked(*database, historyUserId()) : std::vector<KXDataModel::Ptr>{};
}

std::vector<KXDataModel::Ptr> KXDBManager::searchLocked(SqliteConnection& database,
                                                        const std::string& userId) {
    std::vector<KXDataModel::Ptr> records;
    const bool done = database.query(
        std::string("select ") + kHistoryColumns +
            " from kx_history where userId = ? order by date desc, id desc",
        [&records](const SqliteStatement& row) {
            auto record = std::make_shared<KXDataModel>();
            record->resId = row.integer(0);
            record->title = row.text(1);
            record->pic_path = row.text(2);
            record->author = row.text(3);
            record->combo = row.integer(4);
            record->parentid = row.integer(5);
            record->video_path = row.text(6);
            records.push_back(std::move(record));
            return true;
        },
        userId);
    if (!done) {
        LOG_ERROR("watch history not read: {}", database.lastError());
        return {};
    }
    return records;
}

std::vector<InfoItem> KXDBManager::searchAllHistoryInfoItems() {
    std::vector<InfoItem> items;
    for (const auto& record : searchAllHistoryModels()) {
        InfoItem item;
        item.iconName = kPlaceholderImage;
        item.iconUrl = record->pic_path.value_or("");
        item.itemTitle = record->title.value_or("");
        item.itemDesc = record->author.value_or("");
        const std::int64_t parent = record->parentid.value_or(0);
        item.itemId = std::to_string(parent != 0 ? parent : record->resId.value_or(0));
        items.push_back(std::move(item));
    }
    return items;
}

std::string KXDBManager::searchVideoPathWithResId(std::int64_t resId) {
    auto& instance = manager();
    const std::lock_guard lock(instance.connectionLock_);
    auto* database = instance.connection();
    std::string path;
    if (database && !database->query(
                        "select video_path from kx_history where resId = ? and userId = ?",
                        [&path](const SqliteStatement& row) {
                            path = row.text(0);
                            return true;
                        },
                        resId, historyUserId())) {
        return {};
    }
    return path;
}

void KXDBManager::deleteHistoryModelArray(const std::vector<KXDataModel::Ptr>& models) {
    auto& instance = manager();
    const std::string userId = historyUserId();
    if (userId.empty()) {
        return;
    }
    const std::lock_guard lock(instance.connectionLock_);
    auto* database = instance.connection();
    if (!database) {
        return;
    }
    SqliteSavepoint transaction(*database);
    for (const auto& model : models) {
        if (model &&
            !database->run("delete from kx_history where resId = ? and userId = ?", model->resId, userId)) {
            LOG_ERROR("删除失败{}:{}", model->resId.value_or(0), database->lastError());
        }
    }
    if (!transaction.release()) {
        LOG_ERROR("清空异常{}", database->lastError());
    }
}

void KXDBManager::deleteAll() {
    auto& instance = manager();
    const std::string userId = historyUserId();
    if (userId.empty()) {
        return;
    }
    const std::lock_guard lock(instance.connectionLock_);
    if (auto* database = instance.connection();
        database && !database->run("delete from kx_history where userId = ?", userId)) {
        LOG_ERROR("清空数据库失败{}", database->lastError());
    }
}

}  // namespace lumesca
