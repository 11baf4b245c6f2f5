/*
 * Drives the teacher's chat screen and reads the outcome in three places: the stored rows, the
 * copies the broker took and the text the parent's program printed. A row's m_idInDB is the key
 * that ties a sent message to its stored status and its visible cell. The parent's side is known
 * only through its output, matched line by line on a shared prefix.
 */
#include "ChatSendingFixture.h"

#include <gtest/gtest.h>

#include "chat/ChatBaseTableViewCell.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/InputAndUploadView.h"
#include "foundation/ADTChatMessage.h"
#include "platform/ui/TableView.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

std::string ChatSendingFixture::arrivalPrefix(int kind, bool group) {
    // The closing tab ends the kind field, so kind 1 cannot match a line of kind 12.
    return std::string("received\t") + (group ? kGroupId : kTeacherAccount) + "\t" + std::to_string(kind) + "\t";
}

void ChatSendingFixture::SetUp() {
    ChatPeerFixture::SetUp();
    giveTheTeacherASpeakingMicrophone();
}

std::shared_ptr<ADTChatMessage> ChatSendingFixture::sendOfKind(const std::shared_ptr<ChatMainViewController>& screen,
                                                               int kind) {
    // Counted before the send: if no row was added the result is null, not the previous message's
    // row.
    const std::size_t shown = screen->m_mainView()->m_arrMsg().size();
    teacherSends(*screen, kind, "路上的话");
    const auto& rows = screen->m_mainView()->m_arrMsg();
    EXPECT_EQ(rows.size(), shown + 1);
    return rows.size() > shown ? rows.back() : nullptr;
}

int ChatSendingFixture::storedStatus(const std::string& key, bool group) const {
    for (const auto& row : teacherRows(group)) {
        if (row->m_idInDB == key) {
            return row->m_messageStatus;
        }
    }
    // Lets a caller poll before the row is written: the value simply differs from Sent.
    return -100;
}

std::shared_ptr<ChatBaseTableViewCell> ChatSendingFixture::shownCell(const ChatMainViewController& screen,
                                                                    const std::string& key) const {
    for (const auto& cell : screen.m_mainView()->m_table()->visibleCells()) {
        auto bubble = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell);
        if (bubble && bubble->m_currentMsg().m_idInDB == key) {
            return bubble;
        }
    }
    // Also null for a message whose cell is scrolled out of view.
    return nullptr;
}

std::vector<BrokerMessage> ChatSendingFixture::newCopies() const {
    std::vector<BrokerMessage> copies;
    for (const auto& copy : broker.received()) {
        if (!copy.dup && copy.clientId == kTeacherAccount) {
            copies.push_back(copy);
        }
    }
    return copies;
}

std::size_t ChatSendingFixture::keptAtParent(int kind, bool group) const {
    const std::string prefix = arrivalPrefix(kind, group);
    std::size_t kept = 0;
    const std::string& output = parent->output();
    // A last line without its newline is not counted, as it may be only partly read.
    for (std::size_t start = 0, end = output.find('\n'); end != std::string::npos;
         start = end + 1, end = output.find('\n', start)) {
        kept += output.compare(start, prefix.size(), prefix) == 0 ? 1 : 0;
    }
    return kept;
}

// The text must be new to this chat, because an earlier line ending in it would end the wait at
// once.
void ChatSendingFixture::sendMarkerAndAwaitIt(const std::shared_ptr<ChatMainViewController>& screen,
                                              const std::string& text, bool group) {
    const auto& bar = screen->m_mainView()->m_input();
    ASSERT_TRUE(driver->type(bar->m_comment(), text));
    ASSERT_TRUE(driver->tap(bar->send_btn()));
    const std::string key = screen->m_mainView()->m_arrMsg().back()->m_idInDB;
    ASSERT_TRUE(driveUntil([&] { return storedStatus(key, group) == ChatMessageStatus::Sent; }));
    const std::string expected = arrivalPrefix(ChatContentType::Text, group);
    const auto arrived = [&] {
        const std::string& output = parent->output();
        for (std::size_t at = output.find(expected); at != std::string::npos; at = output.find(expected, at + 1)) {
            const std::size_t end = output.find('\n', at);
            // The text has to close the line; lines of the same kind with another ending are
            // passed over.
            if (end != std::string::npos && output.compare(end - text.size(), text.size(), text) == 0) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(parent->readUntilHolds(arrived, kRealTimeCeilingSeconds)) << parent->output();
}

}  // namespace lumesca::test
