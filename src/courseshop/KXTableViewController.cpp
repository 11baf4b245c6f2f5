/*
 * Runs one list screen whose behaviour branches on tableStyle_: the history reads its rows from
 * the local database, the other styles page through the server. For those, requestData asks
 * videos_ for a page and sends the request, the reply handler lands the parsed rows in videos_,
 * and reloadDeals then refreshes the screen, after a refusal or failure too. The row methods go
 * through dataList(), which picks the right source, so they rarely need to know the style. On the
 * search screen searchClicked starts the chain by storing the field's text, which serves as the
 * key of the list.
 */
#include "courseshop/KXTableViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseVideoPlayer.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kVideoListBarHeight = 64;
constexpr double kVideoListPagerShortening = 38;
constexpr double kVideoListHeadHeight = 20;

// A free function because its result is needed for the base class, before tableStyle_ is set. The
// history is read whole in one go, so it gets neither pull-down nor load-more.
SpeRefreshAndLoadViewController::Options videoListOptions(int tableStyle) {
    const bool paged = tableStyle != KXTableViewController::kHistoryStyle;
    return SpeRefreshAndLoadViewController::
        initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
            ui::TableViewStyle::Plain, paged, paged, false);
}

}  // namespace

LUMESCA_REGISTER_CLASS(KXTableViewController)

KXTableViewController::KXTableViewController()
    : SpeRefreshAndLoadViewController(videoListOptions(kFreeTrialStyle)),
      tableStyle_(kFreeTrialStyle),
      plainCreation_(true) {}

// Even with style 3 this differs from the plain constructor: plainCreation_ is false, so init
// hides the bar and stretches the table.
KXTableViewController::KXTableViewController(int tableStyle)
    : SpeRefreshAndLoadViewController(videoListOptions(tableStyle)),
      tableStyle_(tableStyle),
      plainCreation_(false) {}

KXTableViewController::~KXTableViewController() = default;

std::shared_ptr<KXTableViewController> KXTableViewController::initWithTableStyle(int tableStyle) {
    return ui::make<KXTableViewController>(tableStyle);
}

// The base init comes first, as the table, the bar and the title used below belong to the base
// class.
void KXTableViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setShowsVerticalScrollIndicator(false);
    // Copied to a local so that the cell factory holds a plain number and not a pointer to this
    // list.
    const int style = tableStyle_;
    tableView()->registerCell(KXTableViewCell::kReuseIdentifier, [style](const std::string& identifier) {
        return KXTableViewCell::initWithReuseIdentifier_tableStyle(identifier, style);
    });
    switch (tableStyle_) {
        case kHistoryStyle:
            setTitle(kHistoryTitle);
            // The rows are read again when the history changes while the list exists. The weak
            // pointer keeps the observer from holding the list alive.
            observeNotification(CourseShopNotifications::kHistoryUpdate,
                                [weak = std::weak_ptr<KXTableViewController>(self)](const os::Notification&) {
                                    if (const auto list = weak.lock()) {
                                        list->requestDataList();
                                    }
                                });
            break;
        case kMoreStyle:
            setTitle(kMoreTitle);
            break;
        case kSearchStyle:
            buildSearchField();
            break;
        default:
            if (plainCreation_) {
                setTitle(kFreeTrialTitle);
            } else {
                // Without its own bar the list moves up into the bar's place.
                navigationBG->setHidden(true);
                ui::Rect frame = tableView()->frame();
                // A table at y 64 with height 500 ends up at y 0 with height 526: 64 gained from
                // the bar, 38 given up at the bottom.
                frame.origin.y -= kVideoListBarHeight;
                frame.size.height += kVideoListBarHeight - kVideoListPagerShortening;
                tableView()->setFrame(frame);
            }
            break;
    }
    // Fills the history list; for the other styles it returns at once.
    requestDataList();
}

// Puts the field exactly where the title stands and turns the bar's right button into the search
// button.
void KXTableViewController::buildSearchField() {
    const ui::Rect titleFrame = titleLabel->frame();
    searchField_ = ui::make<ui::TextField>(titleFrame);
    searchField_->setPlaceholder(kSearchPlaceholder);
    searchField_->setTextColor(ui::Color::white());
    searchField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    searchField_->setLeftView(ui::make<ui::ImageView>(ui::Rect{0, 0, 20, 20}), ui::TextFieldViewMode::Always);
    searchField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
    // leftView() gives back a plain view, so the cast is needed to reach setImage.
    if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(searchField_->leftView())) {
        icon->setImage(ui::Image::named("search.png"));
    }
    navigationBG->addSubview(searchField_);
    auto underline = ui::make<ui::View>(ui::Rect{titleFrame.x(), titleFrame.maxY(), titleFrame.width(), 0.5});
    underline->setBackgroundColor(ui::Color::white());
    navigationBG->addSubview(underline);
    // The field has the title's frame, so both would be drawn on top of each other.
    titleLabel->setHidden(true);
    m_rightBtn->setTitle(kSearchButtonTitle);
    m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
    m_rightBtn->setImage(nullptr);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setHidden(false);
}

// Also trims the stored history: with 23 records, those at index 20 to 22 are deleted from the
// database and the first 20 are shown.
void KXTableViewController::requestDataList() {
    if (tableStyle_ != kHistoryStyle) {
        return;
    }
    auto history = KXDBManager::searchAllHistoryModels();
    if (history.size() > static_cast<std::size_t>(kHistoryLimit)) {
        // Relies on the database returning the newest records first. The tail is copied out before
        // resize drops it.
        const std::vector<KXDataModel::Ptr> oldest(history.begin() + kHistoryLimit, history.end());
        KXDBManager::deleteHistoryModelArray(oldest);
        history.resize(kHistoryLimit);
    }
    history_ = std::move(history);
    reloadDeals();
}

void KXTableViewController::requestData(bool isHeader) {
    // Nothing is fetched here, because requestDataList has already read the rows; the reload alone
    // finishes the refresh.
    if (tableStyle_ == kHistoryStyle) {
        reloadDeals();
        return;
    }
    // This list shares the search's server call but carries no search text of its own.
    if (tableStyle_ == kMoreStyle) {
        searchText_.clear();
    }
    if (videos_.switchTo(searchText_)) {
        // Another search: the last one's videos go at once, whatever its first page does.
        reloadDeals();
        showSwitchedList();
    }
    const auto page = videos_.ask(isHeader);
    if (!page) {
        return;  // the footer waits for the search on its way: its first page is what the person asked last
    }
    const std::weak_ptr<KXTableViewController> weak = selfAs(this);
    // The handlers receive the list as a reference, so bind is given a weak pointer and the list
    // need not outlive the request.
    const auto failed = page->bind(weak, [](KXTableViewController& list, const ApiOperationPtr&,
                                            const ApiError&) { list.requestFailed(); });
    auto& server = HttpConnctionManager::sharedInstance();
    if (tableStyle_ == kFreeTrialStyle) {
        // This call takes the page as text and no page size. The callback copies the page out of
        // the optional, which is gone once this method returns, before the reply comes.
        server.getFreeWatchListWithPage_successBlock_failedBlock(
            page->numberText(),
            page->bind(weak,
                       [page = *page](KXTableViewController& list, const nlohmann::json& reply) {
                           list.showFreeTrialPage(reply, page);
                       }),
            failed);
        return;
    }
    server.getAllTopicListWithKey_Size_Page_successBlock_failedBlock(
        searchText_, kPageSize, page->number(),
        page->bind(weak, [page = *page](KXTableViewController& list,
                                        const nlohmann::json& reply) { list.showSearchPage(reply, page); }),
        failed);
}

// The page isn't landed, so the rows already shown stay.
void KXTableViewController::requestFailed() {
    showTip(kNetworkFailure);
    reloadDeals();
}

void KXTableViewController::showSearchPage(const nlohmann::json& reply, const VideoPages::Page& page) {
    if (isReplySuccess(reply)) {
        // The parser is handed over as a function, leaving it to land() whether the reply is
        // parsed at all. It captures the reply by reference, so it must be run before land()
        // returns.
        videos_.land(page, [&reply] { return KXDataModel::parsingDataWithResult(reply); });
    } else {
        showTip(replyRefusalText(reply, "desc"));
    }
    reloadDeals();
}

void KXTableViewController::showFreeTrialPage(const nlohmann::json& reply, const VideoPages::Page& page) {
    if (isReplySuccess(reply)) {
        // The label is made on the first good reply and reused afterwards; later replies change
        // only its text.
        if (!headLabel_) {
            headLabel_ =
                ui::make<ui::Label>(ui::Rect{0, 0, ui::Screen::main().width(), kVideoListHeadHeight});
            headLabel_->setBackgroundColor(ui::Color::white());
            headLabel_->setTextColor(ui::Color::darkGray());
            headLabel_->setFont(ui::Font::system(13));
            headLabel_->setNumberOfLines(1);
            tableView()->setTableHeaderView(headLabel_);
        }
        // The label starts at the screen's edge, so the two spaces act as its left margin. A count
        // of 12 reads "  12个视频可免费试看".
        headLabel_->setText("  " + stringForKey(reply, "count") + "个视频可免费试看");
        videos_.land(page, [&reply] { return KXDataModel::parsingFreeWatchWithResult(reply); });
    } else {
        // A refusal leaves both the heading and the rows as they were.
        showTip(replyRefusalText(reply, "desc"));
    }
    reloadDeals();
}

void KXTableViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

// ---- Search ----

void KXTableViewController::settingBtnClicked() {
    if (tableStyle_ == kSearchStyle) {
        searchClicked();
    }
}

void KXTableViewController::searchClicked() {
    // The field exists only in the search style.
    if (!searchField_) {
        return;
    }
    searchField_->resignFirstResponder();
    // The text is taken over only here, so words typed but not yet searched don't affect a
    // load-more, which goes on with the previous text. The true below then asks for the first
    // page.
    searchText_ = searchField_->text();
    requestData(true);
}

void KXTableViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // The hint is hidden while the field is being edited; textFieldDidEndEditing puts it back.
    field.setPlaceholder("");
}

void KXTableViewController::textFieldDidEndEditing(ui::TextField& field) {
    field.setPlaceholder(kSearchPlaceholder);
}

// The return key only closes the keyboard; the search itself starts in searchClicked.
bool KXTableViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---- Rows ----

int KXTableViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(dataList().size());
}

std::shared_ptr<ui::TableViewCell> KXTableViewController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KXTableViewCell>(
        table.dequeueReusableCell(KXTableViewCell::kReuseIdentifier));
    // Covers both no cell at all and a cell of another type, since the cast gives null for either.
    if (!cell) {
        cell = KXTableViewCell::initWithReuseIdentifier_tableStyle(KXTableViewCell::kReuseIdentifier,
                                                                   tableStyle_);
    }
    // Set on every pass because a newly made cell has no delegate, and without one its button does
    // nothing.
    cell->delegate = std::weak_ptr<KXCellDelegate>(selfAs(this));
    cell->setModel(dataList().at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> KXTableViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return KXTableViewCell::kHeight;
}

void KXTableViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, false);
    const auto& record = dataList().at(static_cast<std::size_t>(indexPath.row));
    // A history record gets its page id from KXDBManager, while a server video carries it in
    // resId, with 0 when that is missing.
    const std::int64_t id =
        tableStyle_ == kHistoryStyle ? KXDBManager::pageIdOf(*record) : record->resId.value_or(0);
    const auto page = KXWebViewController::initWithResId_type(id, KXWebViewController::kResourcePage);
    page->setTitle(record->title.value_or(""));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
    if (searchField_) {
        searchField_->resignFirstResponder();
    }
}

// The model must not be null; the cell's button sends only a model it holds. The video goes into
// the history as soon as it is presented, without waiting for playback to end.
void KXTableViewController::freeWatchWithVideoPath(const KXDataModel::Ptr& model) {
    presentCourseVideo(selfAs(this), model->title, model->video_path.value_or(""));
    KXDBManager::addHistoryWithModel(*model);
}

}  // namespace lumesca
