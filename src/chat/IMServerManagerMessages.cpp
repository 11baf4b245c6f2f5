#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "chat/ChatDeletions.h"
#include "chat/ChatPushedRow.h"
#include "chat/ChatReminderText.h"
#include "chat/ChatSentPicture.h"
#include "chat/IMServerManager.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYImKit.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"
#include "platform/os/Dispatch.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"

namespace lumesca {
namespace {

constexpr const char* kImServerDefaultSound = "UILocalNotificationDefaultSoundName";

std::string imServerText(const std::optional<std::string>& text) { return text.value_or(""); }

void markKeptRow(const std::weak_ptr<ADTChatMessage>& kept, int status) {
    if (const auto row = kept.lock()) {
        row->m_messageStatus = status;
    }
}

}  // namespace

bool IMServerManager::isOwnSender(const std::optional<std::string>& fromid) const {
    if (!fromid) {
        return false;
    }
    // The kit carries the chat account ("1034_" and the id); older peers send the bare user id.
    const std::string userId = LoginUserUtil::userId();
    return !userId.empty() && (*fromid == userId || *fromid == chatAccountOf(userId) || *fromid == kit_->userIdf());
}

bool IMServerManager::isEchoOfOwnSend(const halyard::VYMessage& message) const {
    return message.mDirect == 0 && message.sentID && isOwnSender(message.fromid) &&
           sqliteADO::hasOwnMessageWithId(std::to_string(*message.sentID));
}

std::shared_ptr<ADTChatMessage> IMServerManager::parseIMMessage(const halyard::VYMessage& message) const {
    return chatRowOfPushedMessage(message, isOwnSender(message.fromid));
}

void IMServerManager::recevieMessage(const halyard::VYMessagePtr& message) {
    if (!message) {
        return;
    }
    auto& chat = halyard::VYChatManagerShared();
    // The kit hands a message over again until it is taken: after a restart, and with each copy sent again.
    if (chat.isMessageTaken(message->msgID)) {
        LOG_INFO("message {} has its row already", message->msgID);
        return;
    }
    LOG_INFO("message from {} !", imServerText(message->fromid));
    const auto row = parseIMMessage(*message);
    if (!row) {
        chat.takeMessage(message->msgID);
        return;
    }
    if (ChatDeletions::covers(ChatDeletions::kept(), row->m_chatId, message->msgID)) {
        // Deleted while the kit still held it (its side of the deletion had not run, or it filed the message
        // under another chat's key): never a row again.
        LOG_INFO("message {} was deleted", row->m_idInDB);
        chat.takeMessage(message->msgID);
        return;
    }
    if (isEchoOfOwnSend(*message)) {
        LOG_INFO("own group message {} came back; already stored", row->m_idInDB);
        chat.takeMessage(message->msgID);
        return;
    }
    if (sqliteADO::hasMessageWithId(row->m_idInDB)) {
        // The row was written and the process ended before the kit heard so: shown already, never again.
        LOG_INFO("message {} has its row; the kit hears so now", row->m_idInDB);
        chat.takeMessage(message->msgID);
        return;
    }
    currentMsg_ = std::make_shared<ADTChatMessage>(*row);
    const auto contact = sqliteADO::queryChaterWithUserId(row->m_oppositeChaterId);
    const auto group = sqliteADO::queryGroupWith(row->m_chatId);
    const bool inserted = sqliteADO::insertMessage(*row);
    if (inserted) {
        // Only now: a message whose row was not written stays the kit's to hand over at the next start.
        chat.takeMessage(message->msgID);
    }
    pushNewMsg(*row);
    if (inserted && ui::Application::shared().applicationState() == ui::Application::State::Background) {
        remindInBackground(*row, contact, group);
    }
}

void IMServerManager::setM_currentMsg(const ADTChatMessage& message) {
    currentMsg_ = std::make_shared<ADTChatMessage>(message);
}

void IMServerManager::pushNewMsg(const ADTChatMessage& message) {
    os::NotificationCenter::defaultCenter().post("KEY_REFRESH_CHAT_NUM");
    if (const auto delegate = delegate_.lock()) {
        delegate->onReceivedNewMessageCallback(std::make_shared<ADTChatMessage>(message));
    }
}

void IMServerManager::remindInBackground(const ADTChatMessage& message,
                                         const std::shared_ptr<ADTIMContacter>& contact,
                                         const std::shared_ptr<ADTIMGroup>& group) const {
    // Scheduled here on the main loop, which owns the application object, rather than on a worker.
    const std::string text = chatReminderText(message.m_contentType, message.m_chatType,
                                              contact ? contact->m_strName : std::string(),
                                              group ? group->m_strGroupName : std::string(),
                                              message.m_strMessageBody);
    LOG_INFO("recevieMessage: 本地推送——>{}", text);
    ui::LocalNotification reminder;
    reminder.fireDate = os::now() + kReminderDelaySeconds;
    reminder.alertBody = text;
    reminder.soundName = kImServerDefaultSound;
    reminder.applicationIconBadgeNumber = 0;
    reminder.userInfo = {{"name", kReminderName}};
    ui::Application::shared().scheduleLocalNotification(std::move(reminder));
}

void IMServerManager::fillSentRow(ADTChatMessage& row, const halyard::VYMessage& sent,
                                  bool senderIsOpposite) const {
    row.m_oppositeChaterId = imServerText(senderIsOpposite ? sent.fromid : sent.toid);
    row.m_idInDB = std::to_string(sent.msgID);
    row.m_chatId = imServerText(sent.toid);
    row.m_strTime = LocalTimeUtil::getLocalTimeWith(static_cast<std::int64_t>(sent.mTime));
    row.m_msgid = row.m_idInDB;
}

bool IMServerManager::sendMessage(ADTChatMessage& message) { return sendRow(message, {}); }

bool IMServerManager::sendMessage(const std::shared_ptr<ADTChatMessage>& message) {
    return message && sendRow(*message, message);
}

bool IMServerManager::sendRow(ADTChatMessage& message, const std::weak_ptr<ADTChatMessage>& kept) {
    if (!isLogined_) {
        return false;
    }
    if (message.m_contentType == ChatContentType::Homework) {
        return true;
    }
    if (!conversation_) {
        LOG_ERROR("no conversation to send to");
        return false;
    }
    const halyard::VYMessagePtr made = ownMessageOfRow(message);
    if (!made) {
        return false;
    }
    // Stamped as the kit stamps what it takes, so the row names the message as the kit will keep it.
    made->fromid = kit_->userIdf();
    fillSentRow(message, *made, made->mType != halyard::VYMessage::kTypeText);
    // The row first, being sent, then the kit: a kill between the two leaves a row the next chat login
    // settles as failed, with its 重发, never a message the kit holds and the phone shows nothing of.
    message.m_isFromSelf = 1;
    message.m_messageStatus = ChatMessageStatus::Sending;
    if (!sqliteADO::insertMessage(message)) {
        LOG_ERROR("message {} was not stored: not sent", message.m_idInDB);
        return false;
    }
    handToKit(made, kept);
    pendingSends_[made->msgID] = kept;
    if (sendHandedToKit_) {
        sendHandedToKit_(message);
    }
    return true;
}

halyard::VYMessagePtr IMServerManager::ownMessageOfRow(ADTChatMessage& message) const {
    const std::int32_t chatType = message.m_chatType != 0 ? 1 : 0;
    const std::string recipient = conversation_->conversationId;
    if (message.m_contentType == ChatContentType::Text) {
        return halyard::VYMessageText::initWithChatType_ToId_MessageText(chatType, recipient,
                                                                         message.m_strMessageBody);
    }
    if (message.m_contentType == ChatContentType::Picture) {
        const auto image = message.m_image ? ui::Image::withBitmap(message.m_image) : nullptr;
        auto picture = halyard::VYMessageFileImage::initWithChatType_ToId_Image(chatType, recipient, image);
        if (!picture->remoteUrl && picture->localPath) {
            const std::string& localPath = *picture->localPath;
            message.m_strMediaPath = localPath.substr(localPath.find_last_of('/') + 1);
        }
        message.m_strMessageBody = imServerText(picture->thumbnailFileName);
        return picture;
    }
    if (message.m_contentType == ChatContentType::Audio) {
        std::int32_t duration = 0;
        const auto fileName = kit_->stopRecording_Duration(false, &duration);
        if (!fileName || duration < 1) {
            return nullptr;
        }
        auto voice =
            halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(chatType, recipient, *fileName, duration);
        message.m_strMediaPath = *fileName;
        // A voice note's body is its own address, never the text of the row the screen built it on.
        message.m_strMessageBody = *fileName;
        message.m_duration = voice->duration;
        return voice;
    }
    return nullptr;
}

void IMServerManager::handToKit(const halyard::VYMessagePtr& made,
                                const std::weak_ptr<ADTChatMessage>& kept) {
    if (made->mType == halyard::VYMessage::kTypeText) {
        kit_->sendeMessage(made);
        return;
    }
    const bool picture = made->mType == halyard::VYMessage::kTypeImage;
    std::weak_ptr<IMServerManager> weak = weak_from_this();
    kit_->sendeMessage_progress_success_failure(
        made, nullptr,
        // Uploaded is not yet sent: the row stays being sent until the broker acknowledges the message.
        [picture](const halyard::VYMessagePtr&) {
            LOG_INFO("{}", picture ? "上传图片成功。" : "上传音频成功。");
        },
        [weak, kept, picture](const halyard::VYMessagePtr& failed) {
            markKeptRow(kept, ChatMessageStatus::SendFailed);
            LOG_INFO("{}", picture ? "上传图片失败。" : "上传音频失败。");
            auto self = weak.lock();
            if (!self || !failed) {
                return;
            }
            failed->mStatus = halyard::VYMessage::kStatusFailed;
            self->completionSendMessage(failed);
            self->kit_->cancelMessage(failed);
        });
}

bool IMServerManager::resendMessage(const ADTChatMessage& row) {
    if (!isLogined_ || row.m_isFromSelf != 1) {
        return false;
    }
    const std::uint64_t id = std::strtoull(row.m_idInDB.c_str(), nullptr, 10);
    if (id == 0) {
        return false;
    }
    // The message that went out first, as the kit filed it when it was handed over: sent again it is the
    // same frame, so a recipient who had it already drops the copy, and its result lands on the same row.
    halyard::VYMessagePtr message = halyard::VYChatManagerShared().getMessageByMid(id);
    if (!message) {
        message = remadeOwnMessage(row);
        if (!message) {
            return false;
        }
        message->msgID = id;
    }
    if (!isSameKind(*message, row.m_contentType)) {
        LOG_ERROR("message {} is filed as another kind", id);
        return false;
    }
    kit_->resendeMessage(message);
    // Its account is back: the result of this copy is the open account's again.
    sendsOfEndedAccounts_.erase(id);
    pendingSends_[id] = {};
    return true;
}

halyard::VYMessagePtr IMServerManager::remadeOwnMessage(const ADTChatMessage& row) const {
    // A row the kit's store does not hold (written before the kit kept every message from its hand-over, or
    // by a run that ended before the kit filed it): made again from what the row kept, for the conversation
    // open now.
    if (!conversation_) {
        LOG_ERROR("no conversation to send to");
        return nullptr;
    }
    const std::int32_t chatType = row.m_chatType != 0 ? 1 : 0;
    const std::string& recipient = conversation_->conversationId;
    switch (row.m_contentType) {
        case ChatContentType::Text:
            return halyard::VYMessageText::initWithChatType_ToId_MessageText(chatType, recipient,
                                                                             row.m_strMessageBody);
        case ChatContentType::Audio:
            if (row.m_strMediaPath.empty()) {
                return nullptr;
            }
            return halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(
                chatType, recipient, row.m_strMediaPath, static_cast<std::int32_t>(row.m_duration));
        case ChatContentType::Picture: {
            // The picture the row names is still in the upload folder: the run that wrote the row ended
            // before the kit filed the message.
            const ui::ImagePtr picture = halyard::VYImKit::imagedWithFileName(row.m_strMediaPath);
            if (!picture) {
                return nullptr;
            }
            return halyard::VYMessageFileImage::initWithChatType_ToId_Image(chatType, recipient, picture);
        }
        default: return nullptr;
    }
}

void IMServerManager::failPendingSends() {
    const std::string leaving = LoginUserUtil::userId();
    for (const auto& [id, kept] : std::exchange(pendingSends_, {})) {
        LOG_INFO("message {} had not gone out when its account left", id);
        sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::SendFailed, std::to_string(id));
        markKeptRow(kept, ChatMessageStatus::SendFailed);
        if (!leaving.empty()) {
            sendsOfEndedAccounts_[id] = leaving;
        }
    }
}

void IMServerManager::takeUntakenMessages() {
    // What the kit filed and acknowledged while the process ended before it became a row: each gets its row
    // now, in the order it arrived, exactly as if it had just come.
    for (const auto& message : halyard::VYChatManagerShared().getUntakenMessages()) {
        recevieMessage(message);
    }
}

void IMServerManager::completionSendMessage(const halyard::VYMessagePtr& message) {
    if (!message) {
        return;
    }
    int status = 0;
    if (message->mStatus == halyard::VYMessage::kStatusDone) {
        status = ChatMessageStatus::Sent;
    } else if (message->mStatus == halyard::VYMessage::kStatusFailed) {
        status = ChatMessageStatus::SendFailed;
    } else {
        return;
    }
    if (const auto pending = pendingSends_.find(message->msgID); pending != pendingSends_.end()) {
        markKeptRow(pending->second, status);
        pendingSends_.erase(pending);
    }
    const std::string key = std::to_string(message->msgID);
    const auto ofEndedAccount = sendsOfEndedAccounts_.find(message->msgID);
    if (ofEndedAccount != sendsOfEndedAccounts_.end()) {
        // Its account left before this result came: its row is that account's, whoever is in now.
        LOG_INFO("message {} of an ended account: {}", message->msgID, status);
        sqliteADO::updateMsgStatusOfUser_to_withCid(ofEndedAccount->second, status, key);
        sendsOfEndedAccounts_.erase(ofEndedAccount);
        return;
    }
    if (!isOwnSender(message->fromid)) {
        // The result of a message of an account that has ended: the kit wrote it into that account's store,
        // and the rows open now are another account's.
        LOG_INFO("message {} of an ended account: {}", message->msgID, status);
        return;
    }
    const auto delegate = delegate_.lock();
    if (!delegate || !delegate->Msg_SendStatus_Progress(message, status, 1.0F)) {
        if (const auto url = chatSentPictureAddress(*message, status)) {
            sqliteADO::updateMsgUrlWith_withCid(*url, key);
        }
    }
    sqliteADO::updateMsgStatusTo_withCid(status, key);
}

void IMServerManager::getHistoryMsg_PageSize(std::uint64_t newestShownId, int /*pageSize*/) {
    const auto conversation = conversation_;
    if (!conversation || conversation->lastMid <= newestShownId) {
        return;
    }
    loadHistoryPage(conversation, newestShownId, 0, {});
}

void IMServerManager::loadHistoryPage(const halyard::VYConversationPtr& conversation, std::uint64_t newestShownId,
                                      std::uint64_t belowId, std::vector<halyard::VYMessagePtr> collected) {
    std::weak_ptr<IMServerManager> weak = weak_from_this();
    conversation->loadMessages_PageSize_onCompleate(
        belowId, kHistoryPageSize,
        [weak, conversation, newestShownId, collected = std::move(collected)](
            std::vector<halyard::VYMessagePtr> page) mutable {
            // Pages come on the store's queue; the rows and the screen belong to the main loop.
            os::dispatch_main([weak, conversation, newestShownId, collected = std::move(collected),
                               page = std::move(page)]() mutable {
                auto self = weak.lock();
                if (!self) {
                    return;
                }
                std::vector<halyard::VYMessagePtr> newer;
                for (const auto& message : page) {
                    if (message && (newestShownId == 0 || message->msgID > newestShownId)) {
                        newer.push_back(message);
                    }
                }
                newer.insert(newer.end(), collected.begin(), collected.end());
                const bool reachedShown = newestShownId == 0 || page.empty() ||
                                          page.size() < static_cast<std::size_t>(kHistoryPageSize) ||
                                          page.front()->msgID <= newestShownId;
                if (reachedShown) {
                    self->deliverHistory(*conversation, newer);
                } else {
                    self->loadHistoryPage(conversation, newestShownId, page.front()->msgID, std::move(newer));
                }
            });
        });
}

void IMServerManager::deliverHistory(const halyard::VYConversation& conversation,
                                     const std::vector<halyard::VYMessagePtr>& messages) const {
    const auto delegate = delegate_.lock();
    if (!delegate || !delegate->showsConversation(conversation)) {
        // Another chat came to the front while the page was read; its screen must not show this one's rows.
        LOG_INFO("history of {} came back after another chat came to the front",
                 conversation.dbConversationId());
        return;
    }
    std::vector<std::shared_ptr<ADTChatMessage>> rows;
    std::map<std::string, std::set<std::string>> storedIdsByChat;
    const std::vector<ChatDeletion> deletions = ChatDeletions::kept();
    for (const auto& message : messages) {
        auto row = parseIMMessage(*message);
        if (!row || isEchoOfOwnSend(*message) || ChatDeletions::covers(deletions, row->m_chatId, message->msgID)) {
            continue;
        }
        auto stored = storedIdsByChat.find(row->m_chatId);
        if (stored == storedIdsByChat.end()) {
            std::set<std::string> ids;
            for (const auto& existing : sqliteADO::queryAllMessagesWithChatId(row->m_chatId).value_or(ChatMessages{})) {
                ids.insert(existing->m_idInDB);
            }
            stored = storedIdsByChat.emplace(row->m_chatId, std::move(ids)).first;
        }
        if (stored->second.insert(row->m_idInDB).second) {
            rows.push_back(std::move(row));
        }
    }
    delegate->OnGetHistoryMessages(rows);
}

void IMServerManager::StartRecord() {
    std::weak_ptr<IMServerManager> weak = weak_from_this();
    kit_->startRecording([weak](int level) {
        LOG_DEBUG("startRecording->level:{}", level);
        if (auto self = weak.lock()) {
            if (const auto delegate = self->delegate_.lock()) {
                delegate->levelMeterChanged(level);
            }
        }
    });
}

void IMServerManager::cancelRecord() { kit_->stopRecording_Duration(true); }

void IMServerManager::PlayAudio_withMsgId_StatusBlock(const std::string& path, std::int64_t msgId,
                                                      PlayAudioStatusBlock statusBlock) {
    kit_->startPlay_MessageID_progressBlock_StatusBlock(
        path, static_cast<std::uint64_t>(msgId), nullptr, [statusBlock = std::move(statusBlock)](auto status) {
            if (statusBlock) {
                statusBlock(static_cast<int>(status));
            }
        });
}

void IMServerManager::stopAllRecordAndPlay() { kit_->stopPlay(); }

}  // namespace lumesca
