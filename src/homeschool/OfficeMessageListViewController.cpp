/*
 * Lists office messages for one month, sent or received, on top of the shared homework list. A tap
 * on a bottom tab goes through showTab, which records the list type and asks for data;
 * sendPageRequest then sends that type together with the month and the search text. The cells, the
 * deletion and the opened detail read the same sendOrRecieveType, so it has to be right before a
 * request goes out. The right button opens the composer instead.
 */
#include "homeschool/OfficeMessageListViewController.h"

#include "api/HttpConnctionManager.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/OfficeMessageDetailViewController.h"
#include "homeschool/SendOfficeMessageViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(OfficeMessageListViewController)

void OfficeMessageListViewController::init() {
    // The base runs first, so the kind and list type set below stand over whatever it sets.
    HomeworkListViewController::init();
    smsMessageTypeStr = "1";
    sendOrRecieveType = std::string(MessageKinds::kListSent);
}

void OfficeMessageListViewController::viewDidLoad() {
    HomeworkListViewController::viewDidLoad();
    setTitle("办公短信");
    // The search field is made but never shown here: the first message heads the table.
    tableView()->setTableHeaderView(nullptr);
    const auto& screen = ui::Screen::main();
    const bool modern = screen.systemVersionNumber() >= 7;
    // The table ends where the tab bar begins. On a 568-high screen it spans 104 to 518 from
    // version 7 on, with the bar at 518; before that it spans 84 to 498, with the bar at 498.
    // Change one offset and the other must follow.
    tableView()->setFrame({0, modern ? 104.0 : 84.0, screen.width(), screen.height() - 154});
    const auto& tabs = bottomView();
    tabs->setFrame({0, screen.height() - kTabBarHeight - (modern ? 0 : 20), screen.width(), kTabBarHeight});
    tabs->creatOfficeMessageListBottomViewItem();
    view()->addSubview(tabs);
}

const std::shared_ptr<ParentDetailBottomView>& OfficeMessageListViewController::bottomView() {
    if (!bottomView_) {
        bottomView_ = ui::make<ParentDetailBottomView>();
        bottomView_->setDelegate(std::static_pointer_cast<ParentDetailBottomViewDelegate>(selfAs(this)));
    }
    return bottomView_;
}

// ---- Tabs and pages ----

void OfficeMessageListViewController::replyBtnActionDelegate(ui::Control&) {
    showTab(std::string(MessageKinds::kListSent));
}

void OfficeMessageListViewController::callPhoneBtnActionDelegate(ui::Control&) {
    showTab(std::string(MessageKinds::kListOfficeReceived));
}

void OfficeMessageListViewController::showTab(const std::string& listType) {
    const bool sent = listType == MessageKinds::kListSent;
    bottomView()->replyBtn()->setSelected(sent);
    bottomView()->callPhoneBtn()->setSelected(!sent);
    // The switch runs only on a real change of tab; a tap on the tab already chosen keeps the rows
    // and just asks again. The new type must be stored before requestData, because sendPageRequest
    // reads it from the field.
    if (listType != sendOrRecieveType) {
        switchListTo(listType);
    }
    sendOrRecieveType = listType;
    requestData(true);
}

void OfficeMessageListViewController::sendPageRequest(const std::string& page, SuccessBlock success,
                                                      FailedBlock failure) {
    // Office messages belong to no child, so the child id goes out empty.
    HttpConnctionManager::sharedInstance()
        .getOfficeMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
            currentSelectDate, page, sendOrRecieveType, keyValueStr, smsMessageTypeStr, std::string(),
            std::move(success), std::move(failure));
}

// ---- Rows ----

void OfficeMessageListViewController::fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                                               std::shared_ptr<HomeworkListOutboxListDTO> record) {
    cell.officeMessageItem_content_sendOrReceive(indexPath, std::move(record), sendOrRecieveType);
}

std::optional<double> OfficeMessageListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void OfficeMessageListViewController::openRecord(const HomeworkListOutboxListDTO& record) {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    auto detail = ui::make<OfficeMessageDetailViewController>();
    // A record without an id opens the detail with an empty one. The bar is asked for only when
    // the received tab is the current one.
    detail->initWithSomeInfo_isShowBottomView_sendOrRecieveType(record.dataMarkId.value_or(std::string()),
                                                                sendOrRecieveType == MessageKinds::kListOfficeReceived, sendOrRecieveType);
    navigation->pushViewController(detail, true);
}

void OfficeMessageListViewController::settingBtnClicked() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    auto composer = ui::make<SendOfficeMessageViewController>();
    composer->setIsShowRecipientList(true);
    navigation->pushViewController(composer, true);
}

}  // namespace lumesca
