/*
 * Sends messages, files received ones and moves their attachments over HTTP. Text, voice and
 * command messages are published directly, while images and files wait in delayedSendMessage_
 * until their upload yields a remote URL and then take the same publish path. sendMessage_ leads
 * from a session token to its message, and requestDict_ from a message id to its HTTP request;
 * send, cancel and download calls hop to the send-file queue before touching them. When a
 * published copy ends, marks_ decides what that means for the message, and listeners hear of the
 * outcome on the main queue.
 */
#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "halyard/IMLog.h"
#include "halyard/MQHttpRquestManager.h"
#include "halyard/MTDatabase.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYImKit.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageFrame.h"
#include "platform/img/DecodedImage.h"
#include "platform/os/Files.h"

namespace halyard {
namespace {

// What the log may say of a message: never its content, which carries voice and pictures.
std::string imKitDescribeMessage(const VYMessage& message, std::size_t frameBytes) {
    // Callers that log before a frame has been written pass 0 for its size.
    return fmt::format("{} {} type {} chat {} from {} to {}, {} bytes", message.className(), message.msgID,
                       message.mType, message.chatType, message.fromid.value_or(""), message.toid.value_or(""),
                       frameBytes);
}

// An uploaded file's "result" is its path on the server; a number, or a text that is just a number ("-1",
// "0"), is the server's refusal.
bool imKitUploadSucceeded(const nlohmann::json& reply) {
    const std::string result = OstraUtil::GetDicString_Key(reply, "result");
    // The text is compared with its own integer reading turned back into text: "-1" reads as -1
    // and gives "-1" again, so it is refused, while a path such as "a/b.jpg" can never equal the
    // text of a number. An empty result is refused as well.
    return !result.empty() && result != std::to_string(OstraUtil::GetDicInt_Key(reply, "result"));
}

}  // namespace

// Returns a copy, so listeners can be called without holding the lock, and one of them may add or
// remove listeners from inside its callback.
std::vector<std::weak_ptr<HalyardDelegate>> VYImKit::listenersNow() const {
    std::lock_guard lock(listenersMutex_);
    return listeners_;
}

// Listeners are held weakly, so the caller has to keep its own alive. Expired entries are swept on
// the way, and a listener added twice is kept once and so called once per event.
void VYImKit::addMessageListener(const std::shared_ptr<HalyardDelegate>& listener) {
    if (!listener) {
        return;
    }
    std::lock_guard lock(listenersMutex_);
    std::erase_if(listeners_, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : listeners_) {
        if (entry.lock() == listener) {
            return;
        }
    }
    listeners_.push_back(listener);
}

void VYImKit::removeMessageListener(const std::shared_ptr<HalyardDelegate>& listener) {
    std::lock_guard lock(listenersMutex_);
    std::erase_if(listeners_, [&listener](const auto& entry) {
        // Expired entries go along with the one asked for; a null listener therefore removes just
        // the expired ones.
        const auto alive = entry.lock();
        return !alive || alive == listener;
    });
}

void VYImKit::notifyListeners(void (HalyardDelegate::*call)(const VYMessagePtr&), const VYMessagePtr& message) const {
    // The list is copied now but called later on the main queue: a listener added in between
    // misses this event, and one removed in between still gets it if it is alive.
    os::dispatch_main([listeners = listenersNow(), call, message] {
        for (const auto& entry : listeners) {
            if (auto listener = entry.lock()) {
                ((*listener).*call)(message);
            }
        }
    });
}

void VYImKit::sendeMessage(const VYMessagePtr& message) { sendeMessage_progress_success_failure(message, nullptr, nullptr, nullptr); }

void VYImKit::sendeMessage_progress(const VYMessagePtr& message, MessageProgress progress) {
    sendeMessage_progress_success_failure(message, std::move(progress), nullptr, nullptr);
}

// The progress and success callbacks serve only images and files. For text, voice and commands the
// result arrives through the listeners' completionSendMessage; failure is used for them only when
// nobody is logged in.
void VYImKit::sendeMessage_progress_success_failure(const VYMessagePtr& message, MessageProgress progress,
                                                    MessageCallback success, MessageCallback failure) {
    if (!message) {
        return;
    }
    // Set before the hop, so the message belongs to the account logged in at the call, even if the
    // login changes before the queue reaches it. It also guarantees that fromid holds a value when
    // the block dereferences it.
    message->fromid = userIdf();
    auto self = shared_from_this();
    dispatchOnSendFileQueue([self, message, progress = std::move(progress), success = std::move(success),
                             failure = std::move(failure)] {
        if (message->fromid->empty()) {
            IMLog("sendMessage: {} while nobody is logged in", imKitDescribeMessage(*message, 0));
            self->failUnsent(message, failure);
            return;
        }
        switch (message->mType) {
            case VYMessage::kTypeText:
            case VYMessage::kTypeVoice:
            case VYMessage::kTypeCommand: self->sendRealMessage(message); break;
            case VYMessage::kTypeImage:
            case VYMessage::kTypeFile: self->uploadThenSend(message, progress, success, failure); break;
            default: break;
        }
    });
}

// Runs on the send-file queue, for a first send as well as for a resend whose earlier upload never
// gave a URL.
void VYImKit::uploadThenSend(const VYMessagePtr& message, const MessageProgress& progress,
                             const MessageCallback& success, const MessageCallback& failure) {
    if (isSendingStopped()) {
        IMLog("Upload of message {}: its account is ending", static_cast<std::int64_t>(message->msgID));
        failUnsent(message, failure);
        return;
    }
    // Kept in its account's store from the start, as every message is: sent again after its upload failed,
    // it is found there under its id.
    message->mStatus = VYMessage::kStatusSending;
    if (auto store = MTDatabaseShared()) {
        store->updateMessage(message);
    }
    // Parked before the upload starts, because the upload looks the message up here by its id and
    // returns without doing anything if it is not found.
    delayedSendMessage_[message->msgID] = message;
    uploadFile_progress_success_failure(message->msgID, progress, success, failure);
}

// Picks up a message where its last attempt stopped: a deleted one is left alone, one still on its
// way is not doubled, an attachment without a URL is uploaded, and the rest is published directly.
void VYImKit::resendeMessage(const VYMessagePtr& message) {
    if (!message) {
        return;
    }
    message->fromid = userIdf();
    auto self = shared_from_this();
    dispatchOnSendFileQueue([self, message] {
        const std::uint64_t id = message->msgID;
        if (message->fromid->empty()) {
            IMLog("Resend of message {} while nobody is logged in", static_cast<std::int64_t>(id));
            self->failUnsent(message, nullptr);
            return;
        }
        if (self->marks_.isDeleted(id)) {
            IMLog("Message {} was deleted: not sent again", static_cast<std::int64_t>(id));
            return;
        }
        // Covers both stages of a send, a copy out with the session and an upload before its
        // publish. A second attempt beside either of them could deliver the message twice.
        if (self->hasCopyOut(id) || self->delayedSendMessage_.contains(id)) {
            IMLog("Message {} is still on its way: its result decides", static_cast<std::int64_t>(id));
            return;
        }
        const auto file = std::dynamic_pointer_cast<VYMessageFile>(message);
        // A remote URL is set only once an upload has succeeded, so an attachment that has one
        // failed later, at its publish, and need not be uploaded again. For other kinds the cast
        // gives null and they go on to the publish.
        if (file && !file->remoteUrl) {
            IMLog("Message {} sent again: its upload first", static_cast<std::int64_t>(id));
            self->uploadThenSend(message, nullptr, nullptr, nullptr);
            return;
        }
        IMLog("Message {} sent again", static_cast<std::int64_t>(id));
        self->sendRealMessage(message);
    });
}

// The prefix goes before user ids but not before a group's id. With prefix "p_", sender 34 and
// target 12, a group message goes to "g/m/12/p_34" and any other to "u/m/p_12/p_34".
std::string VYImKit::topicFor(const VYMessage& message) const {
    const std::string prefix = this->prefix();
    const std::string toid = message.toid.value_or("");
    const std::string fromid = message.fromid.value_or("");
    if (message.chatType == VYMessage::kChatTypeGroup) {
        return fmt::format("g/m/{}/{}{}", toid, prefix, fromid);
    }
    return fmt::format("u/m/{}{}/{}{}", prefix, toid, prefix, fromid);
}

// May be called from any queue, since it hops to the send-file queue by itself. The checks come
// before the frame is written, so a deleted message leaves no trace and one whose account is
// ending gets a failed result without being published.
void VYImKit::sendRealMessage(const VYMessagePtr& message) {
    if (!isCurrentQueueSendFileQueue()) {
        dispatchOnSendFileQueue([self = shared_from_this(), message] { self->sendRealMessage(message); });
        return;
    }
    // Remembered now because another account may be logged in when the result comes; sendResult
    // compares the two to choose the store.
    const std::int32_t sender = userid();
    if (marks_.isDeleted(message->msgID)) {
        IMLog("sendMessage: {} was deleted", imKitDescribeMessage(*message, 0));
        return;
    }
    if (isSendingStopped()) {
        // Its account's end is known: it ends like a copy the broker never took.
        IMLog("sendMessage: {} not published, its account is ending", imKitDescribeMessage(*message, 0));
        // No copy went out, so there is no token to give and 0 is passed instead.
        sendResult(0, message, false, sender);
        return;
    }
    // A message the broker took already stays sent, whatever becomes of a copy sent after that.
    const bool alreadySent = marks_.isAcknowledged(message->msgID);
    if (!alreadySent) {
        message->mStatus = VYMessage::kStatusSending;
    }
    std::optional<std::vector<std::uint8_t>> frame = VYMessageFrame::write(*message);
    if (!frame) {
        // A message that cannot travel ends like one the broker never took, so its sender hears of it.
        IMLog("sendMessage: {} makes no frame", imKitDescribeMessage(*message, 0));
        sendResult(0, message, false, sender);
        return;
    }
    IMLog("sendMessage: {}", imKitDescribeMessage(*message, frame->size()));
    // Kept in its account's store from the start, so a result that comes after the account ended finds it
    // there.
    if (auto store = MTDatabaseShared(); store && !alreadySent) {
        store->updateMessage(message);
    }
    auto request = std::make_shared<OstraRequest>();
    request->topic = topicFor(*message);
    request->data = std::move(*frame);
    // The completion holds the kit weakly, so a publish still waiting for its answer does not keep
    // the kit alive, and a result that comes after its end is dropped. It hops back to the
    // send-file queue because sendResult changes sendMessage_.
    std::weak_ptr<VYImKit> weak = weak_from_this();
    const std::int32_t token = session_->performRpc_completionBlock(
        std::move(request),
        [weak, message, sender](std::int32_t token, std::int64_t, const std::optional<TGRPCError>& error) {
            dispatchOnSendFileQueue([weak, message, token, sender, success = !error.has_value()] {
                if (auto self = weak.lock()) {
                    self->sendResult(token, message, success, sender);
                }
            });
        });
    // Keyed by token and not by message id, as a message sent again can have several copies out at
    // once and each one ends separately.
    sendMessage_[token] = message;
    marks_.published(message, token);
}

// Searches by value because the map is keyed by token; a message counts as out as long as one of
// its copies is.
bool VYImKit::hasCopyOut(std::uint64_t messageId) const {
    return std::any_of(sendMessage_.begin(), sendMessage_.end(),
                       [messageId](const auto& pending) { return pending.second->msgID == messageId; });
}

// Sends again what still waits for an acknowledgement and has no copy out. It reads sendMessage_
// directly, so it has to run on the send-file queue.
void VYImKit::publishUnacknowledged() {
    if (isSendingStopped()) {
        return;
    }
    const std::string sender = userIdf();
    for (const VYMessagePtr& message : marks_.unacknowledged()) {
        // Messages of another account are passed over, and with nobody logged in all of them are:
        // they must not go out under the wrong login.
        if (sender.empty() || message->fromid != sender) {
            continue;
        }
        if (!hasCopyOut(message->msgID)) {
            IMLog("Message {} was not acknowledged: sent again", static_cast<std::int64_t>(message->msgID));
            sendRealMessage(message);
        }
    }
}

// Ends one copy, which is not always the end of its message: marks_ weighs this result against the
// copies still out and the message's earlier results. Only a verdict that settles the message
// changes its status and reaches the listeners.
void VYImKit::sendResult(std::int32_t token, const VYMessagePtr& message, bool success, std::int32_t sender) {
    // Erased before hasCopyOut is asked, or this copy would count as still out. With message 42
    // out as tokens 7 and 9, the end of 7 leaves 9, so the answer is true; when 9 ends as well it
    // is false.
    sendMessage_.erase(token);
    const SentMessageMarks::Verdict verdict =
        marks_.copyEnded(message->msgID, success, hasCopyOut(message->msgID));
    if (verdict == SentMessageMarks::Verdict::Forgotten) {
        // Filed again, it would bring its deleted conversation back.
        IMLog("Message {}: a copy of a deleted message ended", static_cast<std::int64_t>(message->msgID));
        return;
    }
    if (verdict == SentMessageMarks::Verdict::Unchanged) {
        IMLog("Message {}: a copy {}, its mark stays", static_cast<std::int64_t>(message->msgID),
              success ? "acknowledged" : "lost");
        return;
    }
    // Forgotten and Unchanged have returned above, so whatever is not Sent here is a failure.
    message->mStatus =
        verdict == SentMessageMarks::Verdict::Sent ? VYMessage::kStatusDone : VYMessage::kStatusFailed;
    message->isUnread = false;
    auto self = shared_from_this();
    if (sender != userid()) {
        // Its account has ended: its own store keeps the mark, whichever store is open now.
        if (sender != 0) {
            MTDatabase::updateMessageInStoreNamed(storeNameOf(sender), message);
        }
        notifyListeners(&HalyardDelegate::completionSendMessage, message);
        return;
    }
    // The listeners are told from the completion, once the chat manager is done with the message,
    // and not while it is still being filed.
    VYChatManagerShared().addMessage_onCompleate(
        message, [self, message] { self->notifyListeners(&HalyardDelegate::completionSendMessage, message); });
}

// Expects the message to be parked in delayedSendMessage_ already; an id that is not there is
// ignored without a callback.
void VYImKit::uploadFile_progress_success_failure(std::uint64_t messageId, MessageProgress progress,
                                                  MessageCallback success, MessageCallback failure) {
    const auto parked = delayedSendMessage_.find(messageId);
    if (parked == delayedSendMessage_.end()) {
        return;
    }
    // The pointer is copied out of the map because the entry may be erased below while the message
    // is still needed for the failure.
    const VYMessagePtr message = parked->second;
    const auto file = std::dynamic_pointer_cast<VYMessageFile>(message);
    // A message that is no file, a file without a local path and a file that cannot be read all
    // end up the same way, with no bytes. An empty file that can be read still counts as read.
    std::optional<std::string> bytes = file && file->localPath ? os::readFile(*file->localPath) : std::nullopt;
    if (!bytes) {
        // Without its file the message can never be sent; it ends like a refused upload.
        IMLog("Upload of message {}: its file cannot be read", messageId);
        delayedSendMessage_.erase(parked);
        failUnsent(message, failure);
        return;
    }
    net::FormFields fields;
    const std::string fileName = file->fileName.value_or("");
    if (!fileName.empty()) {
        fields.emplace_back("filename", fileName);
    }
    fields.emplace_back("randomfile", "1");
    fields.emplace_back("fromid", std::to_string(userid()));

    MQHttpRquestManager::Progress progressHandler;
    // Without a progress callback the handler stays empty. Otherwise each fraction is passed on
    // from the main queue.
    if (progress) {
        progressHandler = [progress, message](float fraction) {
            os::dispatch_main([progress, message, fraction] { progress(message, fraction); });
        };
    }
    std::weak_ptr<VYImKit> weak = weak_from_this();
    // The request's token is kept under the message id, which is how cancelMessage and
    // forgetSendsOf find the upload to stop it. The finish handler carries the id and not the
    // message, so uploadFinished has to look it up again and notices if it was forgotten
    // meanwhile.
    requestDict_[messageId] = MQHttpRquestManager::getInstance().doUploadFile_data_params_filename_finish_progress(
        uploadUrl(), std::move(*bytes), std::move(fields), fileName,
        forLogin(currentLogin(),
                 [weak, messageId, success, failure](const std::string&, const nlohmann::json* reply) {
                     if (auto self = weak.lock()) {
                         self->uploadFinished(messageId, reply, success, failure);
                     }
                 }),
        std::move(progressHandler));
}

// A missing reply, one that is no JSON object and a refusal by the server all lead to failUnsent.
// If the message is no longer parked, its send was given up and the result is dropped without a
// callback.
void VYImKit::uploadFinished(std::uint64_t messageId, const nlohmann::json* reply, const MessageCallback& success,
                             const MessageCallback& failure) {
    requestDict_.erase(messageId);
    const auto parked = delayedSendMessage_.find(messageId);
    if (parked == delayedSendMessage_.end()) {
        return;
    }
    const VYMessagePtr message = parked->second;
    // Taken out before the publish, since from then on sendMessage_ accounts for the message; left
    // parked, it would make every later resend look like one still on its way.
    delayedSendMessage_.erase(parked);
    if (reply && reply->is_object()) {
        const std::string remoteUrl =
            fmt::format("http://{}/{}", httpServerAddress(), OstraUtil::GetDicString_Key(*reply, "result"));
        IMLog("{}", remoteUrl);
        if (imKitUploadSucceeded(*reply)) {
            // The static cast holds because an upload starts only after the message has proved to
            // be a VYMessageFile.
            std::static_pointer_cast<VYMessageFile>(message)->remoteUrl = remoteUrl;
            sendRealMessage(message);
            // Success means that the file is uploaded and the message handed on for publishing.
            // Whether the broker took it is reported later, through completionSendMessage.
            if (success) {
                os::dispatch_main([success, message] { success(message); });
            }
            return;
        }
    }
    failUnsent(message, failure);
}

// Ends a message that never reached the session, so neither marks_ nor sendResult takes part. The
// failure callback, if there is one, and the listeners are both told, each on the main queue.
void VYImKit::failUnsent(const VYMessagePtr& message, const MessageCallback& failure) {
    message->mStatus = VYMessage::kStatusFailed;
    // A message of the account logged in was kept in its store when handed over: so is its mark.
    if (const std::string sender = userIdf(); !sender.empty() && message->fromid == sender) {
        if (auto store = MTDatabaseShared()) {
            store->updateMessage(message);
        }
    }
    if (failure) {
        os::dispatch_main([failure, message] { failure(message); });
    }
    notifyListeners(&HalyardDelegate::completionSendMessage, message);
}

// Stops a send at whichever stage it has reached: a running upload is cancelled and nothing more
// is done, otherwise the copies already published are cancelled with the session.
void VYImKit::cancelMessage(const VYMessagePtr& message) {
    if (!message) {
        return;
    }
    auto self = shared_from_this();
    dispatchOnSendFileQueue([self, message] {
        if (message->mType == VYMessage::kTypeImage || message->mType == VYMessage::kTypeFile) {
            const auto running = self->requestDict_.find(message->msgID);
            if (running != self->requestDict_.end()) {
                MQHttpRquestManager::getInstance().cancelRequestByToken(running->second);
                self->requestDict_.erase(running);
                return;
            }
        }
        // Messages are compared by pointer below, so the caller has to pass the very object that
        // was sent. The loop covers every copy of it and erases nothing, which keeps the iteration
        // valid; an entry leaves the map when its result reaches sendResult.
        self->marks_.cancelled(message->msgID);
        for (const auto& [token, pending] : self->sendMessage_) {
            if (pending == message) {
                self->session_->cancelRpc_notifyServer(token, true);
            }
        }
    });
}

void VYImKit::receiveMessage(std::span<const std::uint8_t> payload) {
    // The payload is lent for this call only: the frame is read, its files stored and the message filed before
    // returning, because the broker is told it arrived as soon as this returns. A frame that cannot be read
    // returns at once: it is answered all the same, or the broker would send it forever.
    //
    // This runs on the client's loop thread, which waits here for the store's queue while the engine's
    // callback lock is held. Nothing on that queue waits for a session's queue or loop thread or takes an
    // engine lock, and the session and this kit cannot end on it meanwhile: both are held by this call.
    VYMessagePtr message = VYMessageFrame::read(payload);
    if (!message) {
        return;
    }
    IMLog("MQTT msg: {}", imKitDescribeMessage(*message, payload.size()));
    auto self = shared_from_this();
    // Listeners get the message that the chat manager hands back, which need not be the object
    // read from the frame.
    VYChatManagerShared().addReceivedMessage_onCompleate(
        message, [self](const VYMessagePtr& filed) { self->notifyListeners(&HalyardDelegate::recevieMessage, filed); });
}

// Fetches an attachment to a generated path and records that path on the message. A message that
// is no VYMessageFile, or a null one, is ignored without a callback.
void VYImKit::downloadMessageFile_progress_success_failure(const VYMessagePtr& message, MessageProgress progress,
                                                           MessageCallback success, MessageCallback failure) {
    const auto file = std::dynamic_pointer_cast<VYMessageFile>(message);
    if (!file) {
        return;
    }
    auto self = shared_from_this();
    dispatchOnSendFileQueue([self, file, progress = std::move(progress), success = std::move(success),
                             failure = std::move(failure)] {
        const std::filesystem::path path = OstraUtil::generateTmpFileName_Key2(file->fileSize);
        MQHttpRquestManager::Progress progressHandler;
        if (progress) {
            progressHandler = [progress, file](float fraction) {
                os::dispatch_main([progress, file, fraction] { progress(file, fraction); });
            };
        }
        // Downloads share requestDict_ with uploads, keyed by message id, so cancelDownload can
        // find this one.
        self->requestDict_[file->msgID] = MQHttpRquestManager::getInstance().doDownloadFile_filename_finish_progress(
            file->remoteUrl.value_or(""), path,
            self->forLogin(self->currentLogin(), [file, path, success, failure](const std::string&,
                                                                                const nlohmann::json* reply) {
                // Only a null reply counts as failure here; the content of any other reply is not
                // looked at.
                if (!reply) {
                    if (failure) {
                        os::dispatch_main([failure, file] { failure(file); });
                    }
                    return;
                }
                // The path is set and stored on the database thread, together with the look at the
                // conversation, and success is dispatched only after both.
                MTDatabase::dispatchOnDatabaseThread_synchronous(
                    [file, path, success] {
                        file->localPath = path.string();
                        if (auto store = MTDatabaseShared()) {
                            store->updateMessage(file);
                        }
                        const auto conversation =
                            VYChatManagerShared().getConversation_ChatType(file->conversationId().value_or(""),
                                                                           file->chatType);
                        // The conversation may hold its last message as a separate object with the
                        // same id, so the path is set there too; otherwise the conversation would
                        // go on showing a message without its file.
                        if (conversation && conversation->message && conversation->message->msgID == file->msgID) {
                            if (auto last = std::dynamic_pointer_cast<VYMessageFile>(conversation->message)) {
                                last->localPath = path.string();
                            }
                        }
                        if (success) {
                            os::dispatch_main([success, file] { success(file); });
                        }
                    },
                    false);
            }),
            std::move(progressHandler));
    });
}

// Drops just the HTTP request. Unlike cancelMessage it leaves marks_ and published copies alone,
// so the message's own send state does not change.
void VYImKit::cancelDownload(const VYMessagePtr& message) {
    if (!message || (message->mType != VYMessage::kTypeImage && message->mType != VYMessage::kTypeFile)) {
        return;
    }
    auto self = shared_from_this();
    dispatchOnSendFileQueue([self, message] {
        const auto running = self->requestDict_.find(message->msgID);
        if (running != self->requestDict_.end()) {
            MQHttpRquestManager::getInstance().cancelRequestByToken(running->second);
            self->requestDict_.erase(running);
        }
    });
}

// Gives null both when the file cannot be read and when its bytes cannot be decoded, so callers
// have to check the result.
ui::ImagePtr VYImKit::imagedWithFileName(std::string_view fileName) {
    const std::optional<std::string> bytes = os::readFile(OstraUtil::getAbsolutePath(fileName));
    if (!bytes) {
        return nullptr;
    }
    std::optional<img::DecodedImage> decoded = img::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!decoded) {
        return nullptr;
    }
    // Only the bitmap is moved out of the decoded image, so its orientation can still be read in
    // the same call.
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(decoded->bitmap)), 1.0,
                                 decoded->orientation);
}

}  // namespace halyard
