#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/os/NotificationCenter.h"
#include "support/UiDriver.h"

namespace lumesca {
class ADTChatMessage;
class ChatMainViewController;
}  // namespace lumesca

namespace lumesca::test {

// Who the peer is and where its chat servers are.
struct ChatPeerSettings {
    std::filesystem::path home;
    std::string userId;
    std::string userName;
    std::string chatHttp;    // host:port
    std::string chatBroker;  // host:port
    std::string contactId;   // the user the peer chats with one to one
    std::string contactName;
    std::string classId;  // the class whose group the peer is in
    std::string className;
};

// A second user of the app, in a process of its own: logs in to chat with the app's own chat manager and
// drives its own chat screens as commands come in, one command at a time, and tells what happens as
// tab-separated lines:
//
//   started                                          the chat login asked, at the launch
//   ready                                            logged in to chat, the broker's CONNACK 0 in
//   received  <chat> <kind> <status> <sender> <what>  a message stored from the broker
//   unread    <chat> <count>                          after each arrival
//   sent      <chat> <kind> <status> <what>           an own message once its state is settled (1 or -1)
//   opened    <chat> <rows shown> <unread>            the chat screen opened, then closed
//   shown     <chat> <kind> <status> <what>           a row the chat screen shows, top to bottom, then
//   shown-end <chat>
//   listed    <id> <preview> <unread>                 a row of the message tab (消息), top to bottom, then
//   listed-end
//   frozen                                            the main loop stops for good (see freeze)
//   refused   <command>                               a command it cannot carry out
//
// <what> is the text of a text message; for a picture the media path and the thumbnail's size
// ("<w>x<h>"); for voice the file's full path and the duration in seconds. Commands (chat: the other
// user's chat account or the class group's id):
//
//   send-text <chat> <text>   send-picture <chat> <width> <height>   send-voice <chat> <seconds>
//   open <chat>               show <chat>               list                 quit
//   freeze                    send-text-and-freeze <chat> <text>
//   freeze-at-kit             resend <chat>
//   hold-kit                  delete <chat>
//
// Commands wait for ready, but quit: a phone may be closed before its chat login is answered.
//
// freeze stops the main loop until the program is killed, as a phone the system ends between two turns of
// its main loop: the chat kit's own threads go on (the broker's messages are acknowledged and filed in the
// kit's store, the broker's acknowledgements of what was sent reach it), and nothing of the app's that runs
// on the main loop happens any more. send-text-and-freeze hands a text to the kit and freezes at once.
// freeze-at-kit makes the next send freeze inside the screen's send, just after the chat kit took the
// message. resend taps the failed mark (重发) of the chat's newest own row shown failed and tells its state
// once settled ("sent").
// hold-kit stops the chat kit's send-file queue for good, as a phone the system ends before the kit's turn
// comes: what the app hands the kit from then on (a deletion's side of the kit) waits there. delete
// deletes the chat on the message tab as a person does (its row's 删除, then 确认) and says "deleted".
class ChatPeer {
  public:
    using Report = std::function<void(const std::string& line)>;

    ChatPeer(ChatPeerSettings settings, Report report);
    ChatPeer(const ChatPeer&) = delete;
    ChatPeer& operator=(const ChatPeer&) = delete;
    ~ChatPeer();

    // Prepares the sandbox's user, class and contact, and logs in to chat.
    void start();
    void take(std::string command);
    // Looks at what changed since the last call; the main loop calls it after every turn.
    void poll();
    bool finished() const { return finished_; }

  private:
    struct PendingSend {
        std::string chatId;
        std::string rowId;
    };

    void runNextCommand();
    // False when the command is unknown or malformed.
    bool run(const std::vector<std::string>& words, const std::string& command);
    std::shared_ptr<ChatMainViewController> openChat(const std::string& chatId);
    // Reports what the chat screen shows of the chat, or what the message tab lists.
    bool show(const std::string& chatId);
    void list();
    // Deletes the chat on the message tab; false when the tab does not list it or offers no 删除.
    bool deleteOnTheMessageTab(const std::string& chatId);
    [[noreturn]] void freeze();
    void closeChat();
    bool isGroup(const std::string& chatId) const;
    // Waits for the state of the own row the open screen added after its first `shownBefore` rows; false
    // when the send added none.
    bool awaitNewOwnRow(const std::string& chatId, std::size_t shownBefore);
    // Taps the failed mark of the newest own row shown failed; false when there is none.
    bool resendNewestFailed(const std::string& chatId);
    void reportArrivals();
    void reportSettledSend();
    void finishCommand();
    std::string describe(const ADTChatMessage& row) const;

    ChatPeerSettings settings_;
    Report report_;
    UiDriver driver_;
    std::shared_ptr<ChatMainViewController> screen_;
    std::deque<std::string> commands_;
    bool busy_ = false;
    bool ready_ = false;
    bool readyAsked_ = false;
    bool finished_ = false;
    std::optional<PendingSend> pending_;
    std::map<std::string, std::set<std::string>> reportedRows_;
    os::ObserverToken arrivals_;
};

}  // namespace lumesca::test
