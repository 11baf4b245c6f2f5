/*
 * Runs a chat client that takes its orders as text lines and reports what happens as tab-separated
 * lines. start() prepares settings, login data, contacts and a microphone fed from a file, then
 * asks for the login; poll() has to be called again and again, as it notices when the login is
 * complete and when a sent message has settled. take() queues commands, and runNextCommand()
 * carries them out one at a time while ready_ is set and busy_ is not. A send stays in pending_
 * until its database row leaves the Sending state, which then closes the chat screen and frees the
 * queue.
 */
#include "ChatPeer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "chat/ChatBaseTableViewCell.h"
#include "chat/ChatListViewController.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/ChatThumbnail.h"
#include "chat/IMServerManager.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/Config.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/OstraUtil.h"
#include "halyard/TGSession.h"
#include "halyard/VYImKit.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/WavFileSource.h"
#include "platform/img/Bitmap.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "support/WavWriter.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

constexpr int kChatPeerSpeechRate = 16000;
// As long as a peer lives at most (ChatPeerMain).
constexpr int kChatPeerFrozenSeconds = 900;
// Longer than any recording a command asks for, so the microphone never runs dry.
constexpr std::size_t kChatPeerSpeechSamples = kChatPeerSpeechRate * 30;

std::vector<std::string> chatPeerWords(const std::string& command, std::size_t count) {
    // The last word takes the rest of the line, so a text keeps its spaces.
    std::vector<std::string> words;
    std::size_t start = 0;
    // Stops one word short of count. With count 3, "send-text 42 hi there" gives "send-text", "42"
    // and, from the code below, "hi there". Two spaces in a row give an empty word.
    while (start < command.size() && words.size() + 1 < count) {
        const std::size_t end = command.find(' ', start);
        if (end == std::string::npos) {
            break;
        }
        words.push_back(command.substr(start, end - start));
        start = end + 1;
    }
    // A command that ends in a space gets no empty last word: "list " gives just "list".
    if (start < command.size()) {
        words.push_back(command.substr(start));
    }
    return words;
}

// Accepts whole positive numbers. "12x" fails because stoi used 2 of its 3 characters, "0" fails
// the range check, and text without a number or one too large for int makes stoi throw.
std::optional<int> chatPeerNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() && value > 0 ? std::optional(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A picture with something in it, so its thumbnail and upload are not blank.
std::shared_ptr<const img::Bitmap> chatPeerPicture(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t pixel = 0; pixel < rgba.size() / 4; ++pixel) {
        const auto x = pixel % static_cast<std::size_t>(width);
        const auto y = pixel / static_cast<std::size_t>(width);
        // Red grows from left to right and green from top to bottom. At width 200, column 100 gets
        // 100 * 255 / 200 = 127. The product is taken before the division, which would otherwise
        // round down to 0.
        rgba[pixel * 4] = static_cast<std::uint8_t>(x * 255 / static_cast<std::size_t>(width));
        rgba[pixel * 4 + 1] = static_cast<std::uint8_t>(y * 255 / static_cast<std::size_t>(height));
        rgba[pixel * 4 + 2] = 128;
        rgba[pixel * 4 + 3] = 255;
    }
    return std::make_shared<const img::Bitmap>(width, height, std::move(rgba));
}

}  // namespace

ChatPeer::ChatPeer(ChatPeerSettings settings, Report report)
    : settings_(std::move(settings)), report_(std::move(report)) {}

ChatPeer::~ChatPeer() { closeChat(); }

void ChatPeer::start() {
    // The server addresses have to be in place before loginIM() below.
    Config::shared().merge(
        nlohmann::json{{"servers", {{"chatHttp", settings_.chatHttp}, {"chatBroker", settings_.chatBroker}}}});
    LoginUserUtil::writeDictionaryToPlist({{"userId", settings_.userId},
                                           {"token", "tok-" + settings_.userId},
                                           {"userType", "2"},
                                           {"userName", settings_.userName}});
    // The class id must be numeric text, as std::stoi throws otherwise. The members are stored
    // under the app code plus class id, the same id isGroup() compares with.
    sqliteADO::saveGroupToDB(
        {{"classid", std::stoi(settings_.classId)}, {"id", settings_.classId}, {"name", settings_.className}});
    // The user is a member of the class too: the message tab lists a class only for its own members.
    sqliteADO::saveContactToDB_withGroupID(
        nlohmann::json::array({{{"userid", settings_.contactId}, {"name", settings_.contactName}, {"type", "1"}},
                               {{"userid", settings_.userId}, {"name", settings_.userName}, {"type", "1"}}}),
        IMServerManager::kAppCode + settings_.classId);

    const auto speech = os::Sandbox::tmp() / "speech.wav";
    writeWavFile(speech, av::PcmFormat{kChatPeerSpeechRate, 1},
                 av::speechLikeSignal(kChatPeerSpeechSamples, kChatPeerSpeechRate));
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(speech));
    av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);

    // Observed before the login, so that messages arriving as soon as the connection stands are
    // reported too.
    arrivals_ = os::NotificationCenter::defaultCenter().observe("KEY_REFRESH_CHAT_NUM",
                                                                [this](const os::Notification&) { reportArrivals(); });
    IMServerManager::install();
    IMServerManager::sharedInstance().loginIM();
    // Says that the login has been asked for, not that it was answered; poll() reports "ready" for
    // that.
    report_("started");
}

// Commands may come before the login is complete; they wait in the queue until ready_ is set. An
// early "quit" skips the queue, since it would wait there for a login that may not come.
void ChatPeer::take(std::string command) {
    if (!ready_ && command == "quit") {
        // A phone closed before its chat login was answered.
        run({command}, command);
        return;
    }
    commands_.push_back(std::move(command));
    runNextCommand();
}

void ChatPeer::poll() {
    auto& manager = IMServerManager::sharedInstance();
    if (!readyAsked_ && manager.isImLogined() && !manager.kit()->session()->isWaitingForFirstData()) {
        // Set at once, while ready_ turns true later on the main loop. Without it, each poll in
        // between would queue another "ready".
        readyAsked_ = true;
        // The connection's answer reaches the manager through the network queue, then the main loop:
        // once both have passed it, the manager has heard that it is connected.
        manager.kit()->session()->networkDispatchQueue().sync([] {});
        os::dispatch_main([this] {
            ready_ = true;
            report_("ready");
            runNextCommand();
        });
    }
    if (pending_) {
        reportSettledSend();
    }
}

// The loop goes on after a command that was refused or finished within run(). One that still waits
// for its result leaves busy_ set, which ends the loop until finishCommand() starts it again.
void ChatPeer::runNextCommand() {
    while (ready_ && !busy_ && !commands_.empty()) {
        const std::string command = commands_.front();
        commands_.pop_front();
        busy_ = true;
        const auto head = chatPeerWords(command, 2);
        const bool isText = !head.empty() && (head[0] == "send-text" || head[0] == "send-text-and-freeze");
        // The verb decides how the line is split. Texts get 3 words so the message keeps its
        // spaces; the rest get 4, so a surplus word shows up and is refused: "show 42 x" has three
        // words where two are asked for, and "send-picture 42 40 30 9" ends in "30 9", which is no
        // number.
        const std::size_t arguments = head.empty() ? 0 : (isText ? 3 : 4);
        if (!run(chatPeerWords(command, arguments), command)) {
            report_("refused\t" + command);
            busy_ = false;
        }
    }
}

// Returns false for a command that is unknown, has the wrong number of words or cannot be carried
// out, and the caller then reports the refusal. A branch that returns true has either called
// finishCommand(), left the command to finish later or, for "quit", ended the work.
bool ChatPeer::run(const std::vector<std::string>& words, const std::string& command) {
    if (words.empty()) {
        return false;
    }
    const std::string& verb = words[0];
    if (verb == "quit" && words.size() == 1) {
        closeChat();
        IMServerManager::sharedInstance().logoutFromIMServer();
        // A "quit" from the queue leaves busy_ set, so commands queued behind it are not run.
        finished_ = true;
        return true;
    }
    if (verb == "freeze" && words.size() == 1) {
        // No return is needed, because freeze() ends the process.
        freeze();
    }
    if (verb == "freeze-at-kit" && words.size() == 1) {
        // This command only sets the trap and finishes at once; the process freezes inside a later
        // send, when the manager calls the observer.
        IMServerManager::sharedInstance().setSendHandedToKitObserver(
            [this](const ADTChatMessage&) { freeze(); });
        finishCommand();
        return true;
    }
    if (verb == "hold-kit" && words.size() == 1) {
        // The block sleeps as long as a peer lives at most, so it does not give its place on the
        // send-file queue back within that time.
        halyard::VYImKit::dispatchOnSendFileQueue(
            [] { std::this_thread::sleep_for(std::chrono::seconds(kChatPeerFrozenSeconds)); });
        finishCommand();
        return true;
    }
    if (verb == "list" && words.size() == 1) {
        list();
        finishCommand();
        return true;
    }
    // The verbs below all need a chat id as their second word.
    if (words.size() < 2) {
        return false;
    }
    const std::string& chatId = words[1];
    if (verb == "delete" && words.size() == 2) {
        if (!deleteOnTheMessageTab(chatId)) {
            return false;
        }
        report_("deleted\t" + chatId);
        finishCommand();
        return true;
    }
    if (verb == "show" && words.size() == 2) {
        if (!show(chatId)) {
            return false;
        }
        finishCommand();
        return true;
    }
    if (verb == "send-text-and-freeze" && words.size() == 3) {
        const auto screen = openChat(chatId);
        if (!screen) {
            return false;
        }
        const auto& bar = screen->m_mainView()->m_input();
        if (!driver_.type(bar->m_comment(), words[2]) || !driver_.tap(bar->send_btn())) {
            return false;
        }
        // Follows straight on the tap, with no wait for the row to settle, so the send is left
        // wherever the tap has brought it.
        freeze();
    }
    if (verb == "resend" && words.size() == 2) {
        return resendNewestFailed(chatId);
    }
    if (verb == "open" && words.size() == 2) {
        const auto screen = openChat(chatId);
        if (!screen) {
            return false;
        }
        const auto rows = sqliteADO::queryAllMessagesWithChatId(chatId).value_or(ChatMessages{});
        // The unread count is asked for through a message of the chat, here its last one. A chat
        // without rows has none to ask with and counts as 0.
        const std::int64_t unread = rows.empty() ? 0 : sqliteADO::numOfUnreadedMessageWithMsg(rows.back().get());
        report_(fmt::format("opened\t{}\t{}\t{}", chatId, screen->m_mainView()->m_arrMsg().size(), unread));
        closeChat();
        finishCommand();
        return true;
    }
    if (verb == "send-text" && words.size() == 3) {
        const auto screen = openChat(chatId);
        if (!screen) {
            return false;
        }
        // Counted before the tap and kept as a number, because the list itself grows with the
        // send.
        const std::size_t shown = screen->m_mainView()->m_arrMsg().size();
        const auto& bar = screen->m_mainView()->m_input();
        return driver_.type(bar->m_comment(), words[2]) && driver_.tap(bar->send_btn()) &&
               awaitNewOwnRow(chatId, shown);
    }
    if (verb == "send-picture" && words.size() == 4) {
        const auto width = chatPeerNumber(words[2]);
        const auto height = chatPeerNumber(words[3]);
        // The sizes are checked first, so a bad number is refused without opening a chat.
        const auto screen = width && height ? openChat(chatId) : nullptr;
        if (!screen) {
            return false;
        }
        // The copy of the screen's current message carries the chat's own ids; the fields set
        // below turn it into an outgoing picture.
        ADTChatMessage row = *screen->m_currentMsg();
        row.m_isFromSelf = 1;
        row.m_contentType = ChatContentType::Picture;
        row.m_messageStatus = ChatMessageStatus::Sending;
        row.m_image = chatPeerPicture(*width, *height);
        const std::size_t shown = screen->m_mainView()->m_arrMsg().size();
        screen->sendPicture(row);
        return awaitNewOwnRow(chatId, shown);
    }
    if (verb == "send-voice" && words.size() == 3) {
        const auto seconds = chatPeerNumber(words[2]);
        const auto screen = seconds ? openChat(chatId) : nullptr;
        if (!screen) {
            return false;
        }
        const std::size_t shown = screen->m_mainView()->m_arrMsg().size();
        screen->m_mainView()->startRecord();
        // The microphone follows the process clock: the recording holds this much sound when it ends.
        os::dispatch_after(*seconds, [this, chatId, command, shown] {
            if (!screen_) {
                return;
            }
            screen_->m_mainView()->endRecordAndSend(nullptr);
            // run() has long returned true by now, so a failure must be reported and the command
            // finished here instead of in runNextCommand().
            if (!awaitNewOwnRow(chatId, shown)) {
                report_("refused\t" + command);
                closeChat();
                finishCommand();
            }
        });
        // Accepted while the recording still runs. busy_ stays set, so the next command waits for
        // the block above and then for the voice message to settle.
        return true;
    }
    return false;
}

// Reports one line per row on the screen, then "shown-end", which tells the reader that the list
// is complete even when the chat is empty.
bool ChatPeer::show(const std::string& chatId) {
    const auto screen = openChat(chatId);
    if (!screen) {
        return false;
    }
    for (const auto& row : screen->m_mainView()->m_arrMsg()) {
        report_(fmt::format("shown\t{}\t{}\t{}\t{}", chatId, row->m_contentType, row->m_messageStatus,
                            describe(*row)));
    }
    report_("shown-end\t" + chatId);
    closeChat();
    return true;
}

void ChatPeer::list() {
    closeChat();
    auto tab = std::dynamic_pointer_cast<ChatListViewController>(
        ui::ClassRegistry::shared().createController("ChatListViewController"));
    if (tab) {
        dynamic_cast<ChatScreenEntry&>(*tab).initWithBack(true);
        // The driver holds one root at a time, which is why the chat was closed above and the root
        // is cleared again below.
        driver_.setRoot(ui::make<ui::NavigationController>(tab));
        driver_.runPending();
        for (const auto& row : tab->arrList) {
            report_(fmt::format("listed\t{}\t{}\t{}", row.strId, row.strDesc, row.nNum));
        }
        driver_.setRoot(nullptr);
    }
    report_("listed-end");
}

// Goes the way a user does: swipe the row, press "删除", confirm in the alert. Returns false if the
// chat is not listed or one of these steps fails. True means that the confirming tap went through;
// the database is not asked.
bool ChatPeer::deleteOnTheMessageTab(const std::string& chatId) {
    closeChat();
    auto tab = std::dynamic_pointer_cast<ChatListViewController>(
        ui::ClassRegistry::shared().createController("ChatListViewController"));
    if (!tab) {
        return false;
    }
    dynamic_cast<ChatScreenEntry&>(*tab).initWithBack(true);
    driver_.setRoot(ui::make<ui::NavigationController>(tab));
    driver_.runPending();
    bool deleted = false;
    for (std::size_t section = 0; section < tab->arrList.size() && !deleted; ++section) {
        // Each chat has a section of its own on this tab, so its place in arrList is the section
        // and its row is 0.
        const ui::IndexPath row{static_cast<int>(section), 0};
        if (tab->arrList[section].strId != chatId) {
            continue;
        }
        const auto actions = tab->tableView()->swipeRow(row);
        // The alert is looked for once the swipe has offered the action and pressing it has
        // worked; otherwise it stays null and nothing is tapped.
        const auto alert = std::find(actions.begin(), actions.end(), "删除") != actions.end() &&
                                   tab->tableView()->pressRowAction(row, "删除")
                               ? driver_.find<CommonAlertView>()
                               : nullptr;
        deleted = alert && driver_.tap(alert->viewWithTag(CommonAlertView::kActionButtonTag));
    }
    driver_.setRoot(nullptr);
    return deleted;
}

// Reports first, since the calling thread does nothing more after that but sleep.
void ChatPeer::freeze() {
    report_("frozen");
    // Until the test kills it; a broken test's peer still ends, later.
    std::this_thread::sleep_for(std::chrono::seconds(kChatPeerFrozenSeconds));
    // Ends the process without running destructors or exit handlers, so no orderly logout follows
    // a freeze.
    std::_Exit(1);
}

bool ChatPeer::isGroup(const std::string& chatId) const {
    return chatId == IMServerManager::kAppCode + settings_.classId;
}

// Replaces the open chat, if there is one, by the given chat. A class that is not in the database
// gives null, with the earlier chat already closed; a one-to-one id is not looked up, so any id
// opens a screen.
std::shared_ptr<ChatMainViewController> ChatPeer::openChat(const std::string& chatId) {
    closeChat();
    auto& manager = IMServerManager::sharedInstance();
    auto screen = ui::make<ChatMainViewController>();
    if (isGroup(chatId)) {
        const auto group = sqliteADO::queryGroupWith(chatId);
        if (!group) {
            return nullptr;
        }
        // The manager's conversation is created before the screen is set up, in both branches.
        manager.createCoversation_withChatType(chatId, 1);
        screen->initWithGroup(group);
    } else {
        manager.createCoversation_withChatType(chatId, 0);
        auto row = std::make_shared<ADTChatMessage>();
        row->m_chatId = chatId;
        row->m_oppositeChaterId = chatId;
        screen->initWithMsg(row);
    }
    driver_.setRoot(ui::make<ui::NavigationController>(screen));
    // Gives the work queued by opening its turn, so that callers count the rows of a screen that
    // has had time to load.
    driver_.runPending();
    screen_ = screen;
    return screen;
}

// Does nothing when no chat is open, so commands and the destructor can call it without asking
// first.
void ChatPeer::closeChat() {
    if (screen_) {
        driver_.setRoot(nullptr);
        screen_.reset();
    }
}

// Checks that a send has added a row and starts to watch it; it does not block. With 5 rows
// before, the list must now hold more than 5 and end in one of the user's own. Otherwise it
// returns false and nothing is pending.
bool ChatPeer::awaitNewOwnRow(const std::string& chatId, std::size_t shownBefore) {
    if (!screen_) {
        return false;
    }
    const auto& shown = screen_->m_mainView()->m_arrMsg();
    if (shown.size() <= shownBefore || shown.back()->m_isFromSelf != 1) {
        return false;
    }
    pending_ = PendingSend{chatId, shown.back()->m_idInDB};
    // A send may have settled already. This call then closes the screen, so neither screen_ nor
    // `shown` may be used after it.
    reportSettledSend();
    return true;
}

bool ChatPeer::resendNewestFailed(const std::string& chatId) {
    const auto screen = openChat(chatId);
    if (!screen) {
        return false;
    }
    std::string key;
    for (const auto& row : screen->m_mainView()->m_arrMsg()) {
        if (row->m_isFromSelf == 1 && row->m_messageStatus == ChatMessageStatus::SendFailed) {
            // Overwritten by each later match, so the last failed row in the list wins.
            key = row->m_idInDB;
        }
    }
    // Only a cell on screen can be tapped. If the failed row is scrolled out of view, or none has
    // failed, the command is refused.
    for (const auto& cell : screen->m_mainView()->m_table()->visibleCells()) {
        const auto bubble = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell);
        if (!key.empty() && bubble && bubble->m_currentMsg().m_idInDB == key) {
            if (!driver_.tap(bubble->m_sendFailedIcon())) {
                return false;
            }
            // The row is watched under the database id it already had.
            pending_ = PendingSend{chatId, key};
            reportSettledSend();
            return true;
        }
    }
    return false;
}

// Needs pending_ to be set. It reads the stored row rather than the screen's, and if the row is
// missing or still Sending, pending_ stays for the next poll.
void ChatPeer::reportSettledSend() {
    const auto rows = sqliteADO::queryAllMessagesWithChatId(pending_->chatId).value_or(ChatMessages{});
    for (const auto& row : rows) {
        if (row->m_idInDB != pending_->rowId) {
            continue;
        }
        if (row->m_messageStatus == ChatMessageStatus::Sending) {
            return;
        }
        // A failed send is reported as "sent" too; the status in the line tells the two apart. The
        // report comes before the reset because it still reads pending_.
        report_(fmt::format("sent\t{}\t{}\t{}\t{}", pending_->chatId, row->m_contentType, row->m_messageStatus,
                            describe(*row)));
        pending_.reset();
        closeChat();
        finishCommand();
        return;
    }
}

void ChatPeer::finishCommand() {
    // The loop in runNextCommand() may take the next command before the block below runs; the
    // block then finds busy_ set or the queue empty and does nothing.
    busy_ = false;
    // Later: a command finishing inside a screen's callback must not open the next screen there.
    os::dispatch_main([this] { runNextCommand(); });
}

// The notification does not say which message came, so both chats are read in full and
// reportedRows_ sorts out what is new.
void ChatPeer::reportArrivals() {
    const std::string userAccount = IMServerManager::chatAccountOf(settings_.userId);
    for (const std::string& chatId : {IMServerManager::chatAccountOf(settings_.contactId),
                                      IMServerManager::kAppCode + settings_.classId}) {
        auto& reported = reportedRows_[chatId];
        std::shared_ptr<ADTChatMessage> newest;
        for (const auto& row : sqliteADO::queryAllMessagesWithChatId(chatId).value_or(ChatMessages{})) {
            // insert() yields false for an id that is already in the set, so a row is reported
            // once however often the notification comes. The user's own rows are skipped before
            // they reach the set.
            if (row->m_isFromSelf == 1 || !reported.insert(row->m_idInDB).second) {
                continue;
            }
            report_(fmt::format("received\t{}\t{}\t{}\t{}\t{}", chatId, row->m_contentType, row->m_messageStatus,
                                row->m_oppositeChaterId, describe(*row)));
            newest = row;
        }
        // One unread line per chat follows its new rows, and a chat without new rows gets none.
        if (newest) {
            report_(fmt::format("unread\t{}\t{}", chatId, sqliteADO::numOfUnreadedMessageWithMsg(newest.get())));
        }
    }
}

// Gives the last part of a report line: path and thumbnail size for a picture, full file path and
// duration for a voice message, the message body for the rest.
std::string ChatPeer::describe(const ADTChatMessage& row) const {
    if (row.m_contentType == ChatContentType::Picture) {
        const auto thumbnail = chatThumbnailImage(row.m_strMessageBody);
        // Without a thumbnail the size is a default one, so the line keeps its form.
        const auto size = thumbnail ? thumbnail->size() : ui::Size{};
        return fmt::format("{}\t{}x{}", row.m_strMediaPath, size.width, size.height);
    }
    if (row.m_contentType == ChatContentType::Audio) {
        return fmt::format("{}\t{}", halyard::OstraUtil::voicePathFromFileName(row.m_strMediaPath).string(),
                           row.m_duration);
    }
    return row.m_strMessageBody;
}

}  // namespace lumesca::test
