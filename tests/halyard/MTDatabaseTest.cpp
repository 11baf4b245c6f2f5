/*
 * Checks the message store against real SQLite files in the sandbox: its tables, what survives a
 * restart, switching between users, damaged files, paging and deletion. Messages go in through the
 * store's own calls, and the helper that files them waits for the database queue, so that a
 * following read sees them. Where a test needs to prepare, alter or inspect a file from outside,
 * it uses a separate connection or the sqlite3 helper. A restart is played by destroying the
 * store, resetting the id generator and opening the same name again.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "ChatStoreFixture.h"
#include "halyard/MessageIdGenerator.h"
#include "halyard/VYChatManager.h"
#include "platform/db/SqliteConnection.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"

namespace lumesca::test {
namespace {

using halyard::MTDatabase;
using halyard::VYConversation;
using halyard::VYMessage;

class MTDatabaseTest : public ChatStoreFixture {
  protected:
    static std::filesystem::path storeFile(const std::string& name) {
        return os::Sandbox::documents() / (name + ".db");
    }

    // A message filed into the store the way the conversation manager does, waited for.
    static std::shared_ptr<halyard::VYMessageText> store(const std::string& toId, const std::string& text) {
        auto message = outgoingText(toId, text);
        MTDatabase::instance()->updateMessage(message);
        drainDatabaseQueue();
        return message;
    }

    static std::vector<std::string> texts(const std::vector<halyard::VYMessagePtr>& messages) {
        std::vector<std::string> result;
        for (const halyard::VYMessagePtr& message : messages) {
            // The cast is to a reference, so a message of another type throws instead of passing
            // unnoticed. A text message without text shows up as "?".
            result.push_back(dynamic_cast<const halyard::VYMessageText&>(*message).messageText.value_or("?"));
        }
        return result;
    }

    static std::string tables(const std::filesystem::path& file) {
        return sqlite3(file, "SELECT type, name FROM sqlite_master ORDER BY name;");
    }
};

TEST_F(MTDatabaseTest, AFreshFileGetsTheCurrentTablesAndOpensWithSqlite3) {
    openStore("MQTTIM7");
    store("8", "hi");
    // The store is let go before the file is inspected from outside, so the checks see what it
    // left on disk.
    MTDatabase::destroy();
    const std::filesystem::path file = storeFile("MQTTIM7");
    // The sqlite_autoindex entries are made by SQLite itself for the key constraints of the five
    // tables; they are part of the list because sqlite_master names them too.
    EXPECT_EQ(
        tables(file),
        "table|converstion_v30\nindex|identity_sent_id\ntable|media_v30\ntable|message_identity_v30\n"
        "table|message_untaken_v30\ntable|message_v30\n"
        "index|sqlite_autoindex_converstion_v30_1\nindex|sqlite_autoindex_media_v30_1\n"
        "index|sqlite_autoindex_message_identity_v30_1\nindex|sqlite_autoindex_message_untaken_v30_1\n"
        "index|sqlite_autoindex_message_v30_1\nindex|uid\n");
    // The conversation key is "u" plus the other person's id, so a message to 8 is filed under u8;
    // it is marked as outgoing by the last column.
    EXPECT_EQ(sqlite3(file, "SELECT uid, read_state, send_state, out FROM message_v30;"), "u8|0|0|1\n");
    // SQLite records WAL mode in the file itself, so a fresh connection reports what the store had
    // set.
    EXPECT_EQ(sqlite3(file, "PRAGMA journal_mode;"), "wal\n");
}

TEST_F(MTDatabaseTest, NeighbouringSchemaVersionsAreDroppedAndOthersKept) {
    const std::filesystem::path file = storeFile("MQTTIM7");
    {
        // The inner block closes this connection before the store opens the same file.
        std::string error;
        auto connection = SqliteConnection::open(file, error);
        ASSERT_TRUE(connection) << error;
        // Version 30 is the current one. Of the others, 28, 29 and 31 are dropped, while 27 and 32
        // lie outside that range and stay.
        for (int version : {27, 28, 29, 31, 32}) {
            for (const char* table :
                 {"message_v", "converstion_v", "media_v", "message_identity_v", "message_untaken_v"}) {
                ASSERT_TRUE(connection->execute("CREATE TABLE " + std::string(table) + std::to_string(version) + " (x)"));
            }
        }
    }
    openStore("MQTTIM7");
    MTDatabase::destroy();
    // The rows are sorted in an inner query because group_concat promises no order of its own.
    const std::string names = sqlite3(file, "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                            "WHERE type='table' ORDER BY name);");
    EXPECT_EQ(
        names,
        "converstion_v27 converstion_v30 converstion_v32 media_v27 media_v30 media_v32 message_identity_v27 "
        "message_identity_v30 message_identity_v32 message_untaken_v27 message_untaken_v30 message_untaken_v32 "
        "message_v27 message_v30 message_v32\n");
}

TEST_F(MTDatabaseTest, ReopeningKeepsEverythingAndIdsStayAboveStoredOnes) {
    auto store7 = openStore("MQTTIM7");
    const auto first = store("8", "one");
    auto conversation = VYConversation::fromKey("u8");
    // The conversation refers to its last message by id, so that id has to come back unchanged
    // after the restart.
    conversation->lastMid = first->msgID;
    conversation->unReadCount = 3;
    store7->updateConversation(conversation);
    MTDatabase::destroy();

    // A new run, its clock an hour behind the stored message.
    halyard::MessageIdGenerator::startNewRun();
    clock().set(kStartSeconds - 3600);
    auto reopened = openStore("MQTTIM7");
    EXPECT_EQ(texts(reopened->getMessageByConversationId_Limit_FistId("u8", 20, 0)), std::vector<std::string>{"one"});
    const halyard::VYConversationPtr stored = reopened->getConversation("u8");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->unReadCount, 3);
    EXPECT_EQ(stored->lastMid, first->msgID);

    // The generator has been restarted and the clock set back, yet the new id must exceed the
    // stored one. History pages are cut by id, so a lower one would put the newer message on the
    // wrong side of the cut.
    const auto next = store("8", "two");
    EXPECT_GT(next->msgID, first->msgID);
    EXPECT_EQ(texts(reopened->getMessageByConversationId_Limit_FistId("u8", 20, 0)),
              (std::vector<std::string>{"two", "one"}));
}

TEST_F(MTDatabaseTest, EachUserHasTheirOwnFile) {
    auto shared = openStore("MQTTIM1");
    store("8", "from A");
    // Going through the chat manager also creates the conversation u9 in memory, which gives the
    // switch of user something to clear besides the rows on disk.
    halyard::VYChatManagerShared().addMessage_onCompleate(outgoingText("9", "A to 9"), nullptr);
    drainDatabaseQueue();

    // Giving another name switches the existing store to another file and keeps the object, so the
    // pointer taken before the switch stays usable.
    MTDatabase::initDatabaseWithName("MQTTIM2");
    drainDatabaseQueue();
    EXPECT_EQ(MTDatabase::instance(), shared);
    EXPECT_EQ(shared->databasePath(), storeFile("MQTTIM2"));
    EXPECT_TRUE(shared->getMessageByConversationId_Limit_FistId("u8", 20, 0).empty());
    EXPECT_FALSE(shared->getConversation("u9")) << "the first user's conversation map is gone";
    // The list starts with one null entry, so finding it empty proves that the callback ran and
    // delivered an empty list.
    std::vector<halyard::VYConversationPtr> listed{nullptr};
    halyard::VYChatManagerShared().getConversations_onCompleate(20, [&listed](auto list) { listed = std::move(list); });
    drainDatabaseQueue();
    EXPECT_TRUE(listed.empty()) << "the first user's conversation list is gone";
    store("8", "from B");

    // Going back to the first name shows that its messages were kept and that the second user's
    // message did not land among them.
    openStore("MQTTIM1");
    EXPECT_EQ(texts(shared->getMessageByConversationId_Limit_FistId("u8", 20, 0)), std::vector<std::string>{"from A"});
    MTDatabase::destroy();
    // One row means that "from B" is there and that neither of the first user's two messages was
    // carried over.
    EXPECT_EQ(sqlite3(storeFile("MQTTIM2"), "SELECT count(*) FROM message_v30;"), "1\n");
}

TEST_F(MTDatabaseTest, ANonDatabaseFileIsMovedAsideAndOtherFailuresKeepTheFile) {
    const std::filesystem::path file = storeFile("MQTTIM7");
    // These bytes carry no SQLite header, so the file is refused as not being a database. It is
    // renamed with its contents intact, and a new store takes its place under the old name.
    ASSERT_TRUE(os::writeFileAtomically(file, std::string(4096, 'x')));
    auto store7 = openStore("MQTTIM7");
    store("8", "kept");
    EXPECT_EQ(os::readFile(file.string() + ".damaged"), std::string(4096, 'x'));
    EXPECT_EQ(texts(store7->getMessageByConversationId_Limit_FistId("u8", 20, 0)), std::vector<std::string>{"kept"});
    MTDatabase::destroy();

    // A store whose path cannot be opened at all: nothing is removed and the store answers empty.
    const std::filesystem::path blocked = storeFile("MQTTIM9");
    // A directory stands where the database file should be, so SQLite cannot open the path. This
    // is a different failure from unreadable contents, and the directory must stay where it is.
    std::filesystem::create_directories(blocked / "inside");
    auto store9 = openStore("MQTTIM9");
    ASSERT_TRUE(store9);
    // The object exists although its file could not be opened: the write is lost without an error
    // and the read after it gives an empty list.
    store9->updateMessage(outgoingText("8", "lost"));
    EXPECT_TRUE(store9->getMessageByConversationId_Limit_FistId("u8", 20, 0).empty());
    EXPECT_TRUE(std::filesystem::exists(blocked / "inside"));
}

TEST_F(MTDatabaseTest, HistoryPagesComeNewestFirstBelowTheFirstId) {
    auto store7 = openStore("MQTTIM7");
    std::vector<std::uint64_t> ids;
    for (int index = 1; index <= 5; ++index) {
        ids.push_back(store("8", std::to_string(index))->msgID);
    }
    // A message in another chat with the newest id of all must not appear in the pages of u8.
    store("9", "other chat");
    // A first id of 0 sets no bound and gives the newest page. Otherwise the bound itself is left
    // out: ids[3] belongs to "4", so the page holds "3" and "2", and nothing lies below ids[0].
    EXPECT_EQ(texts(store7->getMessageByConversationId_Limit_FistId("u8", 2, 0)), (std::vector<std::string>{"5", "4"}));
    EXPECT_EQ(texts(store7->getMessageByConversationId_Limit_FistId("u8", 2, ids[3])),
              (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(texts(store7->getMessageByConversationId_Limit_FistId("u8", 20, ids[0])), std::vector<std::string>{});
    // The media list has no limit argument, and it returns plain text messages as well.
    EXPECT_EQ(texts(store7->getMediaListByConversationId("u8")), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    ASSERT_TRUE(store7->getMessageByMid(ids[2]));
    EXPECT_FALSE(store7->getMessageByMid(12345));
}

TEST_F(MTDatabaseTest, ARowWhoseArchiveIsDamagedIsSkipped) {
    auto store7 = openStore("MQTTIM7");
    const auto damaged = store("8", "damaged");
    store("8", "sound");
    {
        std::string error;
        // A second connection changes the row while the store stays open, so the store meets the
        // damage on its next read and not while opening.
        auto connection = SqliteConnection::open(store7->databasePath(), error);
        ASSERT_TRUE(connection) << error;
        const std::vector<std::uint8_t> garbage{0x81, 0xa6, '$', 'c', 'l', 'a', 's', 's', 0xc1};
        ASSERT_TRUE(connection->run("UPDATE message_v30 SET data=? WHERE mid=?", garbage,
                                    static_cast<std::int64_t>(damaged->msgID)));
    }
    EXPECT_EQ(texts(store7->getMessageByConversationId_Limit_FistId("u8", 20, 0)), std::vector<std::string>{"sound"});
    // The lookup by id gives nothing for this row either, although the message was filed through
    // this same store a moment ago.
    EXPECT_FALSE(store7->getMessageByMid(damaged->msgID));
}

TEST_F(MTDatabaseTest, StoringAgainReplacesAndReadStateFollowsTheRow) {
    auto store7 = openStore("MQTTIM7");
    auto message = halyard::VYMessageText::init();
    // With a sender and no receiver the message counts as incoming, and its conversation is keyed
    // by the sender: u8.
    message->fromid = "8";
    message->messageText = "in";
    store7->updateMessage(message);
    message->mStatus = VYMessage::kStatusFailed;
    // It is the same object with the same id, so the second call replaces the row and the page
    // still holds one message, now with the new status.
    store7->updateMessage(message);
    const auto page = store7->getMessageByConversationId_Limit_FistId("u8", 20, 0);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0]->mStatus, VYMessage::kStatusFailed);
    EXPECT_TRUE(page[0]->isUnread);

    store7->updateMessageReadStateByConversationId("u8");
    // Marking as read changes the row's state, and the page takes its flag from there instead of
    // from the archived message. The media rows are not touched by it, as the next check shows.
    EXPECT_FALSE(store7->getMessageByConversationId_Limit_FistId("u8", 20, 0)[0]->isUnread);
    EXPECT_TRUE(store7->getMediaListByConversationId("u8")[0]->isUnread) << "media rows keep the archived flag";
}

TEST_F(MTDatabaseTest, DeletingAConversationsMessagesRemovesItsMediaRowsToo) {
    auto store7 = openStore("MQTTIM7");
    store("8", "gone");
    store("9", "stays");
    store7->deleteMessageByConversationId("u8");
    EXPECT_TRUE(store7->getMessageByConversationId_Limit_FistId("u8", 20, 0).empty());
    EXPECT_TRUE(store7->getMediaListByConversationId("u8").empty());
    EXPECT_EQ(store7->getMediaListByConversationId("u9").size(), 1u);
}

// A chat the person deleted: a copy of one of its messages must not bring it back, even after a restart with
// the clock set back, and no new message may take the id a deleted one had.
TEST_F(MTDatabaseTest, ADeletedMessageIsStillKnownByItsIdentityAndItsIdNeverComesAgain) {
    auto store7 = openStore("MQTTIM7");
    const auto gone = store("8", "gone");
    const auto identity = gone->identity();
    ASSERT_TRUE(identity);
    store7->deleteMessageByConversationId("u8");
    EXPECT_TRUE(store7->getMessageByConversationId_Limit_FistId("u8", 20, 0).empty());
    // The message row is gone, but its identity, the sender together with the id from that sender,
    // is kept per conversation. Change the chat or the sender and it no longer matches.
    EXPECT_TRUE(store7->hasMessageWithIdentity("u8", *identity));
    EXPECT_FALSE(store7->hasMessageWithIdentity("u9", *identity)) << "known in its own chat only";
    EXPECT_FALSE(store7->hasMessageWithIdentity("u8", {"1002", identity->id})) << "and from its sender only";
    MTDatabase::destroy();

    halyard::MessageIdGenerator::startNewRun();
    clock().set(kStartSeconds - 3600);
    auto reopened = openStore("MQTTIM7");
    EXPECT_TRUE(reopened->hasMessageWithIdentity("u8", *identity));
    // No message row is left to compare with, so the lower bound for new ids has to come from
    // something that outlives the deletion. Without it, the clock set back by an hour could lead
    // to an id already used.
    EXPECT_GT(store("8", "new")->msgID, gone->msgID);
}

// Stores written before the identity's index was narrowed keep their identities and get the narrow index.
TEST_F(MTDatabaseTest, AStoreWithTheWideIdentityIndexOpensWithItsIdentitiesAndTheNarrowIndex) {
    openStore("MQTTIM7");
    const auto kept = store("8", "kept");
    MTDatabase::destroy();
    const std::filesystem::path file = storeFile("MQTTIM7");
    {
        std::string error;
        auto connection = SqliteConnection::open(file, error);
        ASSERT_TRUE(connection) << error;
        // The store is closed at this point, and the file is put back into the older form: the
        // narrow index goes and one over three columns takes its place. The identity rows are not
        // touched.
        ASSERT_TRUE(connection->execute("DROP INDEX identity_sent_id"));
        ASSERT_TRUE(connection->execute("CREATE INDEX identity ON message_identity_v30 (uid, sender, sent_id)"));
    }
    auto reopened = openStore("MQTTIM7");
    EXPECT_TRUE(reopened->hasMessageWithIdentity("u8", *kept->identity()));
    MTDatabase::destroy();
    // Indexes that SQLite makes itself have no SQL text in sqlite_master, so the condition leaves
    // them out. What remains shows that the wide index was removed and the narrow one made again.
    EXPECT_EQ(sqlite3(file, "SELECT name FROM sqlite_master WHERE tbl_name='message_identity_v30' AND type='index' "
                            "AND sql IS NOT NULL;"),
              "identity_sent_id\n");
}

TEST_F(MTDatabaseTest, ConversationListSkipsAMissingLastMessageAndPages) {
    auto store7 = openStore("MQTTIM7");
    for (const char* peer : {"1", "2", "3"}) {
        auto message = store(peer, peer);
        auto conversation = VYConversation::fromKey(std::string("u") + peer);
        conversation->lastMid = message->msgID;
        // The conversation takes its date from its message, so the list comes newest first: 3 and
        // 2 on the first page, 1 at offset 2.
        conversation->date = message->mTime;
        store7->updateConversation(conversation);
    }
    auto orphan = VYConversation::fromKey("g55");
    // No stored message has the id 999. The conversation is saved all the same, but neither page
    // returns it.
    orphan->lastMid = 999;
    store7->updateConversation(orphan);

    const auto firstPage = store7->getConversations_Offset(2, 0);
    ASSERT_EQ(firstPage.size(), 2u);
    EXPECT_EQ(firstPage[0]->conversationId, "3");
    EXPECT_EQ(firstPage[1]->conversationId, "2");
    ASSERT_TRUE(firstPage[0]->message);
    const auto secondPage = store7->getConversations_Offset(2, 2);
    ASSERT_EQ(secondPage.size(), 1u);
    EXPECT_EQ(secondPage[0]->conversationId, "1");

    // The first letter of the key sets the chat type, with "g" giving 1, and the rest becomes the
    // conversation id.
    const auto group = VYConversation::fromKey("g7");
    EXPECT_EQ(group->chatType, 1);
    EXPECT_EQ(group->conversationId, "7");
}

TEST_F(MTDatabaseTest, TheMessageMapStaysBounded) {
    auto store7 = openStore("MQTTIM7");
    // Fifty messages more than the limit are filed, and the map must end at exactly the limit, so
    // adding beyond it has to push entries out.
    for (std::size_t index = 0; index < MTDatabase::kMessageMapLimit + 50; ++index) {
        store7->updateMessage(outgoingText("8", "x"));
    }
    drainDatabaseQueue();
    EXPECT_EQ(store7->messageMapSize(), MTDatabase::kMessageMapLimit);
}

TEST_F(MTDatabaseTest, DropLeavesAnEmptyUsableStore) {
    auto store7 = openStore("MQTTIM7");
    store("8", "x");
    // A message and a conversation are both stored, so that the drop has something of each kind to
    // clear.
    store7->updateConversation(VYConversation::fromKey("u8"));
    store7->dropDatabase();
    drainDatabaseQueue();
    EXPECT_FALSE(store7->getConversation("u8"));
    EXPECT_TRUE(store7->getMessageByConversationId_Limit_FistId("u8", 20, 0).empty());
    // The store is used again without being reopened, so the drop must leave working tables behind
    // and not just an empty file.
    store("8", "again");
    EXPECT_EQ(texts(store7->getMessageByConversationId_Limit_FistId("u8", 20, 0)), std::vector<std::string>{"again"});
}

}  // namespace
}  // namespace lumesca::test
