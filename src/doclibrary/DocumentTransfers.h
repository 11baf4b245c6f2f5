#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "doclibrary/DocModel.h"
#include "foundation/AccountLeftovers.h"
#include "platform/net/ResumableDownload.h"

namespace lumesca {

// The row showing a document whose transfer runs: told of its progress and of its end, after the end was
// recorded.
class DocumentTransferObserver {
  public:
    virtual ~DocumentTransferObserver() = default;
    virtual void documentTransferProgressed(double fraction) = 0;
    virtual void documentTransferEnded(bool complete) = 0;
};

// The document downloads under way, one per document id. A transfer belongs to no row: it runs on when the
// list that started it closes, and its end is recorded whoever still shows it: a whole document goes into
// the downloads table and the free-download quota is asked anew; a failed one loses its row and its file,
// and "下载失败" says so. A row made later for the same document finds its state here and hears the rest.
// A transfer belongs to the account that started it: when that account ends, every transfer, running or
// paused, stops and its unfinished file goes, so nothing of it is renamed whole later without its record or
// offered to the next person to continue. Main thread only.
class DocumentTransfers {
  public:
    struct State {
        bool paused = false;
        double fraction = 0;
    };

    static DocumentTransfers& shared();
    // Stops every transfer without recording anything (tests).
    static void resetForTesting();

    // Starts the document's transfer, `observer` hearing of it; nothing when one is under way already.
    void start(const DocModel& model, net::ResumableDownload::Start start,
               std::weak_ptr<DocumentTransferObserver> observer);
    // The document's transfer under way, paused or running; nothing when there is none.
    std::optional<State> stateOf(const std::string& docId);
    // From now on `observer`, the row showing the document, hears of its transfer.
    void observe(const std::string& docId, std::weak_ptr<DocumentTransferObserver> observer);
    void pause(const std::string& docId);
    void resume(const std::string& docId);

  private:
    struct Transfer {
        DocModel model;
        std::shared_ptr<net::ResumableDownload> download;
        std::weak_ptr<DocumentTransferObserver> observer;
        double fraction = 0;
    };

    DocumentTransfers();
    Transfer* find(const std::string& docId);
    void stopAll();
    void progressed(const std::string& docId, double fraction);
    void ended(const std::string& docId, bool complete);

    std::map<std::string, Transfer> transfers_;
    AccountLeftovers::Registration stoppedWithTheAccount_;
};

}  // namespace lumesca
