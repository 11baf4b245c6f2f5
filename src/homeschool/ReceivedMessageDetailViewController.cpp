/*
 * Shows one received message as a table of four fixed rows, fetches its detail and sends the read
 * and reply marks. Row heights and cells are chosen from the same row enum and draw on
 * `shownDetail()`, except the voice cell, which is given `messageDetailHomeAndSchoolDto`. Requests
 * that name a child get it from `childIdForRequests`, so a child set through `serveChild` wins
 * over the current one. Subclasses supply the detail kind and can react to a reply in
 * `didMarkReplied`.
 */
#include "homeschool/ReceivedMessageDetailViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DictionaryValueCheck.h"
#include "homeschool/CommentDetailTableViewCell.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/PhoneCall.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kReceivedDetailSenderHeight = 60;
constexpr double kReceivedDetailVoiceHeight = 44;

// The values are the row numbers, and `kReceivedRowCount` must stay last because it doubles as the
// count, 4 here. A new row needs its own case in both `heightForRow` and `cellForRow`, or their
// defaults treat it as the voice row.
enum ReceivedDetailRow { kReceivedSender, kReceivedText, kReceivedPhotos, kReceivedVoice, kReceivedRowCount };

}  // namespace

ReceivedMessageDetailViewController::ReceivedMessageDetailViewController(Loading loading)
    : MessageDetailViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
                                      ui::TableViewStyle::Plain, false, false, false),
                                  loading) {}

ReceivedMessageDetailViewController::~ReceivedMessageDetailViewController() = default;

void ReceivedMessageDetailViewController::viewDidLoad() {
    MessageDetailViewController::viewDidLoad();
    enableShare(MessageShareSheet::TextForm::Parent);
    // A tag stored in `btnTagNumber` before the view loaded takes effect here, once sharing has
    // been enabled: 2000 hides the share button, the default 0 shows it.
    applyBtnTag(btnTagNumber);
}

void ReceivedMessageDetailViewController::applyBtnTag(int btnTag) {
    btnTagNumber = btnTag;
    setShareHidden(btnTag == kTeacherInboxTag);
}

std::string ReceivedMessageDetailViewController::childIdForRequests(bool teacherAsZero) const {
    // Only the presence of the stored id is tested, so an empty id given to `serveChild` still
    // counts; `teacherAsZero` matters only for the fallback.
    return childrenId_ ? *childrenId_ : currentChildId(teacherAsZero);
}

void ReceivedMessageDetailViewController::sendDetailRequest(SuccessBlock success, FailedBlock failure) {
    // Resolved once, so the detail request and the read mark name the same child.
    const std::string childId = childIdForRequests(true);
    auto& api = HttpConnctionManager::sharedInstance();
    api.getParentMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
        dataMarkId, std::string(MessageKinds::kListParentInbox), detailKind(), childId, std::move(success),
        std::move(failure));
    // Reading is reported alongside; what the server says to it changes nothing here.
    api.messageRead_userChildrenId_successBlock_failedBolck(
        dataMarkId, childId, [](const nlohmann::json&) {}, [](const ApiOperationPtr&, const ApiError&) {});
}

// ---- Table ----

int ReceivedMessageDetailViewController::numberOfRows(ui::TableView&, int) {
    return kReceivedRowCount;
}

std::optional<double> ReceivedMessageDetailViewController::heightForRow(ui::TableView&,
                                                                        const ui::IndexPath& indexPath) {
    switch (indexPath.row) {
        case kReceivedSender:
            return kReceivedDetailSenderHeight;
        case kReceivedText:
            // Text and photo heights depend on the detail and come from static helpers, so no cell
            // is needed to measure a row.
            return CommentDetailTableViewCell::contentRowHeight(&shownDetail());
        case kReceivedPhotos:
            return CommentDetailTableViewCell::photoRowHeight(&shownDetail());
        default:
            return kReceivedDetailVoiceHeight;
    }
}

std::shared_ptr<ui::TableViewCell> ReceivedMessageDetailViewController::cellForRow(ui::TableView& table,
                                                                                   const ui::IndexPath& indexPath) {
    const auto& detail = shownDetail();
    // Each row kind has its own reuse identifier, which keeps a recycled cell from turning up in a
    // row of another kind.
    switch (indexPath.row) {
        case kReceivedSender: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "sendPersonCell");
            cell->creatPCommentDetailSendPersonCellItem(detail);
            return cell;
        }
        case kReceivedText: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "contentCell");
            cell->creatCommentDetailContentCell(detail);
            attachCopyPress(*cell);
            return cell;
        }
        case kReceivedPhotos: {
            auto cell = reusedCell<CommentDetailTableViewCell>(table, "imageCell");
            cell->setDelegate(std::static_pointer_cast<CommentDetailTableViewCellDelegate>(selfAs(this)));
            cell->creatParentDetailImageCell_imageArr_MessageDetail(indexPath, {}, detail);
            return cell;
        }
        default: {
            auto cell = reusedCell<HomeworkTableViewCell>(table, "voiceCell");
            cell->creatDetailVoiceCellItemNow_indexPath(messageDetailHomeAndSchoolDto);
            return cell;
        }
    }
}

// ---- The bar ----

void ReceivedMessageDetailViewController::replyBtnActionDelegate(ui::Control&) {
    // Held weakly, so an answer that arrives after the page has gone is dropped and does not keep
    // the page alive.
    const std::weak_ptr<ReceivedMessageDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().messageReplied_userChildrenId_successBlock_failedBolck(
        dataMarkId, childIdForRequests(false),
        [weak](const nlohmann::json& reply) {
            // The mark is answered without a code: only a code saying refused is told.
            if (const auto page = weak.lock(); page && isReplyRefused(reply)) {
                page->showTip(replyRefusalText(reply));
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->showTip(kRequestFailed);
            }
        });
    // Does not wait for the answer: a later refusal or failure shows a tip but does not undo what
    // a subclass did here.
    didMarkReplied();
}

void ReceivedMessageDetailViewController::callPhoneBtnActionDelegate(ui::Control&) {
    PhoneCall::dial(shownDetail().sendPhone);
}

}  // namespace lumesca
