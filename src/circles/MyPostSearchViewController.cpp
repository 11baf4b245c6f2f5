/*
 * Searches the user's own posts or replies and lists what was found. A tap on the search button
 * stores the field's text and asks for a refresh; loadMyCardsPage lands the records in one of two
 * lists, chosen by type, and the table callbacks read rows, heights and taps from the list that
 * searchesPosts selects. Requests carry the stored text, not the field's, so editing the field
 * changes nothing until the next tap.
 */
#include "circles/MyPostSearchViewController.h"

#include "circles/CircleSearchField.h"
#include "circles/MyCardsPages.h"
#include "circles/MyCardsRows.h"
#include "circles/MyPostCell.h"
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

MyPostSearchViewController::MyPostSearchViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, false, true, false)) {}

void MyPostSearchViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    tableView()->setFrame({0, kNavigationBarHeight, width, screen.height() - kNavigationBarHeight});
    // The table and the button's handler below get only weak references made from this one, so
    // neither keeps the controller alive.
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

    navigationBG->setUserInteractionEnabled(true);
    searchField_ = ui::make<CircleSearchField>(ui::Rect{50, 27, width - 90, 26});
    navigationBG->addSubview(searchField_);
    auto searchButton = ui::make<ui::Button>(ui::Rect{width - 40, 27, 26, 26});
    searchButton->setTitle("搜索");
    searchButton->setTitleColor(ui::Color::white());
    const std::weak_ptr<MyPostSearchViewController> weak = self;
    searchButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto search = weak.lock()) {
            search->searchButtonClicked();
        }
    });
    navigationBG->addSubview(searchButton);

    // The label's middle lies at half of the screen height less 64: on a screen 667 points high it
    // starts at 281.5 and is centred on 301.5.
    tipLabel_ = ui::make<ui::Label>(ui::Rect{0, (screen.height() - 64) / 2 - 20, width, 40});
    tipLabel_->setTextColor(ui::Color::darkGray());
    tipLabel_->setFont(ui::Font::system(14));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tableView()->addSubview(tipLabel_);
}

void MyPostSearchViewController::searchButtonClicked() {
    searchField_->resignFirstResponder();
    showSwitchedList(myPostArray_, myReplyArray_);
    // Blanks the notice of the search before; it comes back only through an accepted reply that
    // leaves both lists empty.
    tipLabel_->setText(" ");
    searchText_ = searchField_->text();
    // An empty field ends the search here, with no request sent.
    if (!searchText_.empty()) {
        requestData(true);
    }
}

void MyPostSearchViewController::requestData(bool isRefresh) {
    // loadMyCardsPage runs this only after an accepted page was handed to the list, so a refused
    // or failed search doesn't claim that nothing was found.
    const auto tellWhenNothing = [](MyPostSearchViewController& search) {
        if (search.myPostArray().empty() && search.myReplyArray().empty()) {
            search.tipLabel_->setText(kNoResult);
        }
    };
    if (type == "1") {
        loadMyCardsPage<MyPostModel>(*this, &MyPostSearchViewController::myPostArray_, searchText_, isRefresh,
                                     tellWhenNothing);
    } else if (type == "2") {
        loadMyCardsPage<MyReplyModel>(*this, &MyPostSearchViewController::myReplyArray_, searchText_, isRefresh,
                                      tellWhenNothing);
    } else {
        // No request goes out for other types, so no answer would follow to call reloadDeals; it
        // is called right away instead.
        reloadDeals();
    }
}

int MyPostSearchViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(searchesPosts() ? myPostArray_.rows().size() : myReplyArray_.rows().size());
}

std::shared_ptr<ui::TableViewCell> MyPostSearchViewController::cellForRow(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) {
    if (searchesPosts()) {
        return MyCardsRows::cell<MyPostCell>(table, indexPath, myPostArray_.rows(), "cellId1", false);
    }
    return MyCardsRows::cell<ReplyCell>(table, indexPath, myReplyArray_.rows(), "cellId2", false);
}

// Heights come from the records alone and need no cell; a row past the end gets 0.
std::optional<double> MyPostSearchViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (searchesPosts()) {
        return MyCardsRows::height<MyPostCell>(myPostArray_.rows(), indexPath.row);
    }
    return MyCardsRows::height<ReplyCell>(myReplyArray_.rows(), indexPath.row);
}

std::optional<double> MyPostSearchViewController::heightForHeader(ui::TableView&, int) {
    return 0.0001;
}

void MyPostSearchViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto cardId = searchesPosts() ? MyCardsRows::cardId(myPostArray_.rows(), indexPath.row)
                                        : MyCardsRows::cardId(myReplyArray_.rows(), indexPath.row);
    // There is no id for a row past the end of the records, and such a tap opens nothing.
    if (cardId) {
        PostDetailViewController::openFrom(*this, *cardId);
    }
}

}  // namespace lumesca
