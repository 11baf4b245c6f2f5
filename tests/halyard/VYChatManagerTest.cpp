/*
 * Files messages through the shared chat manager into a real store and checks that the list in
 * memory and the SQLite rows agree. Calls hand their work to the database queue, so a test drains
 * that queue before it looks at results or at variables its callbacks write. A conversation's key
 * is its peer with a letter in front, u for chat type 0 and g for type 1, and the same key is used
 * in the list and in the tables. The fixture opens a store for user 1001 before each test, and the
 * manager works on whichever store is open.
 */
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "ChatStoreFixture.h"
#include "halyard/VYChatManager.h"

namespace lumesca::test {
namespace {

using halyard::MTDatabase;
using halyard::VYChatManagerShared;
using halyard::VYConversationPtr;

class VYChatManagerTest : public ChatStoreFixture {
  protected:
    void SetUp() override {
        ChatStoreFixture::SetUp();
        store_ = openStore("MQTTIM1001");
    }

    // Passes no completion, so a caller learns that the message is stored only by draining the
    // queue.
    static void file(const halyard::VYMessagePtr& message) {
        VYChatManagerShared().addMessage_onCompleate(message, nullptr);
    }

    // Each call asks for one more page, yet the callback gets the whole list so far: with 25
    // stored conversations and a page size of 20, the first call returns 20 keys and the second
    // 25.
    static std::vector<std::string> listedKeys(std::int32_t pageSize = 20) {
        std::vector<std::string> keys;
        VYChatManagerShared().getConversations_onCompleate(pageSize, [&keys](std::vector<VYConversationPtr> list) {
            for (const VYConversationPtr& conversation : list) {
                keys.push_back(conversation->dbConversationId());
            }
        });
        // The callback writes to the local keys by reference, so it must have run before this
        // function returns.
        drainDatabaseQueue();
        return keys;
    }

    std::shared_ptr<MTDatabase> store_;
};

TEST_F(VYChatManagerTest, FilingListsAndStoresTheConversation) {
    // Kept in a variable so that the first object stays alive during the comparison; otherwise the
    // second could be given the same address and look equal.
    const VYConversationPtr before = VYChatManagerShared().getConversation_ChatType("7", 0);
    EXPECT_NE(before, VYChatManagerShared().getConversation_ChatType("7", 0)) << "unlisted lookups make new objects";
    EXPECT_TRUE(listedKeys().empty());

    auto message = outgoingText("7", "hi");
    file(message);
    drainDatabaseQueue();
    const VYConversationPtr conversation = VYChatManagerShared().getConversation_ChatType("7", 0);
    EXPECT_EQ(conversation->unReadCount, 1) << "outgoing messages count too";
    EXPECT_EQ(conversation->lastMid, message->msgID);
    EXPECT_EQ(conversation->date, message->mTime);
    EXPECT_EQ(conversation->message, message);
    // Compares pointers: the store and the manager share one object, so a change made through one
    // is seen through the other.
    EXPECT_EQ(store_->getConversation("u7"), conversation);
    EXPECT_EQ(sqlite3(store_->databasePath(), "SELECT conversationid, unreadcount FROM converstion_v30;"), "u7|1\n");
}

// Filing A again moves its entry to the front instead of adding another, so three messages give
// two keys.
TEST_F(VYChatManagerTest, MostRecentlyActiveComesFirst) {
    file(outgoingText("A", "1"));
    file(outgoingText("B", "2"));
    file(outgoingText("A", "3"));
    drainDatabaseQueue();
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"uA", "uB"}));
}

// Both threads may find no entry for the peer and try to create it. One entry with an unread count
// of 2 shows that they ended up on the same object and that neither increment was lost; twenty
// rounds give the race several chances.
TEST_F(VYChatManagerTest, TwoThreadsFilingIntoANewConversationMakeOneEntry) {
    for (int round = 0; round < 20; ++round) {
        const std::string peer = "peer" + std::to_string(round);
        std::thread first([&] { file(outgoingText(peer, "one")); });
        std::thread second([&] { file(outgoingText(peer, "two")); });
        first.join();
        second.join();
    }
    drainDatabaseQueue();
    const std::vector<std::string> keys = listedKeys();
    EXPECT_EQ(keys.size(), 20u);
    for (int round = 0; round < 20; ++round) {
        EXPECT_EQ(VYChatManagerShared().getConversation_ChatType("peer" + std::to_string(round), 0)->unReadCount, 2);
    }
}

TEST_F(VYChatManagerTest, ListingPagesTheStoreWithoutListingAConversationTwice) {
    for (int peer = 0; peer < 25; ++peer) {
        file(outgoingText(std::to_string(peer), "x"));
    }
    drainDatabaseQueue();
    // A new run of the app: the list starts empty and pages through the store.
    MTDatabase::destroy();
    store_ = openStore("MQTTIM1001");
    // Puts u3 in the list before any page is read. The store holds u3 as well, so paging has to
    // skip what is already listed, or u3 would appear twice.
    file(outgoingText("3", "newest"));
    drainDatabaseQueue();
    const std::vector<std::string> firstPage = listedKeys(20);
    EXPECT_EQ(firstPage.size(), 20u);
    EXPECT_EQ(firstPage.front(), "u3");
    EXPECT_EQ(std::count(firstPage.begin(), firstPage.end(), "u3"), 1);
    const std::vector<std::string> all = listedKeys(20);
    EXPECT_EQ(all.size(), 25u);
    EXPECT_EQ(std::count(all.begin(), all.end(), "u3"), 1);
}

TEST_F(VYChatManagerTest, NewestPageMarksReadAndComesOldestFirst) {
    auto incoming = [](const std::string& text) {
        // Sent by 7 to 1001, the user whose store is open, so the messages are filed under peer 7.
        auto message = halyard::VYMessageText::init();
        message->fromid = "7";
        message->toid = "1001";
        message->messageText = text;
        return message;
    };
    file(incoming("a"));
    file(incoming("b"));
    file(incoming("c"));
    drainDatabaseQueue();
    const VYConversationPtr conversation = VYChatManagerShared().getConversation_ChatType("7", 0);
    ASSERT_EQ(conversation->unReadCount, 3);

    std::vector<std::string> older;
    const std::uint64_t newestId = conversation->lastMid;
    // A message id asks for the page before it, that message excluded: from c, the newest, the
    // page is a and b.
    conversation->loadMessages_PageSize_onCompleate(newestId, 5, [&older](auto page) {
        for (const auto& message : page) {
            older.push_back(*dynamic_cast<const halyard::VYMessageText&>(*message).messageText);
        }
    });
    drainDatabaseQueue();
    EXPECT_EQ(older, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(conversation->unReadCount, 3) << "an older page changes nothing";

    std::vector<std::string> newest;
    // Id 0 asks for the newest page. Loading it is what marks the chat read, both in the count in
    // memory and in the read_state column.
    conversation->loadMessages_PageSize_onCompleate(0, 5, [&newest](auto page) {
        for (const auto& message : page) {
            newest.push_back(*dynamic_cast<const halyard::VYMessageText&>(*message).messageText);
        }
    });
    drainDatabaseQueue();
    EXPECT_EQ(newest, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(conversation->unReadCount, 0);
    EXPECT_EQ(sqlite3(store_->databasePath(), "SELECT sum(read_state) FROM message_v30;"), "0\n");
}

TEST_F(VYChatManagerTest, DeletingAGroupRemovesItsEntryRowsAndMedia) {
    // The last argument is the chat type: 1 files the message under g55, while the next one goes
    // to u7 and must survive.
    file(outgoingText("55", "g", 1));
    file(outgoingText("7", "u"));
    bool done = false;
    VYChatManagerShared().deleteConversation_ChatType_onCompleate("55", 1, [&done] { done = true; });
    drainDatabaseQueue();
    EXPECT_TRUE(done);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"u7"});
    // In SQL the two bars join text, so the three counts come back as one string, a digit for each
    // table.
    EXPECT_EQ(sqlite3(store_->databasePath(),
                      "SELECT (SELECT count(*) FROM converstion_v30 WHERE conversationid='g55') || (SELECT count(*) "
                      "FROM message_v30 WHERE uid='g55') || (SELECT count(*) FROM media_v30 WHERE uid='g55');"),
              "000\n");
}

// A chat deleted up to a moment: what came after stays and the conversation shows it; asked of a store that
// is no longer the one open, nothing changes and the caller hears so.
TEST_F(VYChatManagerTest, DeletingUpToAnIdKeepsWhatCameAfterInTheStoreItWasAskedOf) {
    const auto first = outgoingText("7", "a");
    const auto second = outgoingText("7", "b");
    const auto later = outgoingText("7", "c");
    for (const auto& message : {first, second, later}) {
        file(message);
    }
    const auto storedTexts = [this] {
        return sqlite3(store_->databasePath(), "SELECT count(*) FROM message_v30 WHERE uid='u7';");
    };

    // Empty until a callback runs, so the check for false below also fails if the callback never
    // comes.
    std::optional<bool> done;
    // The range runs from 0 to the second message's id, that id included. The path names the store
    // the caller means, here another user's file in the same folder, so the open store must be
    // left alone.
    VYChatManagerShared().deleteMessages_ChatType_From_To_onCompleate(
        "7", 0, 0, second->msgID, store_->databasePath().parent_path() / "MQTTIM2002.db",
        [&done](bool finished) { done = finished; });
    drainDatabaseQueue();
    EXPECT_EQ(done, false) << "another user's store";
    EXPECT_EQ(storedTexts(), "3\n");

    VYChatManagerShared().deleteMessages_ChatType_From_To_onCompleate(
        "7", 0, 0, second->msgID, store_->databasePath(), [&done](bool finished) { done = finished; });
    drainDatabaseQueue();
    EXPECT_EQ(done, true);
    EXPECT_EQ(storedTexts(), "1\n");
    // The newest message left supplies last_mid, in the row and in the listed object alike.
    EXPECT_EQ(sqlite3(store_->databasePath(), "SELECT last_mid FROM converstion_v30 WHERE conversationid='u7';"),
              std::to_string(later->msgID) + "\n");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"u7"});
    EXPECT_EQ(VYChatManagerShared().getConversation_ChatType("7", 0)->lastMid, later->msgID);

    // The rest of it, up to now: the conversation goes.
    VYChatManagerShared().deleteMessages_ChatType_From_To_onCompleate(
        "7", 0, 0, later->msgID, store_->databasePath(), [&done](bool finished) { done = finished; });
    drainDatabaseQueue();
    EXPECT_EQ(storedTexts(), "0\n");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{});
    EXPECT_EQ(sqlite3(store_->databasePath(), "SELECT count(*) FROM converstion_v30;"), "0\n");
}

}  // namespace
}  // namespace lumesca::test
