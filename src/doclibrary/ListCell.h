#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "doclibrary/BWBaseTableViewCell.h"
#include "doclibrary/DocModel.h"
#include "doclibrary/DocumentTransfers.h"
#include "doclibrary/ListCellDelegates.h"
#include "platform/net/ResumableDownload.h"

namespace ui {
class Button;
class Label;
class ProgressView;
class ImageView;
}  // namespace ui

namespace lumesca {

// One document in the search and category results: title, size and cost, and the download with its
// quota decision, progress, pause and resume, ending in an "打开" button once the document is recorded.
// The transfer itself is DocumentTransfers', so it outlives the row; a row shows the state of its
// document's transfer and hears the rest of it. Main thread only.
class ListCell : public BWBaseTableViewCell, public BWWebViewDelegate, public DocumentTransferObserver {
  public:
    enum class DownloadDecision {
        Resume,       // the row holds a paused transfer
        StartFree,    // no download tickets: no quota is used
        AskForQuota,  // the count of free downloads is not known yet
        Refuse,       // no free downloads left
        Confirm,      // ask the user first
    };

    static constexpr const char* kContinueText = "继续下载";
    static constexpr const char* kHighlight = "#2261AA";

    explicit ListCell(std::string reuseIdentifier);
    void init() override;

    // What pressing the start button leads to; `restTimes` is nothing while the count is unknown.
    static DownloadDecision decide(bool hasPausedTransfer, const std::string& docTicket,
                                   std::optional<std::int64_t> restTimes);

    const DocModel::Ptr& model() const { return model_; }
    void setModel(DocModel::Ptr model);
    void setMainDelegate(std::weak_ptr<ListCellMainDelegate> delegate) { mainDelegate_ = std::move(delegate); }
    void setWebViewDelegate(std::weak_ptr<ListCellReadDelegate> delegate) { webViewDelegate_ = std::move(delegate); }

    void downloadClicked();
    void pauseClicked();
    void readClicked();
    void webViewDownloadAction() override { downloadClicked(); }
    void documentTransferProgressed(double fraction) override { showProgress(fraction); }
    void documentTransferEnded(bool complete) override { downloadSuccess(complete); }
    // Whether a transfer of this row's document runs (not paused); the transfer's own state, which outlives
    // the row.
    bool isDownloading() const;

    const std::shared_ptr<ui::Button>& startButton() const { return startButton_; }
    const std::shared_ptr<ui::Button>& pauseButton() const { return pauseButton_; }
    const std::shared_ptr<ui::Button>& readButton() const { return readButton_; }
    const std::shared_ptr<ui::ProgressView>& progressBar() const { return progressBar_; }
    const std::shared_ptr<ui::Label>& continueLabel() const { return continueLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }

  private:
    void setUIframe();
    void prepareDownload();
    void decideWithQuota(net::ResumableDownload::Start start);
    void askToConfirm(net::ResumableDownload::Start start);
    void startDownload(net::ResumableDownload::Start start);
    void pauseDownload();
    void resumeDownload();
    void cancelDownload(bool showAlert);
    // The transfer ended: the row shows "打开" when it is complete, the download button when not.
    void downloadSuccess(bool complete);
    void showTransfer(const DocumentTransfers::State& transfer);
    void showProgress(double fraction);
    std::weak_ptr<ListCell> weakSelf();

    DocModel::Ptr model_;
    std::weak_ptr<ListCellMainDelegate> mainDelegate_;
    std::weak_ptr<ListCellReadDelegate> webViewDelegate_;

    std::shared_ptr<ui::ImageView> rowImage_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Button> startButton_;
    std::shared_ptr<ui::Button> pauseButton_;
    std::shared_ptr<ui::Button> readButton_;
    std::shared_ptr<ui::ProgressView> progressBar_;
    std::shared_ptr<ui::Label> continueLabel_;
};

}  // namespace lumesca
