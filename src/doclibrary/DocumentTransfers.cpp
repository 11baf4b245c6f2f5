/*
 * Runs document downloads independently of the pages that show them, in one map keyed by document
 * id. start() adds an entry and begins its download; progress and end come back by id through
 * shared() and are passed to the entry's observer if that still exists. An entry leaves the map
 * when its download ends or the account does, and a callback that comes later finds no entry and
 * does nothing.
 */
#include "doclibrary/DocumentTransfers.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/DownloadManager.h"
#include "doclibrary/RestTimesLabel.h"
#include "platform/ui/AlertView.h"

namespace lumesca {

DocumentTransfers& DocumentTransfers::shared() {
    static DocumentTransfers transfers;  // made once, safely, on the first call
    return transfers;
}

void DocumentTransfers::resetForTesting() {
    shared().transfers_.clear();
}

// The callback goes through shared(), whose static object is still being built here, so it must
// not run before this constructor returns.
DocumentTransfers::DocumentTransfers()
    : stoppedWithTheAccount_(AccountLeftovers::shared().whenAccountEnds(AccountLeftover::DocumentDownloads,
                                                                        [] { shared().stopAll(); })) {}

// The pointer stays valid while other entries come and go, but not past the erase of its own
// entry.
DocumentTransfers::Transfer* DocumentTransfers::find(const std::string& docId) {
    const auto found = transfers_.find(docId);
    return found == transfers_.end() ? nullptr : &found->second;
}

void DocumentTransfers::stopAll() {
    std::map<std::string, Transfer> stopped;
    // Emptying the member first means an observer called below already finds no state for its
    // document, and may start a new transfer without disturbing this loop.
    stopped.swap(transfers_);
    for (auto& entry : stopped) {
        Transfer& transfer = entry.second;
        // Letting go of the transfer cancels its request: no byte more is written and the file never takes
        // its name.
        transfer.download.reset();
        if (!DBManager::isExists(transfer.model)) {
            DirectoryManager::deleteDoc(transfer.model);
        } else if (const auto path = DirectoryManager::getDocPath(transfer.model)) {
            // A document recorded as downloaded keeps its file: the transfer only wrote beside it.
            std::error_code ignored;
            std::filesystem::remove(net::ResumableDownload::partialFile(*path), ignored);
        }
        // A row still showing it goes back to a document not downloaded, with no "下载失败": nothing failed.
        if (const auto observer = transfer.observer.lock()) {
            observer->documentTransferEnded(false);
        }
    }
}

void DocumentTransfers::start(const DocModel& model, net::ResumableDownload::Start start,
                              std::weak_ptr<DocumentTransferObserver> observer) {
    // A second start for the same id is ignored, its observer included; observe() is the way to
    // attach to a running transfer.
    if (find(model.doc_id)) {
        return;
    }
    auto& transfer = transfers_[model.doc_id];
    transfer.model = model;
    transfer.observer = std::move(observer);
    // The operations run on the main loop, never inside this call, so the entry is in place when they come.
    transfer.download = DownloadManager::download_progress_completion(
        model, [docId = model.doc_id](double fraction) { shared().progressed(docId, fraction); },
        [docId = model.doc_id](bool complete) { shared().ended(docId, complete); }, start);
}

std::optional<DocumentTransfers::State> DocumentTransfers::stateOf(const std::string& docId) {
    const Transfer* transfer = find(docId);
    if (!transfer) {
        return std::nullopt;
    }
    // An entry without a download object reads as not paused.
    return State{transfer->download && transfer->download->isPaused(), transfer->fraction};
}

void DocumentTransfers::observe(const std::string& docId, std::weak_ptr<DocumentTransferObserver> observer) {
    if (Transfer* transfer = find(docId)) {
        transfer->observer = std::move(observer);
    }
}

void DocumentTransfers::pause(const std::string& docId) {
    if (Transfer* transfer = find(docId); transfer && transfer->download) {
        transfer->download->pause();
    }
}

void DocumentTransfers::resume(const std::string& docId) {
    if (Transfer* transfer = find(docId); transfer && transfer->download) {
        transfer->download->resume();
    }
}

void DocumentTransfers::progressed(const std::string& docId, double fraction) {
    Transfer* transfer = find(docId);
    if (!transfer) {
        return;
    }
    // Stored even with no observer, so a page that attaches later can read it through stateOf().
    transfer->fraction = fraction;
    if (const auto observer = transfer->observer.lock()) {
        observer->documentTransferProgressed(fraction);
    }
}

void DocumentTransfers::ended(const std::string& docId, bool complete) {
    Transfer* found = find(docId);
    if (!found) {
        return;
    }
    // Taken out and erased before the rest, so the observer below finds no entry and may start the
    // same document again. The local value keeps the download object until this function returns.
    const Transfer transfer = std::move(*found);
    transfers_.erase(docId);
    if (complete) {
        DBManager::addModel(transfer.model);
        RestTimesLabel::showRestTimes();
    } else {
        // Clears every row of this id, from earlier downloads too, because the next line removes
        // the file those rows stand for.
        DBManager::deleteModel(transfer.model);
        DirectoryManager::deleteDoc(transfer.model);
        ui::make<ui::AlertView>("下载失败", transfer.model.title + "." + transfer.model.type, "确定",
                                std::vector<std::string>{})
            ->show();
    }
    if (const auto observer = transfer.observer.lock()) {
        observer->documentTransferEnded(complete);
    }
}

}  // namespace lumesca
