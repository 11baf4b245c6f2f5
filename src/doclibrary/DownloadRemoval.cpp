/*
 * Removes documents in three stages: each file is renamed aside, the table rows are deleted, and
 * only then are the renamed files erased. Until the row deletion succeeds every step can be undone
 * from the list of moves, so a failure in either of the first two stages ends in putting files
 * back and returning false.
 */
#include "doclibrary/DownloadRemoval.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "foundation/Log.h"

namespace lumesca {
namespace {

using DownloadRemovalMoves = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

void downloadRemovalPutBack(const DownloadRemovalMoves& moves) {
    for (const auto& [original, setAside] : moves) {
        std::error_code error;
        std::filesystem::rename(setAside, original, error);
        if (error) {
            LOG_WARN("a deleted download's file could not be put back: {}", error.message());
        }
    }
}

}  // namespace

bool DownloadRemoval::removeDownloads(const std::vector<DocModel::Ptr>& models) {
    // The files step aside first (a rename in the same folder, which does not fail half-way), so a refused
    // table delete can put them back.
    DownloadRemovalMoves moves;
    for (const auto& model : models) {
        const auto path = DirectoryManager::getDocPath(*model);
        std::error_code error;
        // A missing path, an absent file or a failed lookup only skips the rename; the model's row
        // is still deleted below.
        if (!path || !std::filesystem::exists(*path, error)) {
            continue;
        }
        auto setAside = *path;
        // `+=` appends to the name without a separator, so "a.pdf" becomes "a.pdf.deleting" in the
        // same folder.
        setAside += kSetAsideSuffix;
        std::filesystem::rename(*path, setAside, error);
        if (error) {
            LOG_WARN("a download's file could not be moved for deletion: {}", error.message());
            downloadRemovalPutBack(moves);
            return false;
        }
        // Recorded only after its rename succeeded, so putting back never touches a file that did
        // not move.
        moves.emplace_back(*path, std::move(setAside));
    }
    if (!DBManager::deleteModels(models)) {
        downloadRemovalPutBack(moves);
        return false;
    }
    for (const auto& [original, setAside] : moves) {
        // The rows are gone by now, so a failed removal is ignored and the result stays true.
        std::error_code error;
        std::filesystem::remove(setAside, error);
    }
    for (const auto& model : models) {
        DirectoryManager::deleteDoc(*model);
    }
    return true;
}

}  // namespace lumesca
