/*
 * Makes the process's one database manager on first use and supplies what its operations are built
 * from: the lock, the pinned logged-in user, transactions and plain statement execution.
 * Constructing a manager first brings the schema up to date, then borrows the connection that the
 * schema manager owns. A Transaction contains a UserScope, and nested scopes share one depth count
 * and one pinned user under the recursive lock.
 */
#include "foundation/SqliteDataManager.h"

#include "foundation/DatabaseStatements.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SpeSqliteUpdateManager.h"

namespace lumesca {
namespace {

struct SharedDataManager {
    std::mutex mutex;  // guards manager; taken before the schema manager's own
    std::unique_ptr<SqliteDataManager> manager;
};

SharedDataManager& sharedDataManager() {
    static SharedDataManager shared;
    return shared;
}

}  // namespace

SqliteDataManager& SqliteDataManager::sharedInstance() {
    auto& shared = sharedDataManager();
    std::lock_guard lock(shared.mutex);
    if (!shared.manager) {
        shared.manager = std::make_unique<SqliteDataManager>();
    }
    return *shared.manager;
}

void SqliteDataManager::resetSharedInstance() {
    auto& shared = sharedDataManager();
    std::lock_guard lock(shared.mutex);
    // The manager goes first because it holds a raw pointer to the connection that the schema
    // manager owns.
    shared.manager.reset();
    SpeSqliteUpdateManager::resetSharedInstance();
}

SqliteDataManager::SqliteDataManager() {
    SpeSqliteUpdateManager::createOrUpdateDB();
    connection_ = SpeSqliteUpdateManager::db();
}

SqliteDataManager::~SqliteDataManager() = default;

SqliteDataManager::UserScope::UserScope(SqliteDataManager& manager)
    : manager_(manager), lock_(manager.lock_) {
    ++manager_.scopeDepth_;
}

SqliteDataManager::UserScope::~UserScope() {
    // With a scope inside a scope the depth goes 2, 1, 0, and only the step to 0 forgets the user.
    // The lock is still held here, since lock_ is released after this body.
    if (--manager_.scopeDepth_ == 0) {
        manager_.pinnedUserId_.reset();
        manager_.pinnedUserType_.reset();
    }
}

const std::string& SqliteDataManager::UserScope::userId() const {
    if (!manager_.pinnedUserId_) {
        manager_.pinnedUserId_ = LoginUserUtil::userId();
    }
    return *manager_.pinnedUserId_;
}

const std::string& SqliteDataManager::UserScope::userType() const {
    if (!manager_.pinnedUserType_) {
        manager_.pinnedUserType_ = LoginUserUtil::userType();
    }
    return *manager_.pinnedUserType_;
}

SqliteDataManager::Transaction::Transaction(SqliteDataManager& manager) : scope_(manager) {
    if (manager.connection_ != nullptr) {
        savepoint_.emplace(*manager.connection_);
    }
}

// Members are destroyed in reverse order, so savepoint_ ends, undoing uncommitted writes, before
// scope_ releases the lock.
SqliteDataManager::Transaction::~Transaction() = default;

bool SqliteDataManager::Transaction::active() const {
    return savepoint_ && savepoint_->active();
}

bool SqliteDataManager::Transaction::commit() {
    return savepoint_ && savepoint_->release();
}

bool SqliteDataManager::execSql(std::string_view sql) {
    const std::lock_guard lock(lock_);
    if (connection_ == nullptr) {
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

bool SqliteDataManager::createTable(std::string_view sql) {
    return execSql(sql);
}

}  // namespace lumesca
