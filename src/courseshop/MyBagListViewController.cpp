/*
 * Holds the subject groups of one list and answers the section table's questions from them.
 * viewDidLoad makes the table; after that a subclass hands each good reply to showReply, which
 * replaces the groups, sizes the table and reloads it, while removeCartItems edits the same groups
 * in place. Section numbers are plain indexes into arrData_, so a change to it must be followed by
 * a reload before the table asks again.
 */
#include "courseshop/MyBagListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "courseshop/KXWebViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

void MyBagListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The height stays 0 until showReply, where the caller says how much room to leave at the
    // bottom.
    tableView_ = GatelegSectionTableView::initWithFrame_style(
        ui::Rect{0, kNavigationBarHeight, ui::Screen::main().width(), 0});
    // The controller owns the table, so the table gets weak pointers back; strong ones would keep
    // both alive.
    const auto self = selfAs(this);
    tableView_->mDataSource = std::weak_ptr<GatelegSectionTableViewDataSource>(self);
    tableView_->mDelegate = std::weak_ptr<GatelegSectionTableViewDelegate>(self);
    view()->addSubview(tableView_);
}

void MyBagListViewController::showReply(const nlohmann::json& reply, int kind, double bottomInset) {
    arrData_ = SubjectModel::groupsOfReply(reply, kind);
    const auto& screen = ui::Screen::main();
    tableView_->setFrame(ui::Rect{0, kNavigationBarHeight, screen.width(),
                                  screen.height() - kNavigationBarHeight - bottomInset});
    tableView_->reloadData();
}

void MyBagListViewController::removeCartItems(const std::vector<std::string>& ids) {
    const auto removed = [&ids](const CartModel::Ptr& item) {
        return std::find(ids.begin(), ids.end(), item->strId) != ids.end();
    };
    for (const auto& group : arrData_) {
        std::erase_if(group->carts, removed);
    }
    // Runs after the items are gone, and also drops a group that was already empty before this
    // call. Later groups move up, so section indexes change here.
    std::erase_if(arrData_, [](const SubjectModel::Ptr& group) { return group->itemCount() == 0; });
    tableView_->reloadData();
}

void MyBagListViewController::openResourcePage(const nlohmann::json& resId, const std::string& title) {
    const auto page = KXWebViewController::initWithResId_type(resId, KXWebViewController::kResourcePage);
    page->setTitle(title);
    // Without a navigation controller the page is simply released and nothing opens.
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

int MyBagListViewController::numberOfSectionsInTableView(GatelegSectionTableView&) {
    return static_cast<int>(arrData_.size());
}

int MyBagListViewController::tableView_numberOfRowsInSection(GatelegSectionTableView&, int section) {
    return static_cast<int>(groupAt(section).itemCount());
}

std::string MyBagListViewController::tableView_titleForHeaderInSection(GatelegSectionTableView&,
                                                                       int section) {
    return groupAt(section).strSubName;
}

double MyBagListViewController::tableView_heightForHeaderInSection(GatelegSectionTableView&, int) {
    return GatelegSectionTableView::kHeaderHeight;
}

}  // namespace lumesca
