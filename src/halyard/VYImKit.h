#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "halyard/HalyardConnectDelegate.h"
#include "halyard/HalyardDelegate.h"
#include "halyard/MQHttpRquestManager.h"
#include "halyard/OstraVoiceMsgEngine.h"
#include "halyard/SentMessageMarks.h"
#include "halyard/TGSession.h"
#include "halyard/VYMessage.h"
#include "platform/os/DispatchQueue.h"
#include "platform/ui/Image.h"

namespace halyard {

// The chat kit's facade, the one object the app reaches chat through: logs in and out over the chat HTTP
// server, hands the MQTT session its credentials, sends messages (pictures and files after an upload),
// stores what arrives and tells the listeners.
//
// Threads: every HTTP outcome, upload, send result and the logout's teardown run on the serial send-file
// queue, and the three pending-send maps live there alone. The user's session fields (ids, prefix, the
// stored credentials, the server address) are guarded and may be read from any thread. Completions and
// listener calls always arrive on the main loop, later than the call that caused them.
class VYImKit : public std::enable_shared_from_this<VYImKit> {
  public:
    using ResultCompletion = std::function<void(std::int32_t result)>;
    using MessageCallback = std::function<void(const VYMessagePtr& message)>;
    using MessageProgress = std::function<void(const VYMessagePtr& message, float progress)>;

    static constexpr const char* kSendFileQueueLabel = "MQ.messenger.sendfile";
    static constexpr std::int32_t kLoginFailed = -1;
    // The HTTP client's attempts for each of the kit's calls.
    static constexpr std::int32_t kClientCallAttempts = 3;
    // A clock reply whose round trip took this long says nothing about the server's clock.
    static constexpr std::int32_t kClockRoundTripLimitSeconds = 60;
    // CONNACK's "not authorised": the session id has gone stale, so the kit logs in again, first after
    // kFirstReloginDelaySeconds, then after twice as long each time up to the cap, until CONNACK 0. The
    // connection listener hears of each such login and of its end: a login that fails is its to retry.
    static constexpr int kConnackNotAuthorised = 5;
    static constexpr double kFirstReloginDelaySeconds = 1.0;
    static constexpr double kMaxReloginDelaySeconds = 64.0;

    // The kit over a session: VYImKitShared() uses the process's session; tests give one of their own.
    static std::shared_ptr<VYImKit> init(std::shared_ptr<TGSession> session);
    VYImKit(const VYImKit&) = delete;
    VYImKit& operator=(const VYImKit&) = delete;

    // The serial send-file queue, made once.
    static os::DispatchQueue& sendFileDispatchQueue();
    static bool isCurrentQueueSendFileQueue();
    // Runs the work at once when already on the send-file queue, else queues it there.
    static void dispatchOnSendFileQueue(os::Task work);

    // Login, logout and the connection.
    void setHttpServerAddress(std::string hostAndPort);
    void requestTimeDifference();
    std::int32_t getStandardTime() const;
    // Completion: 0 logged in; -1 without account or password, when the server could not be asked, or when
    // the reply is not a whole login (a "result" of 0 with a user id above 0, an identification and a session
    // id); else the server's "result". None once a logout or another login came first: the reply is then
    // nobody's.
    void login_password_tokenID_badge_complition(const std::string& account, const std::string& password,
                                                 const std::optional<std::string>& tokenID, bool badge,
                                                 ResultCompletion completion);
    void connectHost_Port_ConnectDelegate(std::string host, std::int32_t port,
                                          std::weak_ptr<HalyardConnectDelegate> delegate);
    // Ends the session on the phone at once: the user's pending login is dropped, the identity that stamps
    // outgoing messages is forgotten, the connection closes and the transfers and sends under way fail; then
    // tells the server. Completion: always 0, once the server's call has ended (at once when nobody was
    // logged in), and its answer changes nothing else.
    void logout(ResultCompletion completion);
    // The session's events: CONNACK and disconnect codes, and incoming payloads (read before returning).
    void actionMessage_Object(const std::string& name, const TGActionObject& object);

    std::string loginUrl() const;
    std::string logoutUrl() const;
    std::string uploadUrl() const;
    std::string getTimeUrl() const;

    // Listeners, held weakly; one entry per listener.
    void addMessageListener(const std::shared_ptr<HalyardDelegate>& listener);
    void removeMessageListener(const std::shared_ptr<HalyardDelegate>& listener);

    // Text, voice and command messages are published at once, and their result reaches the listeners only;
    // pictures and files are uploaded first, and the callbacks tell how the upload went (success: the file is
    // on the server and the message handed to the session). While nobody is logged in a message fails at
    // once, unstored, as a failed upload does: it never goes out under whoever logs in next.
    void sendeMessage(const VYMessagePtr& message);
    void sendeMessage_progress(const VYMessagePtr& message, MessageProgress progress);
    void sendeMessage_progress_success_failure(const VYMessagePtr& message, MessageProgress progress,
                                               MessageCallback success, MessageCallback failure);
    // Sends again, as the same message under its id, an own message of the logged-in user that no copy of
    // was acknowledged, whatever its kind, so a recipient who has it already keeps one: a picture or file
    // whose upload is done is published without uploading it again, one whose upload never ended is uploaded
    // first; one already acknowledged goes out again and stays sent. One with a copy or an upload still out
    // waits for that. Its result reaches the listeners only.
    void resendeMessage(const VYMessagePtr& message);
    // The logged-in account's end is known (its session expired, or it is used on another phone) before it
    // logs out: from now until the next login nothing more is published for it, neither a message handed
    // now or sent again, nor one whose upload ends, nor the unacknowledged ones when the session comes
    // back; each fails as not gone out. Nor does a layer below: the copies the session and its MQTT client
    // still carry are taken back, so none goes out again with DUP after a reconnect, and an acknowledgement
    // that comes for one later changes no mark. What it left unacknowledged is not published after the next
    // login either: it waits to be sent again by hand.
    void stopSendingForEndingAccount();
    // A deletion ends everything of what it deleted. The conversation's messages (or the one message) that
    // still owe a send are forgotten first: their uploads stop, the session takes their copies back, and none
    // is published, sent again or filed again, whatever becomes of a copy already out; then their rows and
    // the files they keep leave the store. Their ids stay known, so a copy that comes again is dropped.
    // The completion runs on the main loop once the store has let them go.
    void deleteConversation_ChatType_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                 std::function<void()> completion);
    void deleteMessage_onCompleate(std::uint64_t messageId, std::function<void()> completion);
    // What the logged-in user's store holds of a message made on this phone.
    struct OwnSendMark {
        std::uint64_t messageId = 0;
        bool acknowledged = false;
    };
    // Waits for the send-file queue: every message made on this phone that the logged-in user's store holds
    // and that this run has not handled (no copy sent, no upload, no mark given, not deleted), acknowledged or
    // not, for the app to settle its own record of each. One the store keeps as still being sent was left so
    // by a run that ended, and nothing of it is on its way any more: it is marked failed now, in the store
    // too, and waits to be sent again by hand. Nothing without a store.
    std::vector<OwnSendMark> settleOwnSends();
    // The same for the conversation's messages whose ids lie from `firstMid` to `lastMid`, in the store open
    // now: the completion (on the main loop) hears whether that store let them go; false when none is open,
    // or another has opened since, whose messages are not touched.
    void deleteMessages_ChatType_From_To_onCompleate(const std::string& targetId, std::int32_t chatType,
                                                    std::uint64_t firstMid, std::uint64_t lastMid,
                                                    std::function<void(bool done)> completion);
    // Send-file queue: publishes the message; a message that makes no frame fails like a failed publish.
    void sendRealMessage(const VYMessagePtr& message);
    // Send-file queue: uploads the file of the parked message with that id.
    void uploadFile_progress_success_failure(std::uint64_t messageId, MessageProgress progress,
                                             MessageCallback success, MessageCallback failure);
    // Stops the message's upload (silently), else its publish while the session has not sent it yet (which
    // then fails through the send result).
    void cancelMessage(const VYMessagePtr& message);

    // Fetches a picture or file message's remote file into the upload folder.
    void downloadMessageFile_progress_success_failure(const VYMessagePtr& message, MessageProgress progress,
                                                      MessageCallback success, MessageCallback failure);
    void cancelDownload(const VYMessagePtr& message);
    // The picture stored under that name in the upload folder; null when there is none.
    static ui::ImagePtr imagedWithFileName(std::string_view fileName);

    // Voice notes, through the process's voice engine; main thread only. A message's voice plays under its id,
    // so starting the message that is playing stops it.
    using VoiceLevelBlock = OstraVoiceMsgEngine::RecordLevelBlock;
    using VoiceProgressBlock = OstraVoiceMsgEngine::ProgressBlock;
    using VoiceStatusBlock = OstraVoiceMsgEngine::StatusBlock;
    bool startRecording(VoiceLevelBlock levelBlock);
    // The finished recording's name relative to the voice folder; none when cancelled or nothing was recorded.
    std::optional<std::string> stopRecording_Duration(bool cancel, std::int32_t* duration = nullptr);
    bool startPlay_MessageID_progressBlock_StatusBlock(const std::string& fileName, std::uint64_t messageId,
                                                       VoiceProgressBlock progressBlock,
                                                       VoiceStatusBlock statusBlock);
    void stopPlay();
    static void stopAll();
    void setLoudSpeaker(bool on);
    void setAutoBlackScreen_AutoChangeSpeaker(bool blackScreen, bool changeSpeaker);
    void setForceDisableAutoLock(bool force);
    void setAutoLoudSpeakerMode(bool mode);

    // The user's session, from any thread.
    bool badge() const;
    std::int32_t userid() const;
    std::int32_t startTime() const;
    std::string httpServerAddress() const;
    std::string account() const;
    // The login hash last sent as "userpwd", never the password itself.
    std::string password() const;
    std::string token() const;
    std::string prefix() const;
    std::string userIdf() const;
    const std::shared_ptr<TGSession>& session() const { return session_; }

    // Send-file queue only: the sends waiting for their publish result, the parked pictures and files, and
    // the running transfers.
    std::size_t pendingPublishCount() const { return sendMessage_.size(); }
    std::size_t parkedCount() const { return delayedSendMessage_.size(); }
    std::size_t transferCount() const { return requestDict_.size(); }

    struct Token;  // only init() can make one
    VYImKit(const Token&, std::shared_ptr<TGSession> session);

  private:
    struct LoginReply;

    void install();
    // The login's HTTP call with the stored credentials, for the login running now; `relogin` marks the
    // kit's own repeat after a CONNACK 5.
    void startLogin(ResultCompletion completion, bool relogin);
    // A reply applies only while the login that asked is the latest: after a logout or a newer login it
    // completes with kLoginFailed and changes nothing.
    void applyLoginReply(const nlohmann::json* reply, bool relogin, std::uint64_t login,
                         const ResultCompletion& completion);
    bool isCurrentLogin(std::uint64_t login) const;
    std::uint64_t currentLogin() const;
    // `finish` for a call asked in login session `login` (the account calls: login, uploads, downloads):
    // once a logout or another login has started the next session, its reply and its failure alike are
    // dropped.
    MQHttpRquestManager::Finish forLogin(std::uint64_t login, MQHttpRquestManager::Finish finish) const;
    void scheduleRelogin();
    // Send-file queue: the teardown of the session that a logout ended.
    void endSession();
    std::weak_ptr<HalyardConnectDelegate> connectListener() const;
    // Calls the connection listener alive then, on the main loop.
    void notifyConnectListener(std::function<void(HalyardConnectDelegate&)> call) const;

    // A copy's result; `sender` is the user id the copy was sent under (0 when nobody was logged in).
    void sendResult(std::int32_t token, const VYMessagePtr& message, bool success, std::int32_t sender);
    bool hasCopyOut(std::uint64_t messageId) const;
    // Send-file queue: forgets every send owed for the messages `deleted` names, and `alsoDeleted` with them.
    void forgetSendsOf(const std::function<bool(const VYMessage&)>& deleted, std::optional<std::uint64_t> alsoDeleted);
    bool isSendingStopped() const;
    // Send-file queue: publishes again, with their ids, the user's texts no copy of which was acknowledged.
    void publishUnacknowledged();
    // The name of a user's store ("MQTTIM" and the user id).
    static std::string storeNameOf(std::int32_t userid);
    // A message that never left the phone: marked failed, its sender told, nothing stored.
    void failUnsent(const VYMessagePtr& message, const MessageCallback& failure);
    // Send-file queue: keeps a picture or file message and uploads its file; the upload's end publishes it.
    void uploadThenSend(const VYMessagePtr& message, const MessageProgress& progress, const MessageCallback& success,
                        const MessageCallback& failure);
    void uploadFinished(std::uint64_t messageId, const nlohmann::json* reply, const MessageCallback& success,
                        const MessageCallback& failure);
    void receiveMessage(std::span<const std::uint8_t> payload);
    std::string topicFor(const VYMessage& message) const;
    // Calls `call` on every listener alive now, on the main loop.
    void notifyListeners(void (HalyardDelegate::*call)(const VYMessagePtr&), const VYMessagePtr& message) const;
    std::vector<std::weak_ptr<HalyardDelegate>> listenersNow() const;

    const std::shared_ptr<TGSession> session_;

    mutable std::mutex userMutex_;  // guards the user's session fields below
    bool badge_ = false;
    std::int32_t userid_ = 0;
    std::int32_t startTime_ = 0;
    std::string httpServerAddress_;
    std::string account_;
    std::string password_;
    std::string token_;
    std::string prefix_;
    std::string userIdf_;
    std::weak_ptr<HalyardConnectDelegate> connectListener_;
    // The login session: each login and each logout starts the next; a reply of the kit's account calls
    // belongs to the one that asked.
    std::uint64_t loginGeneration_ = 0;
    bool reloginPending_ = false;
    double reloginDelay_ = kFirstReloginDelaySeconds;
    // Set when the account's end is known, until the next login or logout: see stopSendingForEndingAccount.
    bool sendingStopped_ = false;

    mutable std::mutex listenersMutex_;  // guards listeners_
    std::vector<std::weak_ptr<HalyardDelegate>> listeners_;

    // Send-file queue only.
    std::map<std::int32_t, VYMessagePtr> sendMessage_;
    std::map<std::uint64_t, MQHttpRequsetPtr> requestDict_;
    std::map<std::uint64_t, VYMessagePtr> delayedSendMessage_;
    SentMessageMarks marks_;
};

// The process's kit over the process's session, made on first use.
std::shared_ptr<VYImKit> VYImKitShared();

}  // namespace halyard
