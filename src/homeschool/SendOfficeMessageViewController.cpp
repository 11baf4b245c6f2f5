/*
 * Supplies the office variant of the compose form by overriding hooks of HomeworkViewController:
 * its rows, its photo handling and the final request. A choice in the recipient picker is folded
 * into matching lists of ids and types kept as member strings, and reloadForm then redraws the
 * form from them. postSendMessageRequest reads those same members together with the inherited
 * picture, voice and timing values, so all of them must be settled before it runs. Its callbacks
 * hold the screen weakly and end in failSend or, after a delay, in sendMessageSuccess.
 */
#include "homeschool/SendOfficeMessageViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/OfficeRecipientFold.h"
#include "homework/HomeworkTextView.h"
#include "media/SavePhotoToSandboxM.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/DetailImageViewController.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SendOfficeMessageViewController)

void SendOfficeMessageViewController::init() {
    // The base runs first, so whatever it puts in these inherited fields is replaced by the values
    // below.
    HomeworkViewController::init();
    smsMessageTypeStr = "1";
    sendTypeStr = "BGDX";
    issendself = 0;
    homeworkContentHeight = 300;
    // The form carries no subject; subjectRowHeight returns 0 to match.
    subjectId.clear();
    subjectName.reset();
}

void SendOfficeMessageViewController::viewDidLoad() {
    HomeworkViewController::viewDidLoad();
    setTitle("发办公短信");
}

// ---- Rows ----

void SendOfficeMessageViewController::buildRecipientRow(HomeworkTableViewCell& cell) {
    cell.creatRecipientPersonCellItem_fromOfficeMessage(recipientPerson, true);
    // Set in both directions, so a button hidden by an earlier build appears again once
    // isShowRecipientList is true.
    cell.addRecipientBtn->setHidden(!isShowRecipientList);
}

void SendOfficeMessageViewController::buildVoiceRow(HomeworkTableViewCell& cell) {
    // Without a recording the path goes in as an empty string, since the cell takes a plain string
    // and not an optional.
    cell.creatOfficeMessageVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
        timingDateStr, std::to_string(m_duration), audioFilePath.value_or(""), voiceRowHeight());
}

void SendOfficeMessageViewController::viewHistoryBtnActionDelegate(ui::Control&) {
    // The list screen is made from its registered name, so this code doesn't depend on its type.
    // An unknown name or a missing navigation controller makes the tap do nothing.
    const auto list = ui::ClassRegistry::shared().createController("OfficeMessageListViewController");
    if (list && navigationController()) {
        navigationController()->pushViewController(list, true);
    }
}

// ---- Recipients ----

void SendOfficeMessageViewController::doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(
    ui::Control*, const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
    const std::vector<std::shared_ptr<FriendGroup>>& groups) {
    // Each pick replaces the previous one; nothing is merged. The lists belong together:
    // groupTypes goes with classRoomIdsStr, while groupTypeIds and userGroupTypes go with
    // userIdsStr. Changing one of them alone would attach the wrong type or group to a recipient.
    const OfficeRecipientFold fold = OfficeRecipientFold::of(chosen, all, groups);
    classRoomIdsStr = fold.groupIds;
    groupTypes = fold.groupTypes;
    userIdsStr = fold.userIds;
    groupTypeIds = fold.userGroupIds;
    userGroupTypes = fold.userGroupTypes;
    recipientPerson = fold.names;
    reloadForm();
}

// ---- Photos and voice ----

ui::ImagePtr SendOfficeMessageViewController::photoToAttach(const ui::ImagePtr& picked) const {
    // The copy rule lives in keptCopy, so a change there also changes what this form attaches.
    return DetailImageViewController::keptCopy(picked);
}

std::optional<std::string> SendOfficeMessageViewController::uploadJpegFor(const ui::ImagePtr& photo) const {
    // A null photo, one without a bitmap and a failed encoding all give nullopt. A result holds
    // raw JPEG bytes, which may include zeros, so callers must go by its size and not treat it as
    // a C string.
    if (!photo || !photo->hasBitmap()) {
        return std::nullopt;
    }
    const auto bytes = img::encodeJpeg(*photo->bitmap(), 1.0);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> SendOfficeMessageViewController::albumPickRefusal(std::size_t picked) const {
    // Only the empty pick is answered here; a pick of 1 or more is judged by the base class.
    if (picked == 0) {
        return std::string("请选择照片");
    }
    return HomeworkViewController::albumPickRefusal(picked);
}

void SendOfficeMessageViewController::prepareCameraPhotoStore() {
    SavePhotoToSandboxM::sharedSavePhotoToSandboxM().creatPhotoSaveDirectory(kPhotoFolderName);
}

ui::Rect SendOfficeMessageViewController::twoRowPhotoStripFrame(bool) const {
    const double width = ui::Screen::main().width();
    // The parameter is ignored, so camera and album photos get the same strip. On a width of 320 a
    // photo row is 270 * 0.25 * 0.76 = 51.3 high, and two rows plus 30 make a strip 300 wide and
    // 132.6 high.
    return {10, 0, width - 20, (width - 50) * 0.25 * 0.76 * 2 + 30};
}

void SendOfficeMessageViewController::recordingTooShort() {
    // Length and path are reset together, so the rebuilt voice row gets "0" and an empty path and
    // not half of the discarded recording.
    m_duration = 0;
    audioFilePath.reset();
    reloadForm();
}

// ---- Sending ----

void SendOfficeMessageViewController::postSendMessageRequest() {
    showWaitingView();
    // A form without its text view sends an empty body.
    const std::string body = homeworkContent ? homeworkContent->text() : std::string();
    // A pending request must not keep a closed screen alive; a reply that arrives after that finds
    // nothing to lock and is dropped.
    const std::weak_ptr<SendOfficeMessageViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .sendOfficeMessage_groupIds_groupTypes_userIds_userGroupIds_userGroupTypes_messageContent_picUrls_voiceUrl_timing_voicenum_msgId_issendself_successBlock_failedBolck(
            smsMessageTypeStr, classRoomIdsStr, groupTypes, userIdsStr, groupTypeIds, userGroupTypes, body,
            imageStr, voiceStr, timingStr, m_duration, messageId, issendself,
            [weak](const nlohmann::json& reply) {
                const auto composer = weak.lock();
                if (!composer) {
                    return;
                }
                composer->removeAllWaitingView();
                if (!isReplySuccess(reply)) {
                    composer->failSend(replyRefusalText(reply));
                    return;
                }
                composer->showAcceptedTip();
                // The screen can close during kLeaveDelay, so the delayed block locks the weak
                // pointer again. Capturing composer would hold the screen until the delay ends.
                os::dispatch_after(kLeaveDelay, AccountScope::current().bind([weak] {
                    if (const auto sent = weak.lock()) {
                        sent->sendMessageSuccess();
                    }
                }));
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (const auto composer = weak.lock()) {
                    composer->failSend(kRequestFailed);
                }
            });
}

}  // namespace lumesca
