/*
 * Shows sample messages in a table of its own laid over the inherited one, which viewDidLoad
 * hides. The controller is data source and delegate of that table, and every row callback reads
 * the single vector behind messageArr(), so a deletion must change that vector before the table is
 * told. A tap creates the vote screen by its registered name and pushes it.
 */
#include "homeschool/ParentMessageViewController.h"

#include "homeschool/ParentMessageTableViewCell.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The braces of key and value pairs make a JSON object; its four keys are the ones
// ParentMessageTableViewCell::createMessageItem looks up.
nlohmann::json parentMessageSample(const char* subject, const char* sender, const char* content, const char* time) {
    return {{"subject", subject}, {"sender", sender}, {"content", content}, {"time", time}};
}

}  // namespace

LUMESCA_REGISTER_CLASS(ParentMessageViewController)

ParentMessageViewController::ParentMessageViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, false, false)) {}

// Detaches the table from this controller, since shared ownership may let the table outlive it.
// The table is null when viewDidLoad never ran.
ParentMessageViewController::~ParentMessageViewController() {
    if (parentMessage) {
        parentMessage->setDataSource({});
        parentMessage->setTableDelegate({});
    }
}

// The optional tells "not made yet" from "all deleted": once the user has removed every sample the
// vector is empty but still present, so the samples do not come back. The reference returned is to
// the stored vector, and edits through it last.
std::vector<nlohmann::json>& ParentMessageViewController::messageArr() {
    if (!messageArr_) {
        const char* const outing = "下周三的春游需要家长陪同吗?";
        messageArr_ = std::vector<nlohmann::json>{
            parentMessageSample("［回复］", "陈老师", outing, "2014-12-26"),
            parentMessageSample("［评语］", "刘老师", "孩子最近上课很认真,作业完成得也很好。", "2014-12-28"),
            parentMessageSample("", "赵老师", "晚自习从下周开始延长半小时可以吗?", "2014-12-30"),
            parentMessageSample("［回复］", "陈老师", outing, "2014-12-31"),
            parentMessageSample("［回复］", "陈老师", outing, "2014-12-31"),
        };
    }
    return *messageArr_;
}

void ParentMessageViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    // The screen lists its samples in a table of its own.
    tableView()->setHidden(true);
    const double width = ui::Screen::main().width();
    // The table begins below the navigation bar, and its height is reduced by the same amount so
    // that it ends at the bottom of the screen.
    parentMessage = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, width, ui::Screen::main().height() - kNavigationBarHeight},
        ui::TableViewStyle::Plain);
    // The controller has several bases, so each cast selects the interface that the setter
    // expects.
    parentMessage->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    parentMessage->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    parentMessage->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    parentMessage->setShowsVerticalScrollIndicator(false);
    view()->addSubview(parentMessage);

    searchBar = ui::make<ui::SearchBar>(ui::Rect{0, 0, width, ui::SearchBar::kHeight});
    searchBar->setShowsCancelButton(true);
    searchBar->setBackgroundColor(ui::Color::hex("#4fc1e9"));
    searchBar->searchField()->setKeyboardType(ui::KeyboardType::ASCIICapable);
    searchBar->setPlaceholder("请输入搜索内容");
    searchBar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(selfAs(this)));
    // As the table's header the bar belongs to the scrolling content and moves with the rows
    // instead of staying fixed.
    parentMessage->setTableHeaderView(searchBar);
}

int ParentMessageViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(messageArr().size());
}

std::shared_ptr<ui::TableViewCell> ParentMessageViewController::cellForRow(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath) {
    // The result is empty when the table has no cell to recycle or has one of another type; either
    // way a new cell is made under the same identifier.
    auto cell = std::dynamic_pointer_cast<ParentMessageTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<ParentMessageTableViewCell>(kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the samples still returns a cell, only without filling it.
    if (row < messageArr().size()) {
        cell->createMessageItem(messageArr()[row]);
    }
    return cell;
}

std::optional<double> ParentMessageViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return ParentMessageTableViewCell::kRowHeight;
}

void ParentMessageViewController::didSelectRow(ui::TableView&, const ui::IndexPath&) {
    // Creation by name avoids a dependency on the vote screen's header. The push needs both the
    // created screen and a navigation controller; if either is absent the tap does nothing.
    const auto vote = ui::ClassRegistry::shared().createController("ParentVoteViewController");
    if (const auto navigation = navigationController(); vote && navigation) {
        navigation->pushViewController(vote, true);
    }
}

// Editing is allowed on every row; together with implementsCommitEditingStyle this is what offers
// the delete swipe.
bool ParentMessageViewController::canEditRow(ui::TableView&, const ui::IndexPath&) {
    return true;
}

std::optional<std::string> ParentMessageViewController::titleForDeleteConfirmationButton(ui::TableView&,
                                                                                         const ui::IndexPath&) {
    return kDeleteButtonTitle;
}

void ParentMessageViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                     const ui::IndexPath& indexPath) {
    auto& messages = messageArr();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Filters out other editing styles and rows outside the vector. With five messages, rows 0 to
    // 4 pass, while -1 and 5 return before anything is erased.
    if (style != ui::TableViewCellEditingStyle::Delete || indexPath.row < 0 || row >= messages.size()) {
        return;
    }
    // The vector shrinks before the table hears of it, because numberOfRows reads its size:
    // removing one row of five must find four when the table asks again. In the opposite order the
    // table would see a count that does not match the deletion.
    messages.erase(messages.begin() + indexPath.row);
    table.deleteRows({indexPath});
    table.reloadData();
}

}  // namespace lumesca
