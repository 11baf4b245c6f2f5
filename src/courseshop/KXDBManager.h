#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "courseshop/KXDataModel.h"
#include "foundation/InfoItem.h"

namespace lumesca {

class SqliteConnection;

// The watch history: the table kx_history of "vizerodazo.sqlite" in Documents, one row per user and video,
// newest first. A video is known by its resource id, or, when it has none (no id, or one below 1, which
// stores as NULL), by its parent, title and address together. Every row opens a page (its parent's or its
// own): a video that would open none is not written, and the rows earlier builds left that open none go when
// the file is opened. Every statement is limited to the logged-in user, read when the statement runs;
// without a logged-in user nothing is written. The page script's thread and the main thread both write, so
// one lock keeps the statements of the one connection apart, and an add (count, then update or insert) is
// one transaction; a unique index on (userId, resId) backs the one-row rule for resources. The document
// library opens the same file over its own connection, so statements wait for its locks a while instead of
// failing at once.
class KXDBManager {
  public:
    static constexpr const char* kFileName = "vizerodazo.sqlite";
    static constexpr int kBusyTimeoutMilliseconds = 5000;
    static constexpr const char* kPlaceholderImage = "exhibitPic2.jpg";

    static KXDBManager& manager();
    // Closes the connection so the next statement opens the file of the current sandbox.
    static void resetForTesting();

    // A new row for the resource, or a refresh of the user's row of it.
    static void addHistoryWithModel(const KXDataModel& model);
    static void updateHistoryWithModel(const KXDataModel& model);
    // Touches the time of the user's row of the resource.
    static void updateHistoryWithResId(std::int64_t resId);
    static std::vector<KXDataModel::Ptr> searchAllHistoryModels();
    static std::vector<InfoItem> searchAllHistoryInfoItems();
    // The video address of the user's row of the resource; empty when there is none.
    static std::string searchVideoPathWithResId(std::int64_t resId);
    // Deletes the user's rows of the records' videos in one transaction.
    static void deleteHistoryModelArray(const std::vector<KXDataModel::Ptr>& models);
    static void deleteAll();
    // The page a history record opens: its parent's when it has one (1 or more), else its resource's; below
    // 1 when it opens none.
    static std::int64_t pageIdOf(const KXDataModel& model);

    void insertHistoryWithModel(const KXDataModel& model);

  private:
    KXDBManager() = default;

    // The open connection, opening it (and making the table) on first use; none when that failed. Called
    // with connectionLock_ held.
    SqliteConnection* connection();
    void addLocked(SqliteConnection& database, const KXDataModel& model, const std::string& userId);
    bool updateLocked(SqliteConnection& database, const KXDataModel& model, const std::string& userId);
    bool insertLocked(SqliteConnection& database, const KXDataModel& model, const std::string& userId);
    std::vector<KXDataModel::Ptr> searchLocked(SqliteConnection& database, const std::string& userId);

    std::mutex connectionLock_;  // guards connection_, opened_ and every statement on the connection
    std::unique_ptr<SqliteConnection> connection_;
    bool opened_ = false;
};

}  // namespace lumesca
