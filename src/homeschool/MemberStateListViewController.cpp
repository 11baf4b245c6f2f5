/*
 * Loads a sent message's members on each appearance and lists them under a two-column header, in
 * rows that unfold on a tap. The subclass supplies the request and fills the cells; the reply
 * passes through parseMembers into memberStateListArr, which the table callbacks read for count,
 * height and content. The open state lives in the records rather than in the cells, so a change
 * shows only once the table reloads. The cells hand a phone number back here for a text or a call,
 * and PhoneCall checks or dials it.
 */
#include "homeschool/MemberStateListViewController.h"

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "homeschool/MemberReadStateModel.h"
#include "homeschool/PhoneCall.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr int kMemberStateTipSeconds = 1;

}  // namespace

// Pull-down, pull-up and the bottom bar are all off, so this class loads only through
// viewWillAppear.
MemberStateListViewController::MemberStateListViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, false, false)) {}

MemberStateListViewController::~MemberStateListViewController() = default;

void MemberStateListViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    memberStateListArr.clear();
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setBackgroundColor(ui::Color::clear());
}

void MemberStateListViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    // Fresh records replace the old ones on success, so returning to the page also closes rows
    // left open; a refused or failed load keeps the rows and their open state.
    requestMembers();
}

void MemberStateListViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kMemberStateTipSeconds);
}

void MemberStateListViewController::requestMembers() {
    showWaitingView();
    // Held weakly so a pending request does not keep the page alive; a reply that comes after the
    // page is gone does nothing.
    const std::weak_ptr<MemberStateListViewController> weak = selfAs(this);
    const LatestRequest::Ticket ticket = membersRequest_.ask();
    sendListRequest(
        [weak, ticket](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            // Every request put up the waiting view, so every answer takes it down, before the
            // check for being the latest. Returning first would leave an outdated request's call
            // without its counterpart.
            page->removeWaitingView();
            // Two quick appearances send two requests; if the first is answered last, its members
            // are dropped here instead of replacing the newer ones.
            if (!ticket.isLatest()) {
                return;
            }
            if (isReplySuccess(reply)) {
                page->parseMembers(reply);
                page->tableView()->reloadData();
            } else {
                page->showTip(replyRefusalText(reply));
            }
        },
        [weak, ticket](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->removeWaitingView();
                if (ticket.isLatest()) {
                    page->showTip("请求失败");
                }
            }
        });
}

void MemberStateListViewController::parseMembers(const nlohmann::json& reply) {
    // Cleared before the checks, so a successful reply without a "data" list empties the table
    // instead of leaving old members.
    memberStateListArr.clear();
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    if (data == reply.end() || !data->is_array()) {
        return;
    }
    for (const auto& element : *data) {
        auto member = std::make_shared<MemberReadStateModel>();
        // An element that is not a map still gives a row, with its fields untouched, so rows match
        // the reply's elements one to one.
        member->encodeFromDictionary(element);
        memberStateListArr.push_back(std::move(member));
    }
}

// ---- Table ----

int MemberStateListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(memberStateListArr.size());
}

std::optional<double> MemberStateListViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    // The bounds test guards the lookup, and a row outside the list gets the closed height. A
    // negative row becomes a huge index in the cast and fails the same test.
    const bool open = index < memberStateListArr.size() && memberStateListArr[index]->isSelected;
    return open ? ReadAndReplyStateTableViewCell::kOpenHeight : ReadAndReplyStateTableViewCell::kClosedHeight;
}

std::shared_ptr<ui::TableViewCell> MemberStateListViewController::cellForRow(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ReadAndReplyStateTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<ReadAndReplyStateTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        // Done once per cell: a dequeued one was wired when it was made.
        cell->setDelegate(std::static_pointer_cast<ReadAndReplyStateTableViewCellDelegate>(selfAs(this)));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index < memberStateListArr.size()) {
        fillCell(*cell, memberStateListArr[index]);
    }
    return cell;
}

std::optional<double> MemberStateListViewController::heightForHeader(ui::TableView&, int) {
    return kHeaderHeight;
}

std::shared_ptr<ui::View> MemberStateListViewController::viewForHeader(ui::TableView&, int) {
    const double width = ui::Screen::main().width();
    // Leaves one point for the vertical rule: at width 375 each half is 187, the rule sits at 187
    // and the second caption starts at 188, ending exactly at 375.
    const double half = width / 2 - 0.5;
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    double x = 0;
    for (const char* caption : {"姓名", "状态"}) {
        auto label = ui::make<ui::Label>(ui::Rect{x, 0, half, kHeaderHeight});
        label->setText(caption);
        label->setTextColor(ui::Color::black());
        label->setTextAlignment(ui::TextAlignment::Center);
        header->addSubview(label);
        x += half + 1;
    }
    for (const ui::Rect frame : {ui::Rect{half, 0, 1, kHeaderHeight}, ui::Rect{0, kHeaderHeight - 1, width, 1}}) {
        auto rule = ui::make<ui::ImageView>(frame);
        rule->setBackgroundColor(ui::Color::rgb(188, 188, 188));
        header->addSubview(rule);
    }
    return header;
}

void MemberStateListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= memberStateListArr.size()) {
        return;
    }
    // A tap opens the row's SMS and call buttons, or closes them again; other rows stay as they are.
    memberStateListArr[index]->isSelected = !memberStateListArr[index]->isSelected;
    // Reloading makes the table ask for heights again, which is what opens or closes the row.
    table.reloadData();
}

// ---- Reaching a member ----

void MemberStateListViewController::sendMessageReadAndReplyStateTableViewCellDelegate(const std::string& phone) {
    const auto number = PhoneCall::dialableNumber(phone);
    if (!number) {
        // Logs the length only, which keeps the member's text out of the log.
        LOG_WARN("not a phone number, no message drafted ({} bytes)", phone.size());
        return;
    }
    // Checked before the composer is made, because a device without text messaging cannot send
    // from one.
    if (!sdk::MessageComposeViewController::canSendText()) {
        return;
    }
    auto composer = ui::make<sdk::MessageComposeViewController>();
    composer->setRecipients({*number});
    composer->setBody(std::string());
    composer->setNavigationBarTintColor(ui::Color::black());
    composer->setMessageComposeDelegate(
        std::static_pointer_cast<sdk::MessageComposeViewControllerDelegate>(selfAs(this)));
    presentViewController(composer, true);
}

void MemberStateListViewController::callPhoneReadAndReplyStateTableViewCellDelegate(const std::string& phone) {
    PhoneCall::dial(phone);
}

void MemberStateListViewController::messageComposeViewController_didFinishWithResult(
    sdk::MessageComposeViewController& controller, sdk::MessageComposeResult result) {
    if (result == sdk::MessageComposeResult::Failed) {
        LOG_DEBUG("failed");
        return;
    }
    controller.dismissViewController(true);
}

}  // namespace lumesca
