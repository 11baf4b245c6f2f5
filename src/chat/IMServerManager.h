#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "chat/IMServerManagerDelegate.h"
#include "foundation/AccountLeftovers.h"
#include "foundation/AccountScope.h"
#include "halyard/HalyardConnectDelegate.h"
#include "halyard/HalyardDelegate.h"
#include "halyard/VYConversation.h"
#include "platform/net/Reachability.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Timer.h"
#include "screens/IMServerManagerInterface.h"

namespace halyard {
class VYImKit;
}

namespace lumesca {

class ADTChatMessage;
class ADTIMContacter;
enum class KitSendState;
enum class RowSendState;
class ADTIMGroup;

// The application's one gateway to chat, over the chat kit: logs the current user in to chat after the
// service login, follows the broker connection and the network, maps the kit's messages to the app's chat
// rows and stores them, sends the rows the chat screens build, reminds of messages received in the
// background, fetches history and fronts voice. It tells one delegate at a time (the screen that appeared
// last) what happens.
//
// Main thread only; the kit calls back on the main loop, and work the kit finishes elsewhere (history pages)
// is moved onto the main loop before it touches the store or a screen.
class IMServerManager final : public IMServerManagerInterface,
                              public halyard::HalyardConnectDelegate,
                              public halyard::HalyardDelegate,
                              public std::enable_shared_from_this<IMServerManager> {
  public:
    static constexpr const char* kAppCode = "1034";
    static constexpr int kConversationsOnConnect = 20;
    static constexpr int kHistoryPageSize = 30;
    static constexpr const char* kReminderName = "LocalMsgPushNew";
    static constexpr double kReminderDelaySeconds = 1.0;
    static constexpr int kConnackRefusedElsewhere = 4;
    static constexpr int kLostConnection = -1;
    // A chat login that failed, or a connection the broker refused, is tried again while the account that
    // asked for chat is logged in: first after kFirstLoginRetrySeconds, then after twice as long each time up
    // to the cap, until the broker accepts. A network change and the return to the foreground try at once.
    static constexpr double kFirstLoginRetrySeconds = 2.0;
    static constexpr double kMaxLoginRetrySeconds = 64.0;
    // Posted when the broker finds the account used on another phone; any other finder may post it too.
    static constexpr const char* kAccountUsedElsewhereNotification = "KEY_RELOGIN_ACCOUNT_USED";
    // Posted (no object) when isChatDisconnected() changes.
    static constexpr const char* kChatConnectionChangedNotification = "KEY_IM_CONNECTION_CHANGED";

    // The single instance over the process's chat kit, made on first use.
    static IMServerManager& sharedInstance();
    // Makes the single instance the frame's chat manager (IMServerManagerInterface); the application calls
    // it at start, before launch. Until then the frame has no chat manager.
    static void install();
    // Replaces the single instance with a fresh one over `kit` (tests); null forgets it, so the next use
    // makes one over the process's kit.
    static void resetSharedInstanceForTesting(std::shared_ptr<halyard::VYImKit> kit);
    // The chat account of a user: "1034_" and the user id.
    static std::string chatAccountOf(const std::string& userId);

    explicit IMServerManager(std::shared_ptr<halyard::VYImKit> kit);
    ~IMServerManager() override;
    IMServerManager(const IMServerManager&) = delete;
    IMServerManager& operator=(const IMServerManager&) = delete;

    // ---- Session ----
    bool isImLogined() const { return isLogined_; }
    bool isTryLogin() const { return isTryLogin_; }
    // Whether the account logged in now asked for chat and chat is not connected for it: logging in, waiting
    // to try again, or its link down until the broker accepts it again.
    bool isChatDisconnected() const;
    void setIsTryLogin(bool trying) { isTryLogin_ = trying; }
    void loginIM() override;
    void logoutFromIMServer() override;
    void reachabilityChanged(const net::NetworkState& state);
    void applicationWillEnterForeground();
    void didConnect(int code) override;
    void didDisConnect(int code) override;
    void willLoginAgain() override;
    void didLoginAgain(int result) override;

    // ---- Delegate and conversation ----
    void setIMDelegate(const std::shared_ptr<IMServerManagerDelegate>& delegate);
    void releaseIMDelegate(const IMServerManagerDelegate* delegate);
    std::shared_ptr<IMServerManagerDelegate> m_delegate() const { return delegate_.lock(); }
    void createCoversation_withChatType(const std::string& chatId, int chatType) override;
    // A deletion ends everything of what it deleted, in both stores, through ChatDeletions: the app's rows
    // go with the deletion kept, then what the kit still owes to send for the chat (or the message) is
    // forgotten, never published, sent again or filed again, and the kit's rows and files of it go. A
    // message is one of the current conversation. False when the app's rows could not be deleted: nothing
    // changed then.
    bool deleteCoversation_withChatType(const std::string& chatId, int chatType);
    bool deleteMessage(std::uint64_t messageId);
    const halyard::VYConversationPtr& conversation() const { return conversation_; }
    void setConversation(halyard::VYConversationPtr conversation) { conversation_ = std::move(conversation); }
    std::shared_ptr<ADTChatMessage> m_currentMsg() const { return currentMsg_; }
    void setM_currentMsg(const ADTChatMessage& message);

    // ---- Messages ----
    // The row of a kit message; nothing for a command.
    std::shared_ptr<ADTChatMessage> parseIMMessage(const halyard::VYMessage& message) const;
    void recevieMessage(const halyard::VYMessagePtr& message) override;
    void completionSendMessage(const halyard::VYMessagePtr& message) override;
    // Fills the row's ids, time and media fields for the current conversation, stores it as being sent and
    // only then hands its message to the kit: the caller stores nothing. False, with nothing stored or sent,
    // when not logged in, for a voice recording under a second, for a kind that is not sent, or when the row
    // cannot be stored.
    bool sendMessage(ADTChatMessage& message) override;
    // The same for a row the caller keeps: the kit's send result marks it sent (1) or failed (-1), and a
    // picture whose upload fails is marked failed then; an upload done leaves it being sent (0).
    bool sendMessage(const std::shared_ptr<ADTChatMessage>& message);
    // Sends an own message again as the message it was, under its id, whatever its kind (text, voice,
    // picture, file): its result lands on its row, a recipient who already had it keeps one copy, and a
    // picture or file whose upload was done is not uploaded again. False when not logged in, for another
    // person's row or a kind that is not sent, or when the message can no longer be made.
    bool resendMessage(const ADTChatMessage& row);
    // Fetches the messages of the current conversation newer than `newestShownId` (0: one newest page) that
    // the app has not stored; they reach the delegate's OnGetHistoryMessages if the delegate then shows that
    // conversation, and to nobody otherwise (that chat's screen asks again on its next load).
    void getHistoryMsg_PageSize(std::uint64_t newestShownId, int pageSize);
    void pushNewMsg(const ADTChatMessage& message);
    // Told on the main loop as soon as the kit has taken a message this phone sends, before anything else of
    // the send: kill tests stop the process there. Nobody by default.
    void setSendHandedToKitObserver(std::function<void(const ADTChatMessage&)> observer) {
        sendHandedToKit_ = std::move(observer);
    }

    // ---- Voice ----
    void StartRecord();
    // Ends a running recording without sending it.
    void cancelRecord();
    void PlayAudio_withMsgId_StatusBlock(const std::string& path, std::int64_t msgId,
                                         PlayAudioStatusBlock statusBlock) override;
    void stopAllRecordAndPlay();

    // ---- Older handlers of the socket-era chat server, which nothing starts any more ----
    int m_currentActionType() const { return currentActionType_; }
    void startConnectIMServer();
    // Hands the chat HTTP server's address to the kit again.
    void startCreateConnter();
    void shutdownConnectWithTCP();
    void startSendHB();
    void startProcessReceiveMsg();
    void dispatchTask();
    // A reply of the old server, as JSON text: notes what kind of reply it was.
    void processReturnedData(const std::string& data);
    void insertDataToDBAndRefreshTableView(const nlohmann::json& pushed);
    void downloadAudioFileSucceed_withReturnDic(const std::string& localPath, const nlohmann::json& returned);
    void downloadPictureFileSucceed(const std::string& localPath);
    void downloadAudioFileFailed();
    void downloadPictureFileFailed();
    // Stores the current row and announces it, as its group's receive setting allows.
    void refreshUIAndDB();
    // The new-message alert the user's sound and vibration switches ask for.
    void playSoundOrShakeInThread();

    const std::shared_ptr<halyard::VYImKit>& kit() const { return kit_; }

  private:
    bool sendRow(ADTChatMessage& message, const std::weak_ptr<ADTChatMessage>& kept);
    // The account's conversation and the kit's store of it close with the account.
    void closeChatStore();
    // The kit's message of a row the screen built, for the conversation open now; fills the row's media
    // fields. Nothing for a voice recording under a second or a kind that is not sent.
    halyard::VYMessagePtr ownMessageOfRow(ADTChatMessage& message) const;
    void handToKit(const halyard::VYMessagePtr& made, const std::weak_ptr<ADTChatMessage>& kept);
    static bool isSameKind(const halyard::VYMessage& message, int contentType);
    halyard::VYMessagePtr remadeOwnMessage(const ADTChatMessage& row) const;
    // Whether the account logged in now asked for chat and has not left it: only then may the network's
    // return or a lost connection log in again.
    bool isChatWanted() const;
    // Whether chat should log in now, at a network change or the return to the foreground: it is wanted, and
    // neither logged in nor logging in.
    bool needsLogin() const;
    // A chat login ended, the manager's own or the kit's repeat: a failed one is tried again with the
    // back-off.
    void loginEnded(std::int32_t result);
    void scheduleLoginRetry();
    void cancelLoginRetry();
    void setBrokerConnected(bool connected);
    // Posts kChatConnectionChangedNotification when isChatDisconnected() differs from what was last told.
    void tellConnectionChange();
    // At each chat login of the account, once its kit store is open: what earlier runs left of its sends is
    // settled from the two stores (IMServerManagerSettling.h), however many launches ended early.
    void settleSends();
    void settleSend(std::uint64_t id, KitSendState kit, RowSendState row);
    // While the account's kit store is open: the kit's side of each deletion the account keeps.
    void finishChatDeletions();
    // Once the account's kit store is open: gives each message the kit acknowledged and filed but never
    // handed over (the process ended in between) its row.
    void takeUntakenMessages();
    // What still waits to go out (for the link, or its upload) when its account leaves is that account's:
    // the kit's end of the session fails it, but its result may only come once the next account is on the
    // phone. It is marked now in the leaving account's chat as not sent, so it shows failed and can be sent
    // again when the account is back.
    void failPendingSends();
    void start();
    void handHttpServerAddressToKit();
    bool isOwnSender(const std::optional<std::string>& fromid) const;
    // A class group hands the sender's own message back: that copy carries the id this phone gave it, which
    // names the row the phone keeps of it. Known by that id alone: another phone of the same account gives
    // ids of its own, so its messages are kept whatever their kind, chat and second.
    bool isEchoOfOwnSend(const halyard::VYMessage& message) const;
    void remindInBackground(const ADTChatMessage& message, const std::shared_ptr<ADTIMContacter>& contact,
                            const std::shared_ptr<ADTIMGroup>& group) const;
    void loadHistoryPage(const halyard::VYConversationPtr& conversation, std::uint64_t newestShownId,
                         std::uint64_t belowId, std::vector<halyard::VYMessagePtr> collected);
    void deliverHistory(const halyard::VYConversation& conversation,
                        const std::vector<halyard::VYMessagePtr>& messages) const;
    void fillSentRow(ADTChatMessage& row, const halyard::VYMessage& sent, bool senderIsOpposite) const;

    std::shared_ptr<halyard::VYImKit> kit_;
    bool isReachable_ = false;
    bool isLogined_ = false;
    bool isTryLogin_ = false;
    bool isBrokerConnected_ = false;
    bool toldDisconnected_ = false;
    std::shared_ptr<os::Timer> loginRetry_;
    double loginRetryDelay_ = kFirstLoginRetrySeconds;
    // The account whose chat this is, from its chat login until it leaves chat.
    std::optional<AccountScope> chatAccount_;
    // Its end logs the account out of chat, which forgets the identity that stamps its messages.
    AccountLeftovers::Registration chatLogin_;
    // Its end closes the account's chat store: until the next account's chat login opens hers, the chat
    // screens read and file nothing, rather than the last account's conversations as if they were hers.
    AccountLeftovers::Registration chatStore_;
    halyard::VYConversationPtr conversation_;
    std::weak_ptr<IMServerManagerDelegate> delegate_;
    const IMServerManagerDelegate* delegateIdentity_ = nullptr;  // compared only, never used
    std::shared_ptr<ADTChatMessage> currentMsg_;
    // Own messages handed to the kit whose result has not come, by kit message id, with the row a screen
    // keeps of each.
    std::map<std::uint64_t, std::weak_ptr<ADTChatMessage>> pendingSends_;
    // Own messages whose result had not come when their account left, by kit message id, with that
    // account's user id: marked failed then, and a result that comes later (an acknowledgement the kit had
    // already taken) still lands on that account's row.
    std::map<std::uint64_t, std::string> sendsOfEndedAccounts_;
    std::function<void(const ADTChatMessage&)> sendHandedToKit_;
    int currentActionType_ = 0;
    net::Reachability::ObserverToken reachabilityObserver_;
    os::ObserverToken foregroundObserver_;
    std::vector<os::ObserverToken> accountEndingObservers_;
};

}  // namespace lumesca
