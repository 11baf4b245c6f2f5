#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "halyard/VYConversation.h"
#include "halyard/VYMessage.h"

namespace lumesca {
class SqliteConnection;
}

namespace halyard {

// The chat kit's store: one SQLite file per user, Documents/"<name>.db", holding conversations, every
// message sent or received (as its keyed archive), a media list and who sent each message under which id
// (kept after the message is deleted), schema version 30.
//
// All SQL runs on one serial database queue. Reads wait for their result; writes are queued and the caller
// goes on; either runs at once when the caller is already on the queue, so work on the queue may call the
// store freely. Writes are queued in call order, so a read sees every write queued before it.
//
// Opening keeps history safe: a file SQLite calls no database or corrupt is moved aside once and replaced;
// any other failure keeps the file and the store answers empty until the next open. The file runs in WAL
// mode so a crash cannot corrupt it. Opening raises the message id generator above every id the store
// holds, those of deleted messages' identities included.
class MTDatabase {
  public:
    static constexpr std::int32_t kSchemaVersion = 30;
    // How many written messages the message map keeps (the newest ids).
    static constexpr std::size_t kMessageMapLimit = 256;

    // Opens the named store ("tgdatabasedata" without a name). When another name's store is open, that one
    // closes after the work already queued and this one opens, with empty maps; the same name again changes
    // nothing. Returns at once: the opening is queued.
    static void initDatabaseWithName(const std::optional<std::string>& name);
    // The shared store; nothing before the first initDatabaseWithName.
    static std::shared_ptr<MTDatabase> instance();
    // Closes the shared store (waiting) and forgets it: until the next initDatabaseWithName the kit reads and
    // writes no store, and what it cached of the closed one is stale.
    static void destroy();
    // Queued: writes the message's rows into the named store, the open one or, when another user's is open
    // or none, the named file on its own: the mark of a message whose account has ended lands in its store.
    static void updateMessageInStoreNamed(const std::string& name, const VYMessagePtr& message);
    // Counts the openings and closings of the process: work of an earlier store's user can tell it is stale.
    static std::uint64_t openGeneration();

    // Makes the database queue now, if it is not made yet: a queue whose tasks hand work to it calls this
    // before it is made itself, so that at exit it is joined while the database queue still runs.
    static void prepareDatabaseQueue();
    static bool isCurrentQueueDatabaseQueue();
    static void dispatchOnDatabaseThread_synchronous(const std::function<void()>& work, bool synchronous);

    MTDatabase(const MTDatabase&) = delete;
    MTDatabase& operator=(const MTDatabase&) = delete;
    ~MTDatabase();

    std::filesystem::path databasePath() const;

    // Waits: a page of the conversation list, highest last message id first; a conversation whose last
    // message has no row is not listed.
    std::vector<VYConversationPtr> getConversations_Offset(std::int32_t count, std::int32_t offset);
    // The map's object for the key, else (waiting) one made from the stored row, which then joins the map.
    VYConversationPtr getConversation(const std::string& key);
    // Map now, row queued.
    void updateConversation(const VYConversationPtr& conversation);
    void deleteConversation(const std::string& key);
    // Map now; the message and media rows queued, with the message archived as it is at the call.
    void updateMessage(const VYMessagePtr& message);

    // Waits: the `limit` newest messages of the key below `firstId` (0: the newest), newest first; rows
    // that do not decode are skipped.
    std::vector<VYMessagePtr> getMessageByConversationId_Limit_FistId(const std::string& key, std::int32_t limit,
                                                                      std::uint64_t firstId);
    std::vector<VYMessagePtr> getMediaListByConversationId(const std::string& key);
    VYMessagePtr getMessageByMid(std::uint64_t mid);
    // Waits: whether a message of the key with that sender and sender's id was stored (one received before,
    // or this phone's own when the sender is this user), kept still or deleted since with its chat.
    bool hasMessageWithIdentity(const std::string& key, const VYMessage::Identity& identity);
    // On the database queue, beside the message's own write: marks an arrived message as not yet taken by a
    // listener.
    void markMessageUntaken(std::uint64_t mid);
    // Waits: the stored messages not yet taken, in the order they arrived.
    std::vector<VYMessagePtr> getUntakenMessages();
    // Waits: whether the message is stored and was taken.
    bool isMessageTaken(std::uint64_t mid);
    // Waits: the message is taken; the mark is gone from the file when this returns.
    void markMessageTaken(std::uint64_t mid);
    // Waits: the stored message of the key with that sender and sender's id, when it is not taken yet.
    VYMessagePtr getUntakenMessageWithIdentity(const std::string& key, const VYMessage::Identity& identity);
    // Waits: the id and send state (VYMessage::kStatus...) of every message made on this phone, sent or not.
    std::vector<std::pair<std::uint64_t, std::int32_t>> getOwnMessageSendStates();
    // Waits: deletes the key's message rows and its media rows together; their identities stay.
    void deleteMessageByConversationId(const std::string& key);
    // Waits: deletes one message's rows; its identity stays.
    void deleteMessageByMid(std::uint64_t mid);
    // Waits: deletes the message and media rows of the key's messages whose ids lie from `firstMid` to
    // `lastMid`, together; their identities stay.
    void deleteMessagesByConversationId_From_To(const std::string& key, std::uint64_t firstMid, std::uint64_t lastMid);
    // Queued: clears the key's read flags and its stored unread count.
    void updateMessageReadStateByConversationId(const std::string& key);

    // On the database queue: runs `work` in one transaction; its writes are kept together or not at all.
    void transaction(const std::function<void()>& work);

    // Queued: empties the store, removing the file too when asked; the maps are emptied.
    void dropDatabase();
    void dropDatabase_(bool removeFile);
    void setCleanupEverythingBlock(std::function<void()> block);
    // Waits: closes the connection.
    void closeDatabase();

    // The number of messages in the message map (bounded by kMessageMapLimit).
    std::size_t messageMapSize() const;

  private:
    struct Token {};

  public:
    MTDatabase(const Token&, std::filesystem::path path);

  private:
    static std::filesystem::path pathForName(const std::optional<std::string>& name);

    // On the database queue.
    void initDatabase();
    bool openConnection();
    void upgradeTables();
    void raiseIdFloor();
    void switchTo(std::filesystem::path path);
    void clearMaps();

    mutable std::mutex pathMutex_;  // guards path_
    std::filesystem::path path_;
    std::unique_ptr<lumesca::SqliteConnection> database_;  // on the database queue only; null when closed
    std::function<void()> cleanupEverythingBlock_;

    mutable std::mutex conversationsMutex_;  // guards conversationsById_
    std::map<std::string, VYConversationPtr> conversationsById_;
    mutable std::mutex messagesMutex_;  // guards messagesById_
    std::map<std::uint64_t, VYMessagePtr> messagesById_;
};

inline std::shared_ptr<MTDatabase> MTDatabaseShared() { return MTDatabase::instance(); }

}  // namespace halyard
