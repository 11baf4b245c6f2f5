#include "circles/MyPostSearchViewController.h"

#include "circles/CircleSearchField.h"
#include "circles/MyCardsPages.h"
#include "circles/MyPostCell.h"
#include "circles/PostDetailViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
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
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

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

    tipLabel_ = ui::make<ui::Label>(ui::Rect{0, (screen.height() - 64) / 2 - 20, width, 40});
    tipLabel_->setTextColor(ui::Color::darkGray());
    tipLabel_->setFont(ui::Font::system(14));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tableView()->addSubview(tipLabel_);
}

void MyPostSearchViewController::searchButtonClicked() {
    searchField_->resignFirstResponder();
    myPostArray_.reset();
    myReplyArray_.reset();
    tableView()->reloadData();
    tipLabel_->setText(" ");
    searchText_ = searchField_->text();
    if (!searchText_.empty()) {
        requestData(true);
    }
}

template <class Model>
void MyPostSearchViewController::load(CirclePageList<std::shared_ptr<Model>> MyPostSearchViewController::*list,
                                      bool isRefresh) {
    const auto request = (this->*list).begin(isRefresh);
    showWaitingView();
    const std::weak_ptr<MyPostSearchViewController> weak = selfAs(this);
    MyCardsPages<Model>::request(
        searchText_, CirclePageList<std::shared_ptr<Model>>::pageText(request),
        [weak, list, request](const auto& records) {
            const auto search = weak.lock();
            if (!search || !((*search).*list).isCurrent(request)) {
                return;
            }
            search->removeWaitingView();
            if (records) {
                ((*search).*list).accept(request, *records);
                if (((*search).*list).items().empty()) {
                    search->tipLabel_->setText(kNoResult);
                }
            }
            search->reloadDeals();
        },
        [weak, list, request] {
            const auto search = weak.lock();
            if (!search || !((*search).*list).isCurrent(request)) {
                return;
            }
            search->removeWaitingView();
            search->reloadDeals();
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, search->view(), 1);
        });
}

void MyPostSearchViewController::requestData(bool isRefresh) {
    if (type == "1") {
        load(&MyPostSearchViewController::myPostArray_, isRefresh);
    } else if (type == "2") {
        load(&MyPostSearchViewController::myReplyArray_, isRefresh);
    } else {
        reloadDeals();
    }
}

int MyPostSearchViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(searchesPosts() ? myPostArray_.items().size() : myReplyArray_.items().size());
}

std::shared_ptr<ui::TableViewCell> MyPostSearchViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (searchesPosts()) {
        auto cell = std::dynamic_pointer_cast<MyPostCell>(table.cellForRow(indexPath));
        if (!cell) {
            cell = ui::make<MyPostCell>(ui::TableViewCellStyle::Default, "cellId1");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        cell->setModel(myPostArray_.items()[row]);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ReplyCell>(table.cellForRow(indexPath));
    if (!cell) {
        cell = ui::make<ReplyCell>(ui::TableViewCellStyle::Default, "cellId2");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setModel(myReplyArray_.items()[row]);
    return cell;
}

std::optional<double> MyPostSearchViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (searchesPosts()) {
        return row < myPostArray_.items().size() ? MyPostCell::heightFor(*myPostArray_.items()[row]) : 0.0;
    }
    return row < myReplyArray_.items().size() ? ReplyCell::heightFor(*myReplyArray_.items()[row]) : 0.0;
}

std::optional<double> MyPostSearchViewController::heightForHeader(ui::TableView&, int) {
    return 0.0001;
}

void MyPostSearchViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    std::string cardId;
    if (searchesPosts() && row < myPostArray_.items().size()) {
        cardId = myPostArray_.items()[row]->cardID;
    } else if (!searchesPosts() && row < myReplyArray_.items().size()) {
        cardId = myReplyArray_.items()[row]->replyID;
    } else {
        return;
    }
    auto detail = ui::make<PostDetailViewController>();
    detail->card_id = cardId;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(detail, true);
    }
    detail->refreshBlock = [weak = std::weak_ptr<MyPostSearchViewController>(selfAs(this))] {
        if (const auto search = weak.lock()) {
            search->requestData(true);
        }
    };
}

}  // namespace lumesca
