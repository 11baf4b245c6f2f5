#pragma once

namespace lumesca {

class SqliteConnection;

// A nesting transaction on one connection: the outermost savepoint is the transaction, inner ones can be
// undone on their own. Writes made while it is active are kept only when release() succeeds; otherwise
// they are undone when it goes away. Savepoints nest strictly: an inner one ends before its outer one.
class SqliteSavepoint {
  public:
    explicit SqliteSavepoint(SqliteConnection& connection);
    SqliteSavepoint(const SqliteSavepoint&) = delete;
    SqliteSavepoint& operator=(const SqliteSavepoint&) = delete;
    ~SqliteSavepoint();

    // Whether the savepoint began and has not ended yet.
    bool active() const { return active_; }

    // Keeps the writes (commits them when this is the outermost savepoint). When that fails, they are
    // undone and the result is false.
    bool release();
    // Undoes the writes made since the savepoint began.
    void rollback();

  private:
    SqliteConnection& connection_;
    bool active_ = false;
};

}  // namespace lumesca
