/*
 * Draws one document row and drives its download from the buttons. A tap on start goes from
 * `downloadClicked` through `prepareDownload` to either a resume or the quota decision, which
 * starts the transfer, refuses it, asks the user or fetches the quota first. Transfers live in the
 * shared `DocumentTransfers`, keyed by document id, so the row only observes and redraws them. The
 * text of `continueLabel_`, even while hidden, marks that there is something to continue, so the
 * steps that set or clear it matter beyond display.
 */
#include "doclibrary/ListCell.h"

#include <charconv>
#include <cstdio>

#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/IntegerText.h"
#include "foundation/Utf16.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr const char* kListCellAccent = "#7EAD44";
constexpr const char* kListCellGrey = "0X666666";
constexpr const char* kListCellQuotaSpent =
    "尊贵的Lumesca用户，您的免费下载次数权益已用完，无法下载该文档";

// Converts a byte count in text to mebibytes with two decimals: "1572864" gives "1.50". Text that
// does not start with a number leaves `bytes` at its initial 0 and shows "0.00".
std::string listCellSizeText(const std::string& size) {
    float bytes = 0;
    std::from_chars(size.data(), size.data() + size.size(), bytes);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes * (1.0f / 1024) * (1.0f / 1024)));
    return text;
}

void listCellAlert(std::string title, std::string message, std::string button) {
    ui::make<ui::AlertView>(std::move(title), std::move(message), std::move(button), std::vector<std::string>{})
        ->show();
}

}  // namespace

ListCell::ListCell(std::string reuseIdentifier)
    : BWBaseTableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier), kSepLineBottom) {}

void ListCell::init() {
    // The base class sets up first; the row's own views are then added to the content view.
    BWBaseTableViewCell::init();
    contentView()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    setUIframe();
}

std::weak_ptr<ListCell> ListCell::weakSelf() {
    return std::weak_ptr<ListCell>(selfAs(this));
}

// Creates the row's views once; `setModel` later only changes their content and visibility.
// Positions on the right are measured from the screen width, not from the cell.
void ListCell::setUIframe() {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    // On screens 568 or 480 points high the buttons sit 15 points higher. The progress bar and the
    // continue label follow, because they are placed from the button's bottom edge.
    const double buttonY = (height == 568 || height == 480) ? -11 : 4;
    const ui::EdgeInsets insets{10, 15, 10, 5};

    rowImage_ = ui::make<ui::ImageView>(ui::Rect{15, 15, 50, 50});
    titleLabel_ = ui::make<ui::Label>(ui::Rect{80, 10, 200, 40});
    titleLabel_->setFont(ui::Font::system(14));
    titleLabel_->setNumberOfLines(2);
    detailLabel_ = ui::make<ui::Label>(ui::Rect{80, 40, 230, 30});
    detailLabel_->setFont(ui::Font::system(10));
    detailLabel_->setTextColor(ui::Color::hex(kListCellGrey));

    // Start, pause and read share this one frame, so visibility decides which of them the user
    // sees and can tap. At a width of 320 it begins at x = 248.
    const ui::Rect buttonFrame{width - 72, buttonY, 72, 72};
    startButton_ = ui::make<ui::Button>(buttonFrame);
    startButton_->setImageEdgeInsets(insets);
    startButton_->setImage(ui::Image::named("download"));
    startButton_->setAccessibilityLabel("下载");
    pauseButton_ = ui::make<ui::Button>(buttonFrame);
    pauseButton_->titleLabel()->setFont(ui::Font::system(12));
    pauseButton_->setTitleColor(ui::Color::hex(kHighlight));
    pauseButton_->setImageEdgeInsets(insets);
    pauseButton_->setHidden(true);
    readButton_ = ui::make<ui::Button>(buttonFrame);
    const auto badge = ui::make<ui::Label>(ui::Rect{25, 25, 30, 20});
    badge->setText("打开");
    badge->setBackgroundColor(ui::Color::hex(kHighlight));
    badge->setTextColor(ui::Color::white());
    badge->setFont(ui::Font::system(10));
    badge->setTextAlignment(ui::TextAlignment::Center);
    readButton_->addSubview(badge);

    // With the usual y of 4 the bottom is 76, which puts the bar at 56 and the label at 51, both
    // within the button's area.
    const double pauseBottom = buttonFrame.origin.y + buttonFrame.size.height;
    progressBar_ = ui::make<ui::ProgressView>(ui::Rect{width - 48, pauseBottom - 20, 34, 4});
    progressBar_->setProgressTintColor(ui::Color::hex(kHighlight));
    progressBar_->setTrackTintColor(ui::Color::white());
    progressBar_->setHidden(true);
    continueLabel_ = ui::make<ui::Label>(ui::Rect{width - 55, pauseBottom - 25, 50, 20});
    continueLabel_->setFont(ui::Font::system(8));
    continueLabel_->setTextAlignment(ui::TextAlignment::Center);

    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             rowImage_, titleLabel_, detailLabel_, startButton_, pauseButton_, readButton_, progressBar_,
             continueLabel_}) {
        contentView()->addSubview(view);
    }
    // The cell owns the buttons and the buttons own their actions. A strong pointer in an action
    // would close that circle and keep the cell alive for good.
    const auto weak = weakSelf();
    startButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->downloadClicked();
        }
    });
    pauseButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->pauseClicked();
        }
    });
    readButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->readClicked();
        }
    });
}

// Pure choice without side effects, and the order of the tests matters. A paused transfer goes on
// without a new quota check, and a document whose ticket reads as 0 starts before the quota is
// looked at. With ticket "5", an unknown quota asks for it, 0 refuses, and 3 leads to the
// confirmation.
ListCell::DownloadDecision ListCell::decide(bool hasPausedTransfer, const std::string& docTicket,
                                            std::optional<std::int64_t> restTimes) {
    if (hasPausedTransfer) {
        return DownloadDecision::Resume;
    }
    if (saturatingInt32Value(docTicket) == 0) {
        return DownloadDecision::StartFree;
    }
    if (!restTimes) {
        return DownloadDecision::AskForQuota;
    }
    return *restTimes == 0 ? DownloadDecision::Refuse : DownloadDecision::Confirm;
}

// Binds the row to a document and derives its look from three sources: the downloads table, the
// file on disk and a running or paused transfer. A null model is stored but leaves the views as
// they were.
void ListCell::setModel(DocModel::Ptr model) {
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    const bool downloaded = DBManager::isExists(*model_);
    const bool filePresent = DirectoryManager::isExistsWithDoc(*model_);
    // A document in the downloads table counts as finished, so its transfer state is not even
    // looked up.
    const auto transfer = downloaded ? std::nullopt : DocumentTransfers::shared().stateOf(model_->doc_id);
    startButton_->setHidden(downloaded);
    readButton_->setHidden(!downloaded);
    // A file without a table row is a partial download. It gets the "start" picture, just like a
    // known transfer, to show that work can be continued.
    startButton_->setImage(ui::Image::named(filePresent || transfer ? "start" : "download"));
    if (transfer) {
        // Observing again connects this row to a transfer that may have been started by another
        // cell or before scrolling.
        DocumentTransfers::shared().observe(model_->doc_id, std::weak_ptr<DocumentTransferObserver>(weakSelf()));
        showTransfer(*transfer);
    } else if (downloaded || !filePresent) {
        // Clearing the text matters when a cell is reused: leftover text would make the next tap
        // look like a continuation.
        continueLabel_->setText("");
    } else {
        continueLabel_->setText(kContinueText);
    }
    titleLabel_->setText(model_->title);
    const std::string sale = saturatingInt32Value(model_->is_sale) != 0 ? "收费下载" : "免费下载";
    const std::string detail = "大小" + listCellSizeText(model_->size) + "M 百度下载券:" + model_->doc_ticket +
                               " Lumesca用户:" + sale;
    ui::AttributedString text(detail);
    const std::size_t length = Utf16::length(detail);
    // Both sale texts are four characters long, so the last four UTF-16 units are exactly the part
    // to colour. A sale text of another length would need this range changed.
    text.addForegroundColor({length - 4, 4}, ui::Color::hex(kListCellAccent));
    detailLabel_->setAttributedText(std::move(text));
    rowImage_->setImage(ui::Image::named(model_->imageName));
}

// Switches the buttons at once, before the quota is known; `cancelDownload` switches them back if
// the download does not go ahead. The label is hidden but keeps its text, which `prepareDownload`
// reads next.
void ListCell::downloadClicked() {
    startButton_->setHidden(true);
    pauseButton_->setHidden(false);
    continueLabel_->setHidden(true);
    prepareDownload();
}

void ListCell::prepareDownload() {
    if (!model_) {
        return;
    }
    const bool paused = !continueLabel_->text().empty();
    // The mark is set but no transfer is known, so there is nothing to resume in
    // `DocumentTransfers`.
    if (paused && !DocumentTransfers::shared().stateOf(model_->doc_id)) {
        // A partial file outlived its transfer: continue it from its length, through the quota decision.
        decideWithQuota(net::ResumableDownload::Start::FromFileLength);
        return;
    }
    if (paused) {
        resumeDownload();
        return;
    }
    decideWithQuota(net::ResumableDownload::Start::Fresh);
}

// Acts on the quota known at this moment and carries `start` through every wait, so a partial file
// is still continued from its length after an alert or a quota request.
void ListCell::decideWithQuota(net::ResumableDownload::Start start) {
    const auto label = RestTimesLabel::label();
    const auto restTimes = label->hasRestTimes() ? std::optional<std::int64_t>(label->restTimes()) : std::nullopt;
    // Passes false because `prepareDownload` has already dealt with paused transfers; the Resume
    // case is there to complete the switch.
    switch (decide(false, model_->doc_ticket, restTimes)) {
        case DownloadDecision::Resume:
        case DownloadDecision::StartFree:
            startDownload(start);
            return;
        case DownloadDecision::Refuse:
            cancelDownload(true);
            return;
        case DownloadDecision::Confirm:
            askToConfirm(start);
            return;
        case DownloadDecision::AskForQuota:
            // The answer comes through a callback and the cell may be gone by then, hence the weak
            // pointer. Without an answer the buttons return quietly; with one, the whole decision
            // runs again on the new count, so 0 now refuses and another value asks for
            // confirmation.
            RestTimesLabel::showRestTimes([weak = weakSelf(), start](bool answered) {
                const auto cell = weak.lock();
                if (!cell) {
                    return;
                }
                if (!answered) {
                    cell->cancelDownload(false);
                    return;
                }
                cell->decideWithQuota(start);
            });
            return;
    }
}

void ListCell::askToConfirm(net::ResumableDownload::Start start) {
    const auto alert = ui::make<ui::AlertView>("温馨提示", "您将下载百度文库的文档", std::string("取消下载"),
                                               std::vector<std::string>{"确认下载"});
    alert->setHandler([weak = weakSelf(), start](ui::Alert&, int index) {
        const auto cell = weak.lock();
        if (!cell) {
            return;
        }
        // Index 0 is the cancel button, "取消下载"; the only other button confirms.
        if (index == 0) {
            cell->cancelDownload(false);
        } else {
            cell->startDownload(start);
        }
    });
    alert->show();
}

// Tells the reader, if there is one, that a download is under way, then marks the row and hands
// the transfer over with this cell as its observer. The mark is set before any pause can happen,
// so a later tap on start is taken as a continuation.
void ListCell::startDownload(net::ResumableDownload::Start start) {
    if (const auto reader = webViewDelegate_.lock()) {
        reader->listCellChangeReadDownload(false);
    }
    continueLabel_->setText(kContinueText);
    progressBar_->setHidden(false);
    DocumentTransfers::shared().start(*model_, start, std::weak_ptr<DocumentTransferObserver>(weakSelf()));
}

void ListCell::showTransfer(const DocumentTransfers::State& transfer) {
    // The text marks the row as holding a transfer, which the start button then continues.
    continueLabel_->setText(kContinueText);
    // Paused and running are mirror images: a paused row shows the label and the start button, a
    // running one the pause button and the bar.
    continueLabel_->setHidden(!transfer.paused);
    startButton_->setHidden(!transfer.paused);
    pauseButton_->setHidden(transfer.paused);
    progressBar_->setHidden(transfer.paused);
    if (!transfer.paused) {
        showProgress(transfer.fraction);
    }
}

// Shows the fraction twice, as the bar and as the pause button's title: 0.256 reads "25.6%".
void ListCell::showProgress(double fraction) {
    progressBar_->setProgress(fraction);
    char title[16];
    std::snprintf(title, sizeof title, "%.1f%%", fraction * 100);
    pauseButton_->setTitle(std::string(title));
}

// A paused transfer does not count as downloading, nor does a row without a model.
bool ListCell::isDownloading() const {
    const auto transfer = model_ ? DocumentTransfers::shared().stateOf(model_->doc_id) : std::nullopt;
    return transfer && !transfer->paused;
}

// Ends the transfer's display for either result: a complete document offers the read button, an
// incomplete one the start button again.
void ListCell::downloadSuccess(bool complete) {
    pauseButton_->setHidden(true);
    progressBar_->setHidden(true);
    continueLabel_->setHidden(true);
    readButton_->setHidden(!complete);
    startButton_->setHidden(complete);
    // Removes the continue mark, so a new tap on start begins a fresh download unless `setModel`
    // finds a partial file and sets it again.
    continueLabel_->setText("");
    progressBar_->setProgress(0);
    pauseButton_->setTitle(std::nullopt);
    startButton_->setImage(ui::Image::named("download"));
    if (const auto reader = webViewDelegate_.lock()) {
        // The counterpart of the false sent by `startDownload`, sent for an incomplete end as well
        // so that the reader is not left in its downloading state.
        reader->listCellChangeReadDownload(true);
    }
}

// Changes the views first and then pauses the transfer. The label already has its text from the
// start of the download, so it only needs to be shown.
void ListCell::pauseClicked() {
    pauseButton_->setHidden(true);
    progressBar_->setHidden(true);
    continueLabel_->setHidden(false);
    startButton_->setHidden(false);
    startButton_->setImage(ui::Image::named("start"));
    pauseDownload();
}

void ListCell::pauseDownload() {
    if (model_) {
        DocumentTransfers::shared().pause(model_->doc_id);
    }
}

// Only the bar needs showing here; `downloadClicked` has already exchanged the start button for
// the pause button.
void ListCell::resumeDownload() {
    progressBar_->setHidden(false);
    if (model_) {
        DocumentTransfers::shared().resume(model_->doc_id);
    }
}

// Undoes the button change of `downloadClicked` when no transfer was started; it stops nothing in
// `DocumentTransfers`. The label is hidden but its text stays, so a partial file is still
// continued on the next tap. Only a spent quota brings the alert, since in the other cases the
// user cancelled or the quota could not be fetched.
void ListCell::cancelDownload(bool showAlert) {
    if (showAlert) {
        listCellAlert("温馨提示", kListCellQuotaSpent, "我知道了");
    }
    startButton_->setHidden(false);
    pauseButton_->setHidden(true);
    continueLabel_->setHidden(true);
}

void ListCell::readClicked() {
    // The delegate is locked for the length of the call, and without a delegate or a model the tap
    // does nothing.
    if (const auto delegate = mainDelegate_.lock(); delegate && model_) {
        delegate->listCellOpenLocalDoc(model_);
    }
}

}  // namespace lumesca
