/*
 * Runs a keyword search and shows its posts in a table that grows by pull-up. The button switches
 * results_ to the field's text and calls requestData, which asks the list for a page and sends it;
 * the reply lands through parsetopicGroup and the table is reloaded. results_ holds both keyword
 * and rows, and the table methods read straight from it. The view must be loaded before a search,
 * as the tip label is made in viewDidLoad.
 */
#include "circles/CircleSearchViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "circles/CircleSearchField.h"
#include "circles/CircleSecondCell.h"
#include "circles/PostDetailViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

// No pull-down and no bottom bar, only the pull-up: a new search starts from the button.
CircleSearchViewController::CircleSearchViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, false, true, false)) {}

void CircleSearchViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const double width = ui::Screen::main().width();
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

    navigationBG->setUserInteractionEnabled(true);
    // On a 320 wide screen the field spans 50 to 270 and the button 280 to 311, so they do not
    // overlap.
    searchField_ = ui::make<CircleSearchField>(ui::Rect{50, 27, width - 100, 26});
    navigationBG->addSubview(searchField_);
    auto searchButton = ui::make<ui::Button>(ui::Rect{width - 40, 22, 31, 31});
    searchButton->setTitle(kSearchTitle);
    searchButton->setTitleColor(ui::Color::white());
    searchButton->titleLabel()->setFont(ui::Font::system(15));
    const std::weak_ptr<CircleSearchViewController> weak = self;
    // The handler holds the controller weakly, so the button does not keep its own screen alive.
    searchButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto search = weak.lock()) {
            search->myButtonClicked();
        }
    });
    navigationBG->addSubview(searchButton);
}

void CircleSearchViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    const auto& screen = ui::Screen::main();
    // Centred in the height less 64: at 480 the top is (480 - 64) / 2 - 20 = 188, where 20 is half
    // the label's height.
    tipLabel_ = ui::make<ui::Label>(ui::Rect{0, (screen.height() - 64) / 2 - 20, screen.width(), 40});
    tipLabel_->setTextColor(ui::Color::darkGray());
    tipLabel_->setFont(ui::Font::system(14));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tableView()->addSubview(tipLabel_);
}

void CircleSearchViewController::myButtonClicked() {
    searchField_->resignFirstResponder();
    // Searching again for the same text empties the results too, as a new keyword does.
    if (!results_.switchTo(searchField_->text())) {
        results_.startOver();
    }
    showSwitchedList();
    // Clears the text of an earlier search without results; parsetopicGroup sets it again if this
    // one finds nothing either.
    tipLabel_->setText(" ");
    requestData(true);
}

void CircleSearchViewController::requestData(bool isRefresh) {
    const auto asked = results_.ask(isRefresh);
    if (!asked) {
        return;  // the footer waits for the refresh on its way
    }
    const auto& page = *asked;
    // Shown only once a page is really asked for, because the answer handlers below are what
    // remove it.
    showWaitingView();
    const std::weak_ptr<CircleSearchViewController> weak = selfAs(this);
    // The keyword sent is the page's key, not the field's current text, so typing without pressing
    // the button does not mix two searches in one list. The two empty texts are the order state
    // and the label name.
    HttpConnctionManager::sharedInstance()
        .getTopicListWithTopicID_OrderState_LabelName_Search_PageSize_Page_successBlock_failedBlock(
            topicID, "", "", page.key(), kPageSize, page.numberText(),
            page.bind(weak,
                      [page](CircleSearchViewController& search, const nlohmann::json& reply) {
                          search.removeWaitingView();
                          if (isReplySuccess(reply)) {
                              // A good reply without "data" passes null on to the parser.
                              search.parsetopicGroup(reply.value("data", nlohmann::json()), page);
                          }
                          // Runs for a refused reply too, or the footer would keep spinning.
                          search.reloadDataAndStopIndicator();
                      }),
            page.bind(weak, [](CircleSearchViewController& search, const ApiOperationPtr&, const ApiError&) {
                search.removeWaitingView();
                search.reloadDataAndStopIndicator();
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kSearchFailed, search.view(),
                                                                                1);
            }));
}

bool CircleSearchViewController::parsetopicGroup(const nlohmann::json& data, const Results::Page& page) {
    // The parsing is handed over as a callback and the list decides whether the page still counts;
    // if not, the tip stays untouched.
    if (!results_.land(page, [&data] { return CircleSecondModel::listFrom(data); })) {
        return false;
    }
    // Tests all rows rather than this page: an empty page 2 after ten results leaves the tip
    // blank.
    if (results_.rows().empty()) {
        tipLabel_->setText(kNoResult);
    }
    return true;
}

int CircleSearchViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(results_.rows().size());
}

std::shared_ptr<ui::TableViewCell> CircleSearchViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    // Asks for the cell at this very path; if there is none, or one of another type, a new one is
    // made. setModel fills either.
    auto cell = std::dynamic_pointer_cast<CircleSecondCell>(table.cellForRow(indexPath));
    if (!cell) {
        cell = ui::make<CircleSecondCell>(ui::TableViewCellStyle::Default, "CircleSecondCell");
    }
    // The index is not checked here, so the table has to be reloaded whenever the rows change.
    cell->setModel(results_.rows()[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<double> CircleSearchViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return CircleSecondCell::kRowHeight;
}

std::optional<double> CircleSearchViewController::heightForHeader(ui::TableView&, int) {
    // A tiny positive height closes the header gap of a grouped table, where zero can be taken for
    // the default height.
    return 0.0001;
}

void CircleSearchViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    // The rows may have been emptied by a new search while the old cells were still on screen.
    if (indexPath.row >= static_cast<int>(results_.rows().size())) {
        return;
    }
    PostDetailViewController::openFrom(*this,
                                       results_.rows()[static_cast<std::size_t>(indexPath.row)]->topicID);
}

}  // namespace lumesca
