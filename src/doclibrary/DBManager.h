#pragma once

#include <memory>
#include <vector>

#include "doclibrary/DocModel.h"

namespace lumesca {

class SqliteConnection;

// The downloads table "collect" of Documents/"vizerodazo.sqlite": one row per completely downloaded
// document (duplicates possible; a delete removes them all). The course shop keeps its history table in
// the same file over a connection of its own, so statements wait a while for its locks instead of failing.
// Errors are logged and otherwise ignored. Main thread only.
class DBManager {
  public:
    static constexpr const char* kFileName = "vizerodazo.sqlite";
    static constexpr int kBusyTimeoutMilliseconds = 5000;

    static DBManager& manager();
    // Closes the connection so the next statement opens the file of the current sandbox.
    static void resetForTesting();

    static void addModel(const DocModel& model);
    static bool isExists(const DocModel& model);
    // Every row in the order the table yields them, with id, title, type and icon name.
    static std::vector<DocModel::Ptr> searchAll();
    static void deleteModel(const DocModel& model);
    // The rows of every document given, in one transaction: all go, or none when a delete fails.
    static bool deleteModels(const std::vector<DocModel::Ptr>& models);

  private:
    DBManager() = default;
    // The open connection, opened (and the table made) on first use; nothing when the file cannot be
    // opened.
    SqliteConnection* dataBase();

    std::unique_ptr<SqliteConnection> dataBase_;
    bool opened_ = false;
};

}  // namespace lumesca
