/*
 * Lists the downloaded documents in a table and lets the user search, open, send or delete them.
 * Rows from the database load into dataList_ and a search fills searchResults_; listInUse picks
 * which of the two the table, the taps and the deletions work on. selectedList_ holds row numbers
 * of that list, so its contents lose their meaning once the list changes. Deleting one row or many
 * takes the same path: selectedList_ is filled, deleteClicked asks, and the alert's answer does
 * the removal.
 */
#include "doclibrary/DownloadListViewController.h"

#include <algorithm>
#include <iterator>

#include <unicode/unistr.h>

#include "doclibrary/BWWebViewController.h"
#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/DownloadRemoval.h"
#include "doclibrary/LocalCell.h"
#include "foundation/ImageData.h"
#include "platform/os/Files.h"
#include "platform/sdk/QQApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kDownloadListSearchBarHeight = 40;
constexpr int kDownloadListTipSeconds = 1;
constexpr double kDownloadListBarButtonY = 27;
constexpr double kDownloadListBarButtonHeight = 30;

// Case-insensitive, over whole characters, as the phone's "CONTAINS[c]" compares.
bool downloadListTitleContains(const std::string& title, const std::string& text) {
    // Folding both sides lets "REPORT" find "report" and "STRASSE" find "Straße", since ß folds to
    // "ss".
    auto folded = [](const std::string& value) {
        icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(value);
        unicode.foldCase();
        return unicode;
    };
    // ICU's indexOf gives -1 for an empty search text, so the caller handles that case before
    // coming here.
    return folded(title).indexOf(folded(text)) >= 0;
}

// Reads the whole file into memory; a document without a path and a file that can't be read both
// give an empty string.
std::string downloadListFileBytes(const DocModel& model) {
    const auto path = DirectoryManager::getDocPath(model);
    return path ? os::readFile(*path).value_or("") : std::string();
}

}  // namespace

DownloadListViewController::DownloadListViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, false, false)) {}

void DownloadListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    // The table and the search bar get weak references, so neither keeps the screen alive. This
    // can't move to the constructor, where no shared owner of the object exists yet.
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setBounces(false);
    tableView()->setAllowsMultipleSelectionDuringEditing(true);
    activeSearchBar_ =
        ActiveSearchBar::initWithFrame(ui::Rect{0, 0, ui::Screen::main().width(), kDownloadListSearchBarHeight});
    activeSearchBar_->setPlaceholder(kSearchPlaceholder);
    activeSearchBar_->searchResultsUpdater = std::weak_ptr<ActiveSearchResultsUpdating>(self);
    tableView()->setTableHeaderView(activeSearchBar_);
    // The base loads the view (and so the list) before the table has this screen as its source.
    tableView()->reloadData();
}

void DownloadListViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    initData();
}

// Starts over from the database: search results, picks and the deletion mark all go. After a
// reload backBtnClicked runs deletedBlock_ only if something is deleted again.
void DownloadListViewController::initData() {
    dataList_ = DBManager::searchAll();
    searchResults_.clear();
    selectedList_.clear();
    isDeleted_ = false;
    tableView()->reloadData();
}

void DownloadListViewController::initView() {
    view();  // the bar's buttons come with the view
    const double width = ui::Screen::main().width();
    // On a screen 375 wide the button spans 305 to 375, flush with the right edge.
    m_rightBtn->setFrame({width - 70, kDownloadListBarButtonY, 70, kDownloadListBarButtonHeight});
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setImage(nullptr);
    m_rightBtn->setTitle(std::string(kEditTitle));
    // The second title shows while the button is selected, so editClicked changes the text just by
    // calling setSelected.
    m_rightBtn->setTitle(std::string(kDoneTitle), ui::ControlState::Selected);
    m_rightBtn->titleLabel()->setFont(ui::Font::system(16));
    // The screen holds the button and the button holds this action; a strong capture would close a
    // cycle and neither would be freed.
    m_rightBtn->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<DownloadListViewController>(selfAs(this))](ui::Control&) {
                              if (const auto screen = weak.lock()) {
                                  screen->editClicked();
                              }
                          });
    m_rightBtn->setHidden(false);
    selectAllBtn_ = makeBarButton(kSelectAllTitle, {10, kDownloadListBarButtonY, 40, kDownloadListBarButtonHeight},
                                  &DownloadListViewController::selectAllClicked);
    deleteBtn_ = makeBarButton(kDeleteAction, {50, kDownloadListBarButtonY, 40, kDownloadListBarButtonHeight},
                               &DownloadListViewController::deleteClicked);
}

// The action is a pointer to a member function, called on the screen only if it still exists at
// the tap. The button starts hidden, for editClicked to show, and goes into navigationBG when
// there is one, else into the view.
std::shared_ptr<ui::Button> DownloadListViewController::makeBarButton(const std::string& title, ui::Rect frame,
                                                                      void (DownloadListViewController::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::system(14));
    button->setHidden(true);
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<DownloadListViewController>(selfAs(this)), action](ui::Control&) {
                          if (const auto screen = weak.lock()) {
                              ((*screen).*action)();
                          }
                      });
    (navigationBG ? std::shared_ptr<ui::View>(navigationBG) : view())->addSubview(button);
    return button;
}

// Flips the table's edit mode and brings the buttons in line with it. The two bar buttons are null
// until initView has run, hence the checks.
void DownloadListViewController::editClicked() {
    const bool editing = !tableView()->isEditing();
    tableView()->setEditing(editing, true);
    m_rightBtn->setSelected(editing);
    backBtn->setHidden(editing);
    if (selectAllBtn_) {
        selectAllBtn_->setHidden(!editing);
    }
    if (deleteBtn_) {
        deleteBtn_->setHidden(!editing);
    }
    // Cancelling a single-row delete leaves that row in the list; emptying it here keeps such a
    // leftover out of the next bulk delete.
    selectedList_.clear();
}

void DownloadListViewController::selectAllClicked() {
    const auto count = listInUse().size();
    if (count == 0) {
        return;
    }
    // Fewer picks than rows means some are missing, and only those are added: with 5 rows and {1,
    // 3} picked the list becomes {1, 3, 0, 2, 4}. The next tap finds 5 picks for 5 rows and clears
    // them. The size comparison works only because the list holds no row twice.
    if (selectedList_.size() < count) {
        for (int row = 0; row < static_cast<int>(count); ++row) {
            if (std::find(selectedList_.begin(), selectedList_.end(), row) == selectedList_.end()) {
                tableView()->selectRow(ui::IndexPath{0, row}, false, ui::TableViewScrollPosition::None);
                selectedList_.push_back(row);
            }
        }
    } else {
        clearSelection();
    }
}

// Needs the row numbers to still match what the table shows, so call it before rows are removed or
// the list is refilled.
void DownloadListViewController::clearSelection() {
    for (const int row : selectedList_) {
        tableView()->deselectRow(ui::IndexPath{0, row}, false);
    }
    selectedList_.clear();
}

// Returns a reference to the member, not a copy, so a held result changes with later edits to that
// list. Before init there is no search bar and dataList_ is used.
const std::vector<DocModel::Ptr>& DownloadListViewController::listInUse() const {
    return activeSearchBar_ && activeSearchBar_->active ? searchResults_ : dataList_;
}

void DownloadListViewController::updateSearchResultsForActiveSearchText(const std::string& text) {
    // Row 2 of the old results may be another document in the new ones, so the picks can't outlive
    // a change of search text.
    clearSelection();
    // searchResults_ is drawn from dataList_ and loses the same documents on a delete, so with
    // dataList_ empty it is empty too and needs no refill.
    if (dataList_.empty()) {
        return;
    }
    if (text.empty()) {
        // An active search bar with no text shows every document, as listInUse already reads
        // searchResults_ then.
        searchResults_ = dataList_;
    } else {
        searchResults_.clear();
        std::copy_if(dataList_.begin(), dataList_.end(), std::back_inserter(searchResults_),
                     [&text](const DocModel::Ptr& model) { return downloadListTitleContains(model->title, text); });
    }
    reloadDeals();
}

int DownloadListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(listInUse().size());
}

std::shared_ptr<ui::TableViewCell> DownloadListViewController::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LocalCell>(table.dequeueReusableCell(LocalCell::kReuseIdentifier));
    if (!cell) {
        cell = ui::make<LocalCell>();
    }
    const auto& model = listInUse().at(static_cast<std::size_t>(indexPath.row));
    // A reused cell still carries its previous document, so both the model and the action are set
    // on each pass.
    cell->setModel(model);
    // The action captures the model instead of the row, because rows shift while a cell stays on
    // screen. A cell made for row 4 finds its document at row 2 once rows 0 and 1 are deleted; if
    // the document has left the list, the tap does nothing.
    cell->setActionBlock([weak = std::weak_ptr<DownloadListViewController>(selfAs(this)), model](
                             int action, const DocModel::Ptr&) {
        const auto screen = weak.lock();
        if (!screen) {
            return;
        }
        const auto& list = screen->listInUse();
        const auto found = std::find(list.begin(), list.end(), model);
        if (found == list.end()) {
            return;
        }
        const int row = static_cast<int>(found - list.begin());
        if (action == LocalCell::kDelete) {
            screen->selectOnly(row);
            screen->deleteClicked();
        } else if (action == LocalCell::kSendToComputer) {
            screen->shareToQQ(row);
        }
    });
    return cell;
}

std::optional<double> DownloadListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return LocalCell::kHeight;
}

void DownloadListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // While editing, a tap only picks the row, at most once, and opens nothing.
    if (table.isEditing()) {
        if (std::find(selectedList_.begin(), selectedList_.end(), indexPath.row) == selectedList_.end()) {
            selectedList_.push_back(indexPath.row);
        }
        return;
    }
    const auto& list = listInUse();
    // The row is checked against the current list before it is used as an index; outside it
    // nothing opens, but the highlight is still removed below.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < list.size()) {
        if (const auto navigation = navigationController()) {
            navigation->pushViewController(BWWebViewController::initWithObject(list[indexPath.row]), true);
        }
    }
    table.deselectRow(indexPath, true);
}

void DownloadListViewController::didDeselectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Outside edit mode a deselection must not touch selectedList_, which may hold the row
    // selectOnly set for a delete awaiting its answer.
    if (table.isEditing()) {
        std::erase(selectedList_, indexPath.row);
    }
}

bool DownloadListViewController::canEditRow(ui::TableView&, const ui::IndexPath&) {
    // iOS has row actions from version 8 on; below that no row is offered for editing.
    return ui::Screen::main().systemVersionNumber() >= 8;
}

std::vector<ui::TableViewRowAction> DownloadListViewController::editActionsForRow(ui::TableView&,
                                                                                  const ui::IndexPath&) {
    // Each action takes the row passed to it at the tap, so only the screen is captured, and
    // weakly.
    const auto weak = std::weak_ptr<DownloadListViewController>(selfAs(this));
    return {
        {kDeleteAction, ui::TableViewRowAction::Style::Default,
         [weak](const ui::IndexPath& row) {
             if (const auto screen = weak.lock()) {
                 screen->selectOnly(row.row);
                 screen->deleteClicked();
             }
         }},
        {kSendAction, ui::TableViewRowAction::Style::Normal,
         [weak](const ui::IndexPath& row) {
             if (const auto screen = weak.lock()) {
                 screen->shareToQQ(row.row);
             }
         }},
    };
}

// Replaces earlier picks, so the deleteClicked that follows asks about this one row alone. The
// table's own marks stay as they are.
void DownloadListViewController::selectOnly(int row) {
    selectedList_ = {row};
}

// Removes nothing itself: the rows wait in selectedList_ until alertView_clickButtonWithIndex
// hears the answer.
void DownloadListViewController::deleteClicked() {
    if (selectedList_.empty()) {
        return;
    }
    const auto alert =
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", kDeleteQuestion, "取消", "确定");
    alert->setTag(kDeleteAlertTag);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void DownloadListViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    // Index 1 is "确定", the second button. With any other answer the picks stay, so in edit mode
    // the user can go on choosing.
    if (alertView.tag() != kDeleteAlertTag || index != 1) {
        return;
    }
    // The models first: removing one shifts the rows of the others.
    std::vector<DocModel::Ptr> doomed;
    const auto& list = listInUse();
    for (const int row : selectedList_) {
        if (row >= 0 && static_cast<std::size_t>(row) < list.size()) {
            doomed.push_back(list[row]);
        }
    }
    // The lists change only after the removal succeeded; on failure the screen keeps its rows and
    // its picks.
    if (doomed.empty() || !DownloadRemoval::removeDownloads(doomed)) {
        return;
    }
    // A delete takes every row of a document's id from the table, so every row of it leaves the list too.
    const auto isDoomed = [&doomed](const DocModel::Ptr& model) {
        return std::any_of(doomed.begin(), doomed.end(),
                           [&model](const DocModel::Ptr& gone) { return gone->doc_id == model->doc_id; });
    };
    // Collected before anything is erased, because the table still shows the old rows. With ids 7,
    // 9, 7 and only the first row picked, rows 0 and 2 are collected and the document with id 9
    // remains.
    std::vector<ui::IndexPath> rows;
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (isDoomed(list[row])) {
            rows.push_back(ui::IndexPath{0, static_cast<int>(row)});
        }
    }
    // Comes before the erasing, while the picked numbers still match the table's rows.
    clearSelection();
    std::erase_if(dataList_, isDoomed);
    // Both lists lose the documents, whichever is showing, or a deleted one would return when the
    // search starts or ends.
    std::erase_if(searchResults_, isDoomed);
    // The models are already gone here, so the row count the table asks for agrees with the rows
    // it is told to drop.
    tableView()->deleteRows(rows);
    isDeleted_ = true;
}

void DownloadListViewController::shareToQQ(int row) {
    const auto& list = listInUse();
    if (row < 0 || static_cast<std::size_t>(row) >= list.size()) {
        return;
    }
    const DocModel& model = *list[row];
    // Creating the authorisation object registers the app with QQ; it need not be kept.
    const sdk::TencentAuthorization authorization(kQQAppId,
                                                  std::weak_ptr<sdk::TencentSessionDelegate>(selfAs(this)));
    const Bytes preview = ImageData::dataRepresentation(ui::Image::named(model.imageName), kPreviewImageBytes);
    // Title "Algebra" and type "pdf" give "Algebra.pdf", used both as the message's title and as
    // the file's name.
    const std::string title = model.title + "." + model.type;
    sdk::QQFileObject file;
    file.data = downloadListFileBytes(model);
    file.previewImageData.assign(preview.begin(), preview.end());
    file.title = title;
    file.fileName = title;
    file.cflag = sdk::kQQSendToComputer;
    // Only a request that could not be sent shows a tip; a sent one shows nothing here.
    if (sdk::QQApi::shared().sendReq(sdk::QQSendRequest{file}) != sdk::kQQSent) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kShareFailedTip, view(),
                                                                        kDownloadListTipSeconds);
    }
}

void DownloadListViewController::backBtnClicked() {
    // Runs before the base class handles the tap, and only if a deletion succeeded since the last
    // initData.
    if (isDeleted_ && deletedBlock_) {
        deletedBlock_();
    }
    SpeRefreshAndLoadViewController::backBtnClicked();
}

}  // namespace lumesca
