// The chat screen's older voice path (the recorder and the upload report here when they were pointed at the
// screen), resending, deleting a row and clearing the chat.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "api/HttpConnctionManager.h"
#include "chat/ChatBaseTableViewCell.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/IMServerManager.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Dispatch.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

constexpr int kChatRecordsMaxSeconds = 60;

std::string chatRecordsFileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string chatRecordsUploadedUrl(const nlohmann::json& reply) {
    const auto found = reply.find("url");
    return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void ChatMainViewController::recordingFinishedWithFileName_time(const std::string& fileName, double time) {
    if (!isRecordSuccess_) {
        duration_ = 0;
        return;
    }
    duration_ = std::min(static_cast<int>(std::ceil(time)), kChatRecordsMaxSeconds);
    std::weak_ptr<ChatMainViewController> weak = selfAs(this);
    if (time < 1) {
        LocalImageHelper::deleteCurrentFile(fileName);
        os::dispatch_main([weak] {
            if (auto self = weak.lock()) {
                self->mainView_->showLackOfTimeTipView();
            }
        });
        return;
    }
    ADTChatMessage& row = *currentMsg_;
    row.m_duration = duration_;
    row.m_isFromSelf = 1;
    row.m_contentType = ChatContentType::Audio;
    row.m_messageStatus = ChatMessageStatus::Sending;
    row.m_strMediaPath = chatRecordsFileName(fileName);
    stampNow(row);
    auto shown = std::make_shared<ADTChatMessage>(row);
    os::dispatch_main([weak, shown] {
        if (auto self = weak.lock()) {
            self->mainView_->addSentMsg(shown);
        }
    });
    auto& uploads = HttpConnctionManager::sharedInstance();
    uploads.setDelegate(std::dynamic_pointer_cast<HttpConnctionManagerDelegate>(selfAs(this)));
    uploads.uploadFile_withIsPicType(fileName, false);
}

void ChatMainViewController::recordingTimeout(const std::string&) {
    LOG_INFO("超出规定最大录音时间");
    mainView_->removeTipView();
}

ADTChatMessage ChatMainViewController::olderVoiceRow(int status) const {
    ADTChatMessage row = *currentMsg_;
    row.m_duration = duration_;
    row.m_isFromSelf = 1;
    row.m_contentType = ChatContentType::Audio;
    row.m_messageStatus = status;
    return row;
}

void ChatMainViewController::uploadAudioSucceed_returnedDic(const std::string& filePath,
                                                            const nlohmann::json& returnedDic) {
    const std::string url = chatRecordsUploadedUrl(returnedDic);
    if (isResendFile_) {
        if (const auto cell = reSendCell_.lock()) {
            ADTChatMessage again = cell->m_currentMsg();
            again.m_strMessageBody = url;
            reSendFailedMsg(again);
        }
        return;
    }
    ADTChatMessage row = olderVoiceRow(ChatMessageStatus::Sent);
    row.m_strMessageBody = url;
    row.m_strMediaPath = chatRecordsFileName(filePath);
    sendAudio(row);
}

void ChatMainViewController::uploadAudioFailed_error(const std::string& filePath, const ApiError&) {
    if (isResendFile_) {
        if (const auto cell = reSendCell_.lock()) {
            mainView_->updateCelllWithCid_WithStatus(cell->m_currentMsg().m_idInDB,
                                                     ChatMessageStatus::SendFailed);
        }
        return;
    }
    ADTChatMessage row = olderVoiceRow(ChatMessageStatus::SendFailed);
    row.m_strMessageBody = filePath;
    row.m_strMediaPath.clear();
    sendAudio(row);
}

void ChatMainViewController::reSendFailedMsg(const ADTChatMessage& message) {
    if (!ensureLoggedIn()) {
        return;
    }
    // Every kind is sent again as the message it was, under its id, on its own row: a picture or voice
    // note made anew under a new id would reach a recipient who has it already a second time. Nothing
    // waits for a recording or an upload of the screen's, so the next recording is sent as itself.
    isResendFile_ = false;
    restoreConversation();
    if (IMServerManager::sharedInstance().resendMessage(message)) {
        // Its own row is being sent again: the spinner until the kit's result, as for a new message.
        markRow(message.m_idInDB, ChatMessageStatus::Sending);
        if (const auto cell = reSendCell_.lock()) {
            cell->reSendSucceed();
        }
        mainView_->reloadView();
    }
}

void ChatMainViewController::deleteMsg(std::int64_t messageKey) {
    const std::string key = std::to_string(messageKey);
    // The manager deletes the row and keeps the deletion in one transaction, so a kill cannot split them.
    if (!IMServerManager::sharedInstance().deleteMessage(static_cast<std::uint64_t>(messageKey))) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kDeleteFailedTip, view(), 1);
        return;
    }
    auto& rows = mainView_->mutableMessages();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&key](const auto& row) { return row && row->m_idInDB == key; });
    if (found == rows.end()) {
        return;
    }
    rows.erase(found);
    mainView_->reloadView();
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kDeleteSucceededTip, view(), 1);
}

void ChatMainViewController::clearAllMsgWith(const ADTChatMessage& message) {
    if (message.m_chatType != 0) {
        return;
    }
    clearAlert_ = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "删除", "确定删除该聊天以及所有聊天纪录?", "取消", std::string("确认"));
    clearAlert_->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(
        std::dynamic_pointer_cast<CommonAlertViewDelegate>(selfAs(this))));
    clearAlert_->show();
}

void ChatMainViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    if (&alertView != clearAlert_.get() || index != 1) {
        return;
    }
    // The manager deletes the rows and keeps the deletion in one transaction, so a kill cannot split them.
    if (!IMServerManager::sharedInstance().deleteCoversation_withChatType(currentMsg_->m_chatId, 0)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kDeleteFailedTip, view(), 1);
        return;
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void ChatMainViewController::reportMsg() {
    auto alert = ui::make<ui::AlertView>("确认要举报?", std::string(), std::string("取消"),
                                         std::vector<std::string>{"确认"});
    alert->setTag(kReportAlertTag);
    alert->setDelegate(std::dynamic_pointer_cast<ui::AlertDelegate>(selfAs(this)));
    alert->show();
}

}  // namespace lumesca
