/*
 * Runs the document search screen: a table with a search header, one row naming the current
 * search, and a row per document. The keyword button, the filter page and the head row's reset all
 * store the word and mode, then go through askForPage, which lets the paged list decide whether a
 * request goes out. The reply comes back in showPage, which lands its rows and reloads the table.
 * Screen callbacks hold this page weakly, so a late tap or reply finds nothing once the page is
 * gone. Tapping a document opens the reader linked to its live row.
 */
#include "doclibrary/BaiduMainViewController.h"

#include <algorithm>

#include "doclibrary/BWWebViewController.h"
#include "doclibrary/CategoryViewController.h"
#include "doclibrary/DownloadListViewController.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/ListCell.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(BaiduMainViewController)

namespace {

constexpr int kBaiduTipSeconds = 1;
constexpr double kBaiduHeadRowHeight = 30;
constexpr double kBaiduDocumentRowHeight = 80;
constexpr double kBaiduHeadViewHeight = 80;
constexpr double kBaiduBarButtonY = 27;
constexpr double kBaiduSectionHeaderHeight = 12;

}  // namespace

// The flags ask the base for pull-down refresh and pull-up loading, and for no bottom bar.
BaiduMainViewController::BaiduMainViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, true, false)) {}

void BaiduMainViewController::init() {
    SpeRefreshAndLoadViewController::init();
    setTitle(kTitle);
    // The table gets weak references because the page owns the table; strong ones would keep both
    // alive for good.
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    buildHeadView();
}

// Positions follow the screen width. At 375 the text field runs from 12 to 275 and the button from
// 285 to 365, which leaves 10 between them and 10 at the edge.
void BaiduMainViewController::buildHeadView() {
    const double width = ui::Screen::main().width();
    const auto head = ui::make<ui::View>(ui::Rect{0, 0, width, kBaiduHeadViewHeight});
    head->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    searchTextField_ = ui::make<ui::TextField>(ui::Rect{12, 10, width - 112, 25});
    searchTextField_->setPlaceholder("请输入文档关键字");
    searchTextField_->setBackgroundColor(ui::Color::white());
    const auto searchButton = ui::make<ui::Button>(ui::Rect{width - 90, 10, 80, 25});
    searchButton->setTitle(std::string("搜索"));
    searchButton->setBackgroundColor(ui::Color::hex("#52CCF4"));
    searchButton->addAction(ui::ControlEvent::TouchUpInside,
                            [weak = std::weak_ptr<BaiduMainViewController>(selfAs(this))](ui::Control&) {
                                if (const auto page = weak.lock()) {
                                    page->searchClickd();
                                }
                            });
    const auto quota = RestTimesLabel::label();
    quota->setFrame(ui::Rect{12, 42, width - 22, 35});
    // The quota label comes from a static accessor rather than being made here, so it may still
    // sit in another header; it is detached before this one takes it.
    quota->removeFromSuperview();
    head->addSubview(searchTextField_);
    head->addSubview(searchButton);
    head->addSubview(quota);
    tableView()->setTableHeaderView(head);
    RestTimesLabel::showRestTimes();
}

void BaiduMainViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    buildBarButtons();
}

// The two buttons are 40 wide with 10 between them: on a width of 375 the download list takes 275
// to 315 and the filter 325 to 365.
void BaiduMainViewController::buildBarButtons() {
    // Without the bar's background view there is nothing to attach to, so both button members stay
    // null.
    if (!navigationBG) {
        return;
    }
    const double width = ui::Screen::main().width();
    const auto weak = std::weak_ptr<BaiduMainViewController>(selfAs(this));
    // The base's right button is hidden to leave its corner to the two buttons made here.
    m_rightBtn->setHidden(true);
    categotyButton_ = ui::make<ui::Button>(ui::Rect{width - 50, kBaiduBarButtonY, 40, 30});
    categotyButton_->setTitle(std::string("筛选"));
    categotyButton_->setTitleColor(ui::Color::white());
    categotyButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->categoryClicked();
        }
    });
    downloadListButton_ = ui::make<ui::Button>(ui::Rect{width - 100, kBaiduBarButtonY, 40, 30});
    downloadListButton_->setImage(ui::Image::named("下载"));
    downloadListButton_->setAccessibilityLabel("下载列表");
    downloadListButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->downloadListClicked();
        }
    });
    navigationBG->addSubview(categotyButton_);
    navigationBG->addSubview(downloadListButton_);
}

void BaiduMainViewController::closeKeyboard() {
    if (searchTextField_) {
        searchTextField_->resignFirstResponder();
    }
}

void BaiduMainViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
}

void BaiduMainViewController::requestData(bool refresh) {
    closeKeyboard();
    startSearch(refresh);
}

void BaiduMainViewController::startSearch(bool refresh) {
    askForPage(refresh);
}

// The prefix keeps a keyword and a category with the same text apart. No word gives "word:", the
// default list's key. The header also calls this while initialising documents_, so searchWord_ and
// isCategory_ must stay declared before that member.
std::string BaiduMainViewController::searchKey() const {
    return (isCategory_ ? "category:" : "word:") + searchWord_.value_or("");
}

std::optional<std::int64_t> BaiduMainViewController::page() const {
    if (!documents_.hasLanded()) {
        return std::nullopt;
    }
    const std::int64_t first = isCategory_ ? 1 : 0;
    // The next page's number is one past the last landed page, and list pages count from 1, hence
    // the 2. After the first page lands the next is 2, giving 0 for a keyword and 1 for a
    // category.
    return first + documents_.nextPageNumber() - 2;
}

// For example, the list's third page is asked for as 2 in a keyword search and as 3 in a category
// search.
std::int64_t BaiduMainViewController::serverNumberOf(const DocumentPages::Page& page) const {
    const std::int64_t first = isCategory_ ? 1 : 0;
    return first + page.number() - 1;
}

void BaiduMainViewController::askForPage(bool refresh) {
    // Only a refresh may move the list to another search; a load-more continues the one already
    // shown. The switch comes before the ask, so the page handed out belongs to the new key.
    if (refresh && documents_.switchTo(searchKey())) {
        showSwitchedList();
    }
    const auto page = documents_.ask(refresh);
    if (!page) {
        return;  // the footer waits for the search on its way, whose landing ends it
    }
    showWaitingView();
    // The callback keeps its own copy of the page, because the local one is gone when the reply
    // arrives and showPage needs it to land the rows in the right place.
    HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(
        searchWord_, isCategory_, std::to_string(serverNumberOf(*page)), schoolType_,
        page->bind(std::weak_ptr<BaiduMainViewController>(selfAs(this)),
                   [page = *page](BaiduMainViewController& screen, bool success,
                                  const std::optional<nlohmann::json>& reply) {
                       screen.showPage(reply, success, page);
                   }));
    // An empty quota label means no figure has been shown yet, so each search request gives it
    // another try.
    if (RestTimesLabel::label()->text().empty()) {
        RestTimesLabel::showRestTimes();
    }
}

void BaiduMainViewController::showPage(const std::optional<nlohmann::json>& reply, bool success,
                                       const DocumentPages::Page& page) {
    removeWaitingView();
    // A failed page is not landed, so the list's position does not move and the next load-more
    // asks for the same number. The reload still runs, to stop the refresh and footer indicators.
    if (!success) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kFailedTip, view(), kBaiduTipSeconds);
        reloadDataAndStopIndicator();
        return;
    }
    // A document that moved down when another arrived on top is shown once.
    documents_.land(
        page, [&reply] { return DocModel::parsingDataWithResult(reply.value_or(nlohmann::json())); },
        page.number() + 1);
    // The whole list is tested, not the page that came: an empty later page gives no tip while
    // earlier documents are still on screen.
    if (documents_.rows().empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kNothingFoundTip, view(), kBaiduTipSeconds);
    }
    reloadDataAndStopIndicator();
}

void BaiduMainViewController::searchClickd() {
    closeKeyboard();
    const std::string word = searchTextField_->text();
    if (word.empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kNoKeywordTip, view(), kBaiduTipSeconds);
        return;
    }
    configSearchWithSearchWord_isCategory(word, false);
}

// The word and mode are stored first, since both the list's key and the request are read from
// them. The text field is cleared when its text is not what is being searched for, as with a
// category or the default list.
void BaiduMainViewController::configSearchWithSearchWord_isCategory(const std::optional<std::string>& word,
                                                                     bool isCategory) {
    searchWord_ = word;
    isCategory_ = isCategory;
    if (!word || isCategory) {
        searchTextField_->setText("");
    }
    askForPage(true);
}

void BaiduMainViewController::categorySearchWithSearchWord_isSuccess(const std::optional<std::string>& word,
                                                                     bool success) {
    if (success) {
        configSearchWithSearchWord_isCategory(word, true);
    } else {
        categoryVC_.reset();
    }
}

// A null row is accepted and opens nothing, which covers a tap whose cell could not be found or
// cast.
void BaiduMainViewController::readWithObject(const std::shared_ptr<ListCell>& row) {
    if (const auto navigation = navigationController(); navigation && row) {
        navigation->pushViewController(BWWebViewController::initWithObject(row), true);
    }
}

void BaiduMainViewController::readWithObject(const DocModel::Ptr& model) {
    if (const auto navigation = navigationController(); navigation && model) {
        navigation->pushViewController(BWWebViewController::initWithObject(model), true);
    }
}

void BaiduMainViewController::categoryClicked() {
    closeKeyboard();
    // The filter page is kept between visits, so its loaded tree and chosen options are still
    // there when it is opened again. It refers back to this page weakly, as this page owns it.
    if (!categoryVC_) {
        categoryVC_ = ui::make<CategoryViewController>();
        categoryVC_->setDelegate(std::weak_ptr<CategorySearchDelegate>(selfAs(this)));
    }
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(categoryVC_, true);
    }
}

void BaiduMainViewController::downloadListClicked() {
    closeKeyboard();
    const auto downloads = ui::make<DownloadListViewController>();
    // Deleting a downloaded copy there reloads this table, so its rows are set up again.
    downloads->setDeletedBlock([weak = std::weak_ptr<BaiduMainViewController>(selfAs(this))] {
        if (const auto page = weak.lock()) {
            page->reloadDataAndStopIndicator();
        }
    });
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(downloads, true);
    }
}

void BaiduMainViewController::backBtnClicked() {
    SpeRefreshAndLoadViewController::backBtnClicked();
    closeKeyboard();
}

// Leaving out the word while switching category mode off brings back the default list.
void BaiduMainViewController::headReloadData() {
    configSearchWithSearchWord_isCategory(std::nullopt, false);
}

void BaiduMainViewController::listCellOpenLocalDoc(const DocModel::Ptr& model) {
    readWithObject(model);
}

// The extra row is the head row, which is counted even when there are no documents.
int BaiduMainViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(documents_.rows().size()) + 1;
}

std::shared_ptr<ui::TableViewCell> BaiduMainViewController::cellForRow(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto head = std::dynamic_pointer_cast<HeadCell>(table.dequeueReusableCell(HeadCell::kReuseIdentifier));
        if (!head) {
            head = ui::make<HeadCell>();
        }
        head->setDelegate(std::weak_ptr<HeadCellDelegate>(selfAs(this)));
        head->setSearchWord(searchWord_);
        return head;
    }
    // Table rows are one ahead of the documents: row 1 shows document 0. Rows must therefore be
    // reloaded whenever the list changes, or this index can run past its end and throw.
    const auto& document = documents_.rows().at(static_cast<std::size_t>(indexPath.row - 1));
    // A document with id 42 asks for "listId_42", so a cell is not handed on to a document with
    // another id.
    const std::string identifier = "listId_" + document->doc_id;
    auto cell = std::dynamic_pointer_cast<ListCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = ui::make<ListCell>(identifier);
    }
    cell->setMainDelegate(std::weak_ptr<ListCellMainDelegate>(selfAs(this)));
    cell->setModel(document);
    return cell;
}

std::optional<double> BaiduMainViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        // The head row stays in the table but collapses to no height without a word, so document
        // rows keep the same offset in either case.
        return searchWord_ && !searchWord_->empty() ? kBaiduHeadRowHeight : 0;
    }
    return kBaiduDocumentRowHeight;
}

std::optional<double> BaiduMainViewController::heightForHeader(ui::TableView&, int) {
    return kBaiduSectionHeaderHeight;
}

std::shared_ptr<ui::View> BaiduMainViewController::viewForHeader(ui::TableView& table, int) {
    auto band = ui::make<ui::View>(ui::Rect{0, 0, table.bounds().width(), kBaiduSectionHeaderHeight});
    band->setBackgroundColor(ui::Color::hex("#DEDEDE"));
    return band;
}

void BaiduMainViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    closeKeyboard();
    table.deselectRow(indexPath, true);
    if (indexPath.row > 0) {
        // The reader is given the cell on screen rather than the model, because the two stay
        // linked for the download. Row 0 is not a document and opens nothing.
        readWithObject(std::dynamic_pointer_cast<ListCell>(table.cellForRow(indexPath)));
    }
}

}  // namespace lumesca
