#include "courseshop/KXDBManager.h"

#include <optional>
#include <string>
#include <string_view>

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
// Rows an older build may have doubled: the newest of each user's resource stays. Rows without a resource
// are no doubles of each other here (a unique index does not hold NULLs either).
constexpr const char* kHistoryDropDuplicates =
    "delete from kx_history where resId is not null and id not in (select max(id) from kx_history where "
    "resId is not null group by userId,resId)";
// A row opens its parent's page when it has a parent, else its own resource's; a row with neither opens
// nothing, and no list shows it.
constexpr const char* kHistoryOpensAPage =
    "(cast(ifnull(parentid,0) as integer) >= 1 or cast(ifnull(resId,0) as integer) >= 1)";
// What older builds left: ids of 0 or less that name no resource, rows that open nothing (each watch of a
// video without an id added one), and the doubles of each video without an id (the newest stays).
constexpr const char* kHistoryUnnumberNonResources =
    "update kx_history set resId = null where cast(resId as integer) < 1";
constexpr const char* kHistoryDropUnnumberedDoubles =
    "delete from kx_history where resId is null and id not in (select max(id) from kx_history where resId "
    "is null group by userId,ifnull(parentid,0),ifnull(title,''),ifnull(video_path,''))";
constexpr const char* kHistoryColumns = "resId,title,pic_path,author,combo,parentid,video_path";
// The user's row of a video: by its resource id, or, for a video without one, by its parent, title and
// address together.
constexpr const char* kHistoryResourceMatch = " where resId = ? and userId = ?";
constexpr const char* kHistoryUnnumberedMatch =
    " where resId is null and ifnull(parentid,0) = ? and ifnull(title,'') = ? and ifnull(video_path,'') = ? "
    "and userId = ?";

bool historyNamesResource(const KXDataModel& model) {
    return model.resId.value_or(0) >= 1;
}

// The resource id a row stores: none for a video without one, so no id of 0 is ever opened or matched.
std::optional<std::int64_t> historyStoredResId(const KXDataModel& model) {
    return historyNamesResource(model) ? model.resId : std::nullopt;
}

// A row that would open no page (no parent, no resource) only takes a place in the lists.
bool historyOpensAPage(const KXDataModel& model) {
    if (KXDBManager::pageIdOf(model) >= 1) {
        return true;
    }
    LOG_WARN("no watch history for a video that opens no page: {}", model.title.value_or(""));
    return false;
}

// Calls `statement` with the text of `head` (a statement up to its where clause) limited to the user's row
// of the record's video, and the values that limit binds, to go after the head's own.
template <class Statement>
bool historyForVideo(const KXDataModel& model, const std::string& userId, std::string_view head,
                     Statement&& statement) {
    if (historyNamesResource(model)) {
        return statement(std::string(head) + kHistoryResourceMatch, *model.resId, userId);
    }
    return statement(std::string(head) + kHistoryUnnumberedMatch, model.parentid.value_or(0),
                     model.title.value_or(""), model.video_path.value_or(""), userId);
}

// Brings a file of any earlier build to one row per user and video, each opening a page, in one
// transaction, and backs the rule for resources with a unique index.
void historyTidy(SqliteConnection& database) {
    SqliteSavepoint transaction(database);
    const bool tidied =
        transaction.active() && database.execute(kHistoryUnnumberNonResources) &&
        database.execute(std::string("delete from kx_history where not ") + kHistoryOpensAPage) &&
        database.execute(kHistoryDropUnnumberedDoubles) &&
        (database.execute(kHistoryUniqueIndex) ||
         (database.execute(kHistoryDropDuplicates) && database.execute(kHistoryUniqueIndex)));
    if (!tidied || !transaction.release()) {
        LOG_ERROR("watch history not tidied: {}", database.lastError());
    }
}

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
        } else {
            historyTidy(*connection_);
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
    if (!historyOpensAPage(model)) {
        return;
    }
    SqliteSavepoint transaction(database);
    if (!transaction.active()) {
        LOG_ERROR("数据库添加失败:{}", database.lastError());
        return;
    }
    std::optional<std::int64_t> count;
    const auto countRow = [&count](const SqliteStatement& row) {
        count = row.integer(0);
        return false;
    };
    const bool counted = historyForVideo(model, userId, "select count(*) as cnt from kx_history",
                                         [&database, &countRow](const std::string& sql, const auto&... key) {
                                             return database.query(sql, countRow, key...);
                                         });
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
    const std::string now = std::to_string(historyNow());
    const bool done =
        historyForVideo(model, userId,
                        "update kx_history set title = ?,pic_path = ?,author = ?,combo = ?,parentid = "
                        "?,video_path = ?,date = ?",
                        [&database, &model, &now](const std::string& sql, const auto&... key) {
                            return database.run(sql, model.title, model.pic_path, model.author, model.combo,
                                                model.parentid, model.video_path, now, key...);
                        });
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
    if (!historyOpensAPage(model)) {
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
        historyStoredResId(model), model.title, model.pic_path, model.author, model.combo, model.parentid,
        model.video_path, std::to_string(historyNow()), userId);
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
        std::string("select ") + kHistoryColumns + " from kx_history where userId = ? and " +
            kHistoryOpensAPage + " order by date desc, id desc",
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

std::int64_t KXDBManager::pageIdOf(const KXDataModel& model) {
    const std::int64_t parent = model.parentid.value_or(0);
    return parent >= 1 ? parent : model.resId.value_or(0);
}

std::vector<InfoItem> KXDBManager::searchAllHistoryInfoItems() {
    std::vector<InfoItem> items;
    for (const auto& record : searchAllHistoryModels()) {
        InfoItem item;
        item.iconName = kPlaceholderImage;
        item.iconUrl = record->pic_path.value_or("");
        item.itemTitle = record->title.value_or("");
        item.itemDesc = record->author.value_or("");
        item.itemId = std::to_string(pageIdOf(*record));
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
        if (model && !historyForVideo(*model, userId, "delete from kx_history",
                                      [&database](const std::string& sql, const auto&... key) {
                                          return database->run(sql, key...);
                                      })) {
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
