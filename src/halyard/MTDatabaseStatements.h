#pragma once

// The chat store's statement texts for schema version 30. Every value is bound, limits and ids included.
namespace halyard::store_sql {

inline constexpr const char* kMessageTable = "message_v30";
inline constexpr const char* kConversationTable = "converstion_v30";
inline constexpr const char* kMediaTable = "media_v30";

inline constexpr const char* kCreateConversations =
    "CREATE TABLE IF NOT EXISTS converstion_v30 (conversationid TEXT PRIMARY KEY NOT NULL, date INTEGER, "
    "last_mid BIGINTEGER,unreadcount INTEGER)";
inline constexpr const char* kCreateMessages =
    "CREATE TABLE IF NOT EXISTS message_v30 (mid BIGINTEGER PRIMARY KEY NOT NULL,uid TEXT,read_state "
    "INTEGER,send_state INTEGER,date INTEGER,data BLOB,out INTEGER)";
inline constexpr const char* kCreateMessageIndex = "CREATE INDEX IF NOT EXISTS uid ON message_v30 (uid)";
inline constexpr const char* kCreateMedia =
    "CREATE TABLE IF NOT EXISTS media_v30 (mid BIGINTEGER PRIMARY KEY NOT NULL,uid TEXT, date INTEGER, data BLOB)";

// Who sent each message and the id the sender gave it, beside the message's own row: a copy of a message
// already stored is known by it. A message's identity outlives its row: when the person deletes a chat, the
// identities of its messages stay, so that a copy the sender publishes again later (after a reconnect, a tap
// on its failed mark, the broker handing over what it kept for this phone) never brings the chat or the
// message back. No time bounds when that can happen, so they stay as long as the store does; each is a few
// dozen bytes. Their mids keep the id floor above every id this store has given out.
inline constexpr const char* kIdentityTable = "message_identity_v30";
inline constexpr const char* kCreateIdentities =
    "CREATE TABLE IF NOT EXISTS message_identity_v30 (mid BIGINTEGER PRIMARY KEY NOT NULL,uid TEXT,sender "
    "TEXT,sent_id BIGINTEGER)";
// The lookup needs the sender's id alone to find its row: two messages of one id from different senders or
// chats are rare, and their rows are told apart by reading them. Stores made before it carry a wider index,
// dropped when they open.
inline constexpr const char* kDropWideIdentityIndex = "DROP INDEX IF EXISTS identity";
inline constexpr const char* kCreateIdentityIndex =
    "CREATE INDEX IF NOT EXISTS identity_sent_id ON message_identity_v30 (sent_id)";
inline constexpr const char* kReplaceIdentity =
    "REPLACE INTO message_identity_v30 (mid, uid, sender, sent_id) VALUES (?,?,?,?)";
inline constexpr const char* kKnownIdentity =
    "SELECT 1 FROM message_identity_v30 WHERE sent_id=? AND sender=? AND uid=? LIMIT 1";

// The messages that arrived and that no listener has taken yet (the application writes its own row of each
// before it takes it). A message is marked in the same transaction that files it, and the mark goes once the
// application has its row: a message the phone acknowledged is never left where only the kit would show it,
// whatever moment the process ends at. The row id keeps the order they arrived in.
inline constexpr const char* kUntakenTable = "message_untaken_v30";
inline constexpr const char* kCreateUntaken =
    "CREATE TABLE IF NOT EXISTS message_untaken_v30 (mid BIGINTEGER PRIMARY KEY NOT NULL)";
inline constexpr const char* kMarkUntaken = "REPLACE INTO message_untaken_v30 (mid) VALUES (?)";
inline constexpr const char* kMarkTaken = "DELETE FROM message_untaken_v30 WHERE mid=?";
// A message deleted with its chat is no longer there to take: the join leaves it out.
inline constexpr const char* kUntakenMessages =
    "SELECT m.* FROM message_untaken_v30 AS u JOIN message_v30 AS m ON m.mid = u.mid ORDER BY u.rowid";
inline constexpr const char* kTakenMessage =
    "SELECT 1 FROM message_v30 WHERE mid=? AND mid NOT IN (SELECT mid FROM message_untaken_v30) LIMIT 1";
inline constexpr const char* kUntakenWithIdentity =
    "SELECT m.* FROM message_identity_v30 AS i JOIN message_untaken_v30 AS u ON u.mid = i.mid JOIN message_v30 "
    "AS m ON m.mid = i.mid WHERE i.sent_id=? AND i.sender=? AND i.uid=? LIMIT 1";

// The mark of every message made on this phone, for settling what a run that ended left unsettled: read
// without unpacking the archives, which only the few unsettled ones need.
inline constexpr const char* kOwnSendStates = "SELECT mid, send_state FROM message_v30 WHERE out = 1";

inline constexpr const char* kConversationPage =
    "SELECT conversationid, d.date as date, last_mid, data,unreadcount FROM converstion_v30 as d,message_v30 as m "
    "where d.last_mid = m.mid group by conversationid ORDER BY last_mid DESC limit ? offset ?";
inline constexpr const char* kConversationByKey = "SELECT * FROM converstion_v30 WHERE conversationid=?";
inline constexpr const char* kReplaceConversation =
    "REPLACE INTO converstion_v30 (conversationid, date, last_mid, unreadcount) VALUES (?,?,?,?)";
inline constexpr const char* kDeleteConversation = "DELETE FROM converstion_v30 WHERE conversationid=?";

inline constexpr const char* kReplaceMessage =
    "REPLACE INTO message_v30 (mid ,uid ,read_state,send_state,date,data,out) VALUES (?,?,?,?,?,?,?)";
inline constexpr const char* kReplaceMedia = "REPLACE INTO media_v30 (mid, uid, date, data ) VALUES (?,?,?,?)";
inline constexpr const char* kNewestPage = "SELECT * FROM message_v30 WHERE uid = ? ORDER BY mid DESC limit ?";
inline constexpr const char* kOlderPage =
    "SELECT * FROM message_v30 WHERE uid = ? and mid < ? ORDER BY mid DESC limit ?";
inline constexpr const char* kMediaList = "SELECT * FROM media_v30 WHERE uid = ? ORDER BY mid DESC";
inline constexpr const char* kMessageByMid = "SELECT * FROM message_v30 WHERE mid=?";
inline constexpr const char* kDeleteMessages = "DELETE FROM message_v30 WHERE uid=?";
inline constexpr const char* kDeleteMedia = "DELETE FROM media_v30 WHERE uid=?";
inline constexpr const char* kDeleteMessage = "DELETE FROM message_v30 WHERE mid=?";
inline constexpr const char* kDeleteMessagesBetween = "DELETE FROM message_v30 WHERE uid=? AND mid BETWEEN ? AND ?";
inline constexpr const char* kDeleteMediaBetween = "DELETE FROM media_v30 WHERE uid=? AND mid BETWEEN ? AND ?";
inline constexpr const char* kDeleteMediaOfMessage = "DELETE FROM media_v30 WHERE mid=?";
inline constexpr const char* kMarkMessagesRead = "UPDATE message_v30 SET read_state=? WHERE uid=? AND read_state=?";
inline constexpr const char* kMarkConversationRead = "UPDATE converstion_v30 SET unreadcount=? WHERE conversationid=?";
// Stored ids are unsigned 64-bit values kept in signed columns: ids from 2^63 up read as negative.
inline constexpr const char* kHighestMessageMids[] = {
    "SELECT max(mid) FROM message_v30 WHERE mid < 0",           "SELECT max(mid) FROM message_v30",
    "SELECT max(mid) FROM media_v30 WHERE mid < 0",             "SELECT max(mid) FROM media_v30",
    "SELECT max(mid) FROM message_identity_v30 WHERE mid < 0", "SELECT max(mid) FROM message_identity_v30"};

// Column positions of SELECT * on the message and media tables.
inline constexpr int kMessageDataColumn = 5;
inline constexpr int kMessageReadStateColumn = 2;
inline constexpr int kMediaDataColumn = 3;

}  // namespace halyard::store_sql
