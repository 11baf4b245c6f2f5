/*
 * Shows one office message as a grouped table of four sections with one row each, and optionally a
 * bar below it for replying and calling. The opener passes the message id, the bar flag and the
 * list kind to initWithSomeInfo_isShowBottomView_sendOrRecieveType(). sendDetailRequest() asks for
 * the detail with that id and kind, and the list kind also picks the layout of the sender row. The
 * row methods read messageDetailHomeAndSchoolDto and allow for it still being null.
 */
#include "homeschool/OfficeMessageDetailViewController.h"

#include "api/HttpConnctionManager.h"
#include "homeschool/CommentDetailTableViewCell.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/PhoneCall.h"
#include "homeschool/SendOfficeMessageViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The toolkit's tables give an absent header or footer its default height; a sliver stands for "none".
constexpr double kOfficeDetailNoGap = 0.0000001;
constexpr double kOfficeDetailVoiceHeight = 44;
constexpr std::size_t kOfficeDetailPlaceholderCount = 8;

// The values are the table's section numbers, so their order is the order on screen, and the last
// one is the number of sections. Photos have no case of their own below but are the default
// branch, so a section added here needs its own case in heightForRow() and cellForRow().
enum OfficeDetailSection { kOfficeSender, kOfficeText, kOfficeVoice, kOfficePhotos, kOfficeSectionCount };

}  // namespace

LUMESCA_REGISTER_CLASS(OfficeMessageDetailViewController)

OfficeMessageDetailViewController::OfficeMessageDetailViewController()
    : MessageDetailViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
                                      ui::TableViewStyle::Grouped, false, false, false),
                                  Loading::FirstAppearance),
      imageArr(kOfficeDetailPlaceholderCount, "rainy-wallpaper-1280x800@2x") {}

OfficeMessageDetailViewController::~OfficeMessageDetailViewController() = default;

// Has to run before the first appearance, because the request made then sends the id and list kind
// stored here. Without the bar only the values are stored and the table keeps its frame.
void OfficeMessageDetailViewController::initWithSomeInfo_isShowBottomView_sendOrRecieveType(
    const std::string& messageId, bool showBottomView, const std::string& listType) {
    dataMarkId = messageId;
    isShowBottomView = showBottomView;
    sendOrRecieveType = listType;
    if (!isShowBottomView) {
        return;
    }
    const auto& screen = ui::Screen::main();
    const bool modern = screen.systemVersionNumber() >= 7;
    const auto& bar = bottomView();
    bar->setFrame({0, screen.height() - kBarHeight, screen.width(), kBarHeight});
    bar->creatParentDetailBottomViewItem();
    view()->addSubview(bar);
    // The table gives up the height of the bar, so its last rows are not covered. Before version
    // 7, on a screen 480 high, it starts at 44 and is 386 high, ending at 430 where the bar
    // begins. From version 7 on it starts at kNavigationBarHeight and is 20 shorter.
    tableView()->setFrame({0, modern ? kNavigationBarHeight : 44.0, screen.width(),
                           screen.height() - 44 - kBarHeight - (modern ? 20 : 0)});
}

void OfficeMessageDetailViewController::viewDidLoad() {
    MessageDetailViewController::viewDidLoad();
    setTitle("办公短信详情");
    view()->setBackgroundColor(ui::Color::white());
}

// The bar is created when first asked for, with this screen as its delegate, so its buttons arrive
// at replyBtnActionDelegate() and callPhoneBtnActionDelegate().
const std::shared_ptr<ParentDetailBottomView>& OfficeMessageDetailViewController::bottomView() {
    if (!bottomView_) {
        bottomView_ = ui::make<ParentDetailBottomView>();
        bottomView_->setDelegate(std::static_pointer_cast<ParentDetailBottomViewDelegate>(selfAs(this)));
    }
    return bottomView_;
}

void OfficeMessageDetailViewController::sendDetailRequest(SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getOfficeMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
        dataMarkId, sendOrRecieveType, "1", std::string(), std::move(success), std::move(failure));
}

// ---- Table: sender, text, voice, photos ----

int OfficeMessageDetailViewController::numberOfSections(ui::TableView&) {
    return kOfficeSectionCount;
}

int OfficeMessageDetailViewController::numberOfRows(ui::TableView&, int) {
    // The count does not depend on the data; a section with nothing to show is collapsed through
    // its row height instead.
    return 1;
}

std::optional<double> OfficeMessageDetailViewController::heightForHeader(ui::TableView&, int) {
    return kOfficeDetailNoGap;
}

std::shared_ptr<ui::View> OfficeMessageDetailViewController::viewForHeader(ui::TableView&, int) {
    return ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), kOfficeDetailNoGap});
}

std::optional<double> OfficeMessageDetailViewController::heightForFooter(ui::TableView&, int) {
    return kOfficeDetailNoGap;
}

std::optional<double> OfficeMessageDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const MessageDetailHomeAndSchoolDTO* record = messageDetailHomeAndSchoolDto.get();
    switch (indexPath.section) {
        case kOfficeSender:
            return CommentDetailTableViewCell::sendPersonRowHeight(record);
        case kOfficeText:
            return CommentDetailTableViewCell::contentRowHeight(record);
        case kOfficeVoice:
            // The voice row exists even without a recording, so height 0 makes it disappear, both
            // before the detail arrives and for a message without voice. cellForRow() fills the
            // cell under the same condition.
            return record && !record->msgAttachmentVoice.empty() ? kOfficeDetailVoiceHeight : 0;
        default:
            return CommentDetailTableViewCell::photoRowHeight(record);
    }
}

std::shared_ptr<ui::TableViewCell> OfficeMessageDetailViewController::cellForRow(ui::TableView& table,
                                                                                 const ui::IndexPath& indexPath) {
    const auto& record = messageDetailHomeAndSchoolDto;
    switch (indexPath.section) {
        case kOfficeSender: {
            // Three sections use the same cell class. A reuse identifier for each keeps a cell
            // laid out for one section from being handed to another.
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "sendPersonCell");
            // The list kind chooses between two sender layouts. With any other kind, or before the
            // detail has arrived, the cell is returned unfilled.
            if (record && sendOrRecieveType == MessageKinds::kListOfficeReceived) {
                cell->creatPCommentDetailSendPersonCellItem(*record);
            } else if (record && sendOrRecieveType == MessageKinds::kListSent) {
                cell->creatCommentDetailSendPersonCellItem(*record);
            }
            return cell;
        }
        case kOfficeText: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "contentCell");
            if (record) {
                cell->creatCommentDetailContentCell(*record);
            }
            return cell;
        }
        case kOfficeVoice: {
            auto cell = reusedCell<HomeworkTableViewCell>(table, "voiceCell");
            if (record && !record->msgAttachmentVoice.empty()) {
                cell->creatDetailVoiceCellItemNow_indexPath(record);
            }
            return cell;
        }
        default: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "imageCell");
            // Set on every pass, for new and reused cells alike and before the photos are filled
            // in, so the cell's events reach this screen.
            cell->setDelegate(std::static_pointer_cast<CommentDetailTableViewCellDelegate>(selfAs(this)));
            if (record && !record->msgAttachmentPicture.empty()) {
                cell->creatParentDetailImageCell_imageArr_MessageDetail(indexPath, imageArr, *record);
            }
            return cell;
        }
    }
}

// ---- The bar ----

void OfficeMessageDetailViewController::replyBtnActionDelegate(ui::Control&) {
    // Checked first, so no composer is built when there is nothing to push it on.
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    // Before the detail has arrived every value taken from it is empty: the send then stops at the
    // recipient check.
    const MessageDetailHomeAndSchoolDTO& detail = shownDetail();
    auto composer = ui::make<SendOfficeMessageViewController>();
    composer->userIdsStr = detail.sendPhone;
    composer->groupTypeIds = detail.userGroupIds;
    composer->userGroupTypes = detail.userGroupTypes;
    // Taken from this screen and not from the detail, so the reply refers to the right message
    // even when the detail has not arrived.
    composer->messageId = dataMarkId;
    // The recipient is already fixed as the sender of this message, so the composer gets the name
    // to show and no list to choose from.
    composer->setIsShowRecipientList(false);
    composer->recipientPerson = detail.sendName;
    navigation->pushViewController(composer, true);
}

void OfficeMessageDetailViewController::callPhoneBtnActionDelegate(ui::Control&) {
    // Uses the same number the reply is addressed to; before the detail has arrived that is an
    // empty string.
    PhoneCall::dial(shownDetail().sendPhone);
}

}  // namespace lumesca
