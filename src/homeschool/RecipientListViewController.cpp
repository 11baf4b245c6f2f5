/*
 * Loads the recipient groups, shows them as collapsible sections and keeps choices in step at
 * three levels: member, group and everything. A load fills `friendsData`, `friendsDataDic` and
 * `selectFriendDataDic` together. Choosing then updates the members' `isSelsected`, the group's
 * `isSelectAll` and the group's list in `selectFriendDataDic`. Member and group taps end in
 * `refreshSelectAll`, which works out the top button from the groups and redraws the table.
 * Finishing hands all three collections to the delegate and pops the screen.
 */
#include "homeschool/RecipientListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "contacts/Friend.h"
#include "foundation/DataGetters.h"
#include "homeschool/FriendGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(RecipientListViewController)

namespace {

constexpr double kRecipientTipSeconds = 1.0;
constexpr const char* kRecipientRequestFailed = "请求失败";

// Splits at each comma and keeps empty parts: "12,,7" gives "12", "" and "7", and an empty text
// gives one empty entry, not an empty list. In "12,7" the comma is at 2, so the first part takes 2
// characters and the next search starts at 3.
std::vector<std::string> recipientIdsOf(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        ids.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return ids;
        }
        start = comma + 1;
    }
}

}  // namespace

void RecipientListViewController::initWithClassroomIds_friendIds(const std::string& classroomIds,
                                                                 const std::string& friendIds) {
    classroomIdsArr = recipientIdsOf(classroomIds);
    friendIdsArr = recipientIdsOf(friendIds);
}

void RecipientListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    setTitle("选择联系人");
    m_rightBtn->setFrame({width - 60, 32, 60, 20});
    m_rightBtn->setTitle("完成");
    m_rightBtn->setBackgroundImage(nullptr);
    view()->setBackgroundColor(ui::Color::white());

    selectAllGroupBackgroundView =
        ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, kSelectAllBarHeight});
    selectAllGroupBackgroundView->setBackgroundColor(ui::Color::white());
    selectAllGroupBtn = ui::make<ui::Button>(ui::Rect{15, 5, 30, 30});
    selectAllGroupBtn->setImage(ui::Image::named(kFreeImage));
    selectAllGroupBtn->setAccessibilityLabel("全选");
    selectAllGroupBtn->setImage(ui::Image::named(kChosenImage), ui::ControlState::Selected);
    selectAllGroupBtn->addTarget(selfAs(this), &RecipientListViewController::selectAllGroupBtnAction,
                                 ui::ControlEvent::TouchUpInside);
    selectAllGroupBackgroundView->addSubview(selectAllGroupBtn);
    // The button spans 15 to 45, so the label starts at 55; its width leaves 10 free at the right
    // edge.
    const double labelX = selectAllGroupBtn->frame().maxX() + 10;
    selectAllGroupLabel = ui::make<ui::Label>(ui::Rect{labelX, 0, width - 10 - labelX, kSelectAllBarHeight});
    selectAllGroupLabel->setText("全部");
    selectAllGroupBackgroundView->addSubview(selectAllGroupLabel);
    view()->addSubview(selectAllGroupBackgroundView);

    const double tableTop = kNavigationBarHeight + kSelectAllBarHeight;
    recipientTableView = ui::make<ui::TableView>(ui::Rect{0, tableTop, width, screen.height() - tableTop});
    recipientTableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    recipientTableView->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    recipientTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    recipientTableView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(recipientTableView);

    // Comes last because the answer reloads `recipientTableView` and tips are placed in the view,
    // so both must be set up by then.
    requestGroups();
}

// ---- Loading ----

void RecipientListViewController::requestGroups() {
    showWaitingView();
    // Lets the screen close while the request is running: a late answer finds nothing to lock and
    // is dropped.
    const std::weak_ptr weak(selfAs(this));
    auto success = [weak](const nlohmann::json& reply) {
        const auto screen = weak.lock();
        if (!screen) {
            return;
        }
        // Taken down before the reply is judged, so a refusal clears the waiting view as well. A
        // refused reply leaves the group lists as they were.
        screen->removeWaitingView();
        if (!isReplySuccess(reply)) {
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                replyRefusalText(reply), screen->view(), kRecipientTipSeconds);
            return;
        }
        screen->loadGroups(reply);
    };
    auto failure = [weak](const ApiOperationPtr&, const ApiError&) {
        if (const auto screen = weak.lock()) {
            screen->removeWaitingView();
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                kRecipientRequestFailed, screen->view(), kRecipientTipSeconds);
        }
    };
    auto& api = HttpConnctionManager::sharedInstance();
    if (isOfficeMessageRecipient) {
        api.getOfficeGroupInfo_failedBolck(std::move(success), std::move(failure));
    } else {
        api.getHomeSchoolGroupInfo_failedBolck(std::move(success), std::move(failure));
    }
}

void RecipientListViewController::loadGroups(const nlohmann::json& reply) {
    // The three collections describe the same groups and must be cleared together; a leftover key
    // in `selectFriendDataDic` would be handed to the delegate as a choice.
    friendsData.clear();
    friendsDataDic.clear();
    selectFriendDataDic.clear();
    // If no array comes back, the collections stay empty and the table is reloaded with no
    // sections.
    if (const auto groups = dtoArrayForKey(reply, "groupList")) {
        for (const auto& object : *groups) {
            auto group = FriendGroup::friendGroupWithDict(object);
            // Both maps are filled before `group` is moved into `friendsData`, since the pointer
            // is empty afterwards. Each group gets an entry in `selectFriendDataDic` from the
            // start, so one with nothing chosen is still handed back, with an empty list.
            friendsDataDic[group->group_id] = group->group_members;
            selectFriendDataDic[group->group_id] = {};
            friendsData.push_back(std::move(group));
        }
    }
    recipientTableView->reloadData();
}

// ---- Table ----

int RecipientListViewController::numberOfRows(ui::TableView&, int section) {
    const auto& group = friendsData.at(static_cast<std::size_t>(section));
    // A closed group reports no rows, yet its members and their ticks are kept and still count
    // when the choice is handed back.
    return group->opened ? static_cast<int>(group->group_members.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> RecipientListViewController::cellForRow(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<RecipientListTableViewCell>(
        tableView.dequeueReusableCell(RecipientListTableViewCell::kReuseIdentifier));
    if (!cell) {
        cell = ui::make<RecipientListTableViewCell>();
    }
    cell->delegate = std::weak_ptr<RecipientListTableViewCellDelegate>(selfAs(this));
    const auto& group = friendsData.at(static_cast<std::size_t>(indexPath.section));
    cell->creatRecipientListCellItem_indexPath_isOfficeMessageRecipient(
        group->group_members.at(static_cast<std::size_t>(indexPath.row)), indexPath,
        isOfficeMessageRecipient);
    return cell;
}

std::shared_ptr<ui::View> RecipientListViewController::viewForHeader(ui::TableView& tableView, int section) {
    auto header = HeadView::headViewWithTableView(tableView);
    header->delegate = std::weak_ptr<HeadViewDelegate>(selfAs(this));
    const auto& group = friendsData.at(static_cast<std::size_t>(section));
    header->setFriendGroup(group);
    auto wholeGroup = ui::make<ui::Button>(ui::Rect{15, 5, 30, 30});
    // The tag carries the section number to `selectAllFriendBtnAction`, which has no index path to
    // go by.
    wholeGroup->setTag(section);
    wholeGroup->setBackgroundImage(ui::Image::named(group->isSelectAll ? kChosenImage : kFreeImage));
    wholeGroup->setAccessibilityLabel("全选" + group->group_name);
    wholeGroup->addTarget(selfAs(this), &RecipientListViewController::selectAllFriendBtnAction,
                          ui::ControlEvent::TouchUpInside);
    header->addSubview(wholeGroup);
    return header;
}

// ---- Choosing ----

void RecipientListViewController::clickHeadView() {
    // Changes no state of its own; the reload makes `numberOfRows` read each group's `opened`
    // again.
    recipientTableView->reloadData();
}

void RecipientListViewController::chooseWholeGroup(FriendGroup& group, bool chosen) {
    group.isSelectAll = chosen;
    auto& picked = selectFriendDataDic[group.group_id];
    // Clearing first keeps members who were already chosen from being listed twice: with 2 of 5
    // picked, choosing the group leaves exactly 5 entries, and dropping it leaves none. Redrawing
    // is left to the callers.
    picked.clear();
    for (const auto& member : group.group_members) {
        member->isSelsected = chosen;
        if (chosen) {
            picked.push_back(member);
        }
    }
}

void RecipientListViewController::selectAllFriendBtnAction(ui::Control& sender) {
    const auto section = static_cast<std::size_t>(sender.tag());
    // A negative tag turns into a huge unsigned number, so this one comparison rejects both ends.
    if (section >= friendsData.size()) {
        return;
    }
    auto& group = *friendsData[section];
    // The group opens whether it is being chosen or dropped, so the changed ticks can be seen.
    group.opened = true;
    const bool chosen = !group.isSelectAll;
    if (auto* button = dynamic_cast<ui::Button*>(&sender)) {
        button->setBackgroundImage(ui::Image::named(chosen ? "selected_status" : "select_backgroundView"));
    }
    chooseWholeGroup(group, chosen);
    refreshSelectAll();
}

void RecipientListViewController::selectBtnAction_indexPath_selectState(ui::Control&,
                                                                        const ui::IndexPath& indexPath,
                                                                        bool selectState) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section >= friendsData.size()) {
        return;
    }
    auto& group = *friendsData[section];
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= group.group_members.size()) {
        return;
    }
    // The cell has already flipped this member's `isSelsected`, so only the group's list and flag
    // are brought into line here.
    const auto& member = group.group_members[row];
    auto& picked = selectFriendDataDic[group.group_id];
    if (selectState) {
        picked.push_back(member);
        // In a group of three with two picked, the third tick makes the sizes equal and marks the
        // whole group; unticking any one of them clears the mark at once.
        if (picked.size() == group.group_members.size()) {
            group.isSelectAll = true;
        }
    } else {
        group.isSelectAll = false;
        // By id: a namesake who stays ticked stays chosen.
        std::erase_if(picked, [&member](const auto& entry) { return entry->userId == member->userId; });
    }
    refreshSelectAll();
}

void RecipientListViewController::selectAllGroupBtnAction(ui::Control&) {
    const bool chosen = !selectAllGroupBtn->isSelected();
    selectAllGroupBtn->setSelected(chosen);
    // Every group is set to the button's new state, so the button need not be worked out again
    // through `refreshSelectAll`; one reload at the end covers all sections.
    for (const auto& group : friendsData) {
        group->opened = true;
        chooseWholeGroup(*group, chosen);
    }
    recipientTableView->reloadData();
}

void RecipientListViewController::refreshSelectAll() {
    // One group not wholly chosen is enough to switch the button off. `all_of` is true for an
    // empty list, but both callers have already checked a section against `friendsData`, so there
    // is at least one group here.
    selectAllGroupBtn->setSelected(std::all_of(friendsData.begin(), friendsData.end(),
                                               [](const auto& group) { return group->isSelectAll; }));
    recipientTableView->reloadData();
}

void RecipientListViewController::settingBtnClicked() {
    // Goes through `doneBtnAction` with the right bar button as sender, so there is a single way
    // to finish.
    doneBtnAction(*m_rightBtn);
}

void RecipientListViewController::doneBtnAction(ui::Control& sender) {
    if (delegate) {
        // The choice is delivered before the pop, while the screen still holds its collections.
        // The call is made even when nobody was chosen, so the receiver must cope with empty
        // lists.
        delegate->doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(
            &sender, selectFriendDataDic, friendsDataDic, friendsData);
    }
    if (navigationController()) {
        navigationController()->popViewController(true);
    }
}

}  // namespace lumesca
