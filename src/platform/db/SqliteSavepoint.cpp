#include "platform/db/SqliteSavepoint.h"

#include "platform/db/SqliteConnection.h"

namespace lumesca {
namespace {

// One name for every level: SQLite matches RELEASE and ROLLBACK TO with the innermost savepoint of that
// name, which is the one a strictly nested guard owns.
constexpr const char* kBeginSavepoint = "SAVEPOINT lumesca_savepoint";
constexpr const char* kReleaseSavepoint = "RELEASE lumesca_savepoint";
constexpr const char* kRollbackToSavepoint = "ROLLBACK TO lumesca_savepoint";

}  // namespace

SqliteSavepoint::SqliteSavepoint(SqliteConnection& connection)
    : connection_(connection), active_(connection.run(kBeginSavepoint)) {}

SqliteSavepoint::~SqliteSavepoint() {
    rollback();
}

bool SqliteSavepoint::release() {
    if (!active_) {
        return false;
    }
    if (connection_.run(kReleaseSavepoint)) {
        active_ = false;
        return true;
    }
    rollback();
    return false;
}

void SqliteSavepoint::rollback() {
    if (!active_) {
        return;
    }
    active_ = false;
    // After some failures (a full disk, an I/O error) SQLite has already undone the whole transaction and
    // the savepoint is gone; then both statements fail and there is nothing left to undo.
    if (connection_.run(kRollbackToSavepoint)) {
        connection_.run(kReleaseSavepoint);
    }
}

}  // namespace lumesca
