// The chat message table: messages, homework notices and question invitations of every user.

#include <string>

#include "foundation/DatabaseStatements.h"
#include "foundation/SqliteDataManager.h"

namespace lumesca {
namespace {

// Stores and looks up the rows of messageTable and turns them into ADTChatMessage objects.
// Operations build a UserScope before they touch the database, and the user id it supplies (in one
// status update, the caller's) goes into the loginUserId condition, so equal chat or message ids
// of two users stay apart. Queries for whole messages share one column list, which messageOfRow
// decodes by position and appendMessages collects. Single messages are addressed by an id given as
// text, which must convert to an integer before a statement runs.
#define LUMESCA_MESSAGE_COLUMNS                                                                              \
    "ID, m_chatId, m_strOppositeSideName, m_strMessageBody, m_isFromSelf, m_messageStatus, m_strTime, "      \
    "m_oppositeChaterId, m_contentType, m_chatType, mediaPath, duration, timeTitleState, belongToDuration, " \
    "msgId, fileId"
// The conversation queries share this filter so that the list of chats and the messages inside
// them agree. Content type 4, which kHomeworkOfUser selects, is not in it, so a chat holding
// nothing but such rows counts as having no conversation.
#define LUMESCA_CONVERSATION_CONTENT "m_contentType IN (1, 2, 3, 6)"

// Eighteen columns and eighteen placeholders, bound by position in insertMessage. loginUserId is
// the twelfth, between mediaPath and duration, so a column added here needs its argument at the
// same place there.
constexpr const char* kInsertMessage =
    "INSERT INTO messageTable (ID, m_chatId, m_strOppositeSideName, m_strMessageBody, m_isFromSelf, "
    "m_messageStatus, m_strTime, m_oppositeChaterId, m_contentType, m_chatType, mediaPath, loginUserId, "
    "duration, timeTitleState, belongToDuration, msgId, fileId, isNeedTop) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// rowid settles equal times: two messages with the same m_strTime and rowids 7 and 9 come out as
// 7, 9. kLastOfConversation reverses both keys and so picks 9, the same message that ends this
// list.
constexpr const char* kConversation =
    "SELECT " LUMESCA_MESSAGE_COLUMNS
    " FROM messageTable WHERE loginUserId = ? AND m_chatId = ? AND " LUMESCA_CONVERSATION_CONTENT
    " ORDER BY m_strTime, rowid";
// The newest by the time it was written, as the conversation itself ends: a message that arrives late, and
// so gets a higher id, is not the last one. The conversation's time index gives it without a sort.
constexpr const char* kLastOfConversation =
    "SELECT " LUMESCA_MESSAGE_COLUMNS
    " FROM messageTable WHERE loginUserId = ? AND m_chatId = ? AND " LUMESCA_CONVERSATION_CONTENT
    " ORDER BY m_strTime DESC, rowid DESC LIMIT 1";
constexpr const char* kConversations =
    "SELECT DISTINCT m_chatId FROM messageTable WHERE loginUserId = ? AND " LUMESCA_CONVERSATION_CONTENT;
// Ordered by rowid, not by m_strTime, so a message that was stored late stands at a different
// place here than in its conversation.
constexpr const char* kAllOfUser =
    "SELECT " LUMESCA_MESSAGE_COLUMNS " FROM messageTable WHERE loginUserId = ? ORDER BY rowid";
constexpr const char* kHomeworkOfUser = "SELECT " LUMESCA_MESSAGE_COLUMNS
                                        " FROM messageTable WHERE loginUserId = ? AND m_contentType = 4 "
                                        "ORDER BY rowid";
constexpr const char* kConversationMessagesOfUser =
    "SELECT " LUMESCA_MESSAGE_COLUMNS
    " FROM messageTable WHERE loginUserId = ? AND " LUMESCA_CONVERSATION_CONTENT " ORDER BY rowid";

#undef LUMESCA_MESSAGE_COLUMNS
#undef LUMESCA_CONVERSATION_CONTENT

constexpr int kQuestionInvitation = ChatContentType::QuestionInvitation;

// Reads columns 0 to 15 in the order of LUMESCA_MESSAGE_COLUMNS; a column inserted in the middle
// of that list shifts every index after it. isNeedTop is written by insertMessage but is not in
// the list, so m_strIsNeedTop keeps its initial value in messages read back.
std::shared_ptr<ADTChatMessage> messageOfRow(const SqliteStatement& row) {
    auto message = std::make_shared<ADTChatMessage>();
    // The integer ID becomes text, 42 giving "42", the form in which the update and delete methods
    // take it back. A NULL id becomes an empty string instead of "0", which would look like a real
    // id.
    message->m_idInDB = row.isNull(0) ? std::string() : std::to_string(row.integer(0));
    message->m_chatId = row.text(1);
    message->m_strOppositeSideName = row.text(2);
    message->m_strMessageBody = row.text(3);
    message->m_isFromSelf = static_cast<int>(row.integer(4));
    message->m_messageStatus = static_cast<int>(row.integer(5));
    message->m_strTime = row.text(6);
    message->m_oppositeChaterId = row.text(7);
    message->m_contentType = static_cast<int>(row.integer(8));
    message->m_chatType = static_cast<int>(row.integer(9));
    message->m_strMediaPath = row.text(10);
    message->m_duration = row.integer(11);
    message->m_timeLabState = static_cast<int>(row.integer(12));
    message->m_strBelongToDuration = row.text(13);
    message->m_msgid = row.text(14);
    message->m_strFileId = row.text(15);
    return message;
}

// The returned reader holds a reference to the caller's list, so the list must outlive the read.
// Callers pass it straight into database::read with a local list, which meets this.
database::RowReader appendMessages(ChatMessages& messages) {
    return [&messages](const SqliteStatement& row) {
        messages.push_back(messageOfRow(row));
        return true;
    };
}

}  // namespace

// Returns false without writing when nobody is logged in. The owner of the row is taken from the
// scope, not from the message, so a message is filed under the current user whatever it carries.
bool SqliteDataManager::insertMessage(const ADTChatMessage& message) {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return false;
    }
    // The arguments follow the column order of kInsertMessage exactly. Many neighbours have the
    // same type, so two swapped arguments would still compile and put values into the wrong
    // columns.
    return database::write(connection_, kInsertMessage, database::storedMessageId(message.m_idInDB),
                           message.m_chatId, message.m_strOppositeSideName, message.m_strMessageBody,
                           message.m_isFromSelf, message.m_messageStatus, message.m_strTime,
                           message.m_oppositeChaterId, message.m_contentType, message.m_chatType,
                           message.m_strMediaPath, scope.userId(), message.m_duration, message.m_timeLabState,
                           message.m_strBelongToDuration, message.m_msgid, message.m_strFileId,
                           message.m_strIsNeedTop);
}

// Separates two outcomes that look alike: nullopt means no login or a failed read, while an empty
// list means the chat has no conversation messages. Rows gathered before a failure are dropped.
std::optional<ChatMessages> SqliteDataManager::queryAllMessagesWithChatId(std::string_view chatId) {
    const UserScope scope(*this);
    ChatMessages messages;
    if (!scope.isLoggedIn() ||
        !database::read(connection_, kConversation, appendMessages(messages), scope.userId(), chatId)) {
        return std::nullopt;
    }
    // messageOfRow does not set this flag, as it has no column in the list, so it is given a
    // definite value on each message here.
    for (const auto& message : messages) {
        message->m_isInsertLastSection = false;
    }
    return messages;
}

// Gives null when nobody is logged in, when the chat has no conversation messages, or when the
// read fails before it delivers a row; callers can't tell these apart.
std::shared_ptr<ADTChatMessage> SqliteDataManager::queryFinalMessageWithChatId_withContentType(
    std::string_view chatId, int /*unused*/) {
    const UserScope scope(*this);
    ChatMessages messages;
    if (scope.isLoggedIn()) {
        database::read(connection_, kLastOfConversation, appendMessages(messages), scope.userId(), chatId);
    }
    // The query has LIMIT 1, so the list holds at most one message and the front is the whole
    // result.
    return messages.empty() ? nullptr : messages.front();
}

// Builds the chat list in two stages: first the distinct chat ids, then one query per id for its
// last message. Three chats therefore cost four queries. The ids have no ORDER BY, so a caller
// that needs the chats in a certain order must sort the result.
std::optional<ChatMessages> SqliteDataManager::queryCellChatLastMsg(int unused) {
    const UserScope scope(*this);
    std::vector<std::string> chatIds;
    // The ids are copied out first, so the outer read has ended before the query for each chat
    // starts.
    const auto collect = [&chatIds](const SqliteStatement& row) {
        chatIds.push_back(row.text(0));
        return true;
    };
    if (!scope.isLoggedIn() || !database::read(connection_, kConversations, collect, scope.userId())) {
        return std::nullopt;
    }
    ChatMessages lastMessages;
    for (const auto& chatId : chatIds) {
        // This call builds a second UserScope while the one above is alive, so UserScope has to
        // allow nesting. A chat for which it returns null is left out, while a failure of the
        // first query makes the whole result nullopt.
        if (auto last = queryFinalMessageWithChatId_withContentType(chatId, unused)) {
            lastMessages.push_back(std::move(last));
        }
    }
    return lastMessages;
}

// Uses nothing of the message but its m_chatId. The count has no content filter: two unread rows
// of type 1 and one of type 4 in the same chat give 3, though the conversation shows two of them.
std::int64_t SqliteDataManager::numOfUnreadedMessageWithMsg(const ADTChatMessage* message) {
    const UserScope scope(*this);
    if (message == nullptr || !scope.isLoggedIn()) {
        return 0;
    }
    return database::firstInteger(
               connection_,
               "SELECT COUNT(*) FROM messageTable WHERE loginUserId = ? AND m_messageStatus = ? "
               "AND m_chatId = ?",
               scope.userId(), ChatMessageStatus::Unread, message->m_chatId)
        .value_or(0);
}

// Fills in the current user and leaves the id check and the write to
// updateMsgStatusOfUser_to_withCid, which opens a nested scope of its own.
bool SqliteDataManager::updateMsgStatusTo_withCid(int status, std::string_view messageId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() && updateMsgStatusOfUser_to_withCid(scope.userId(), status, messageId);
}

// Writes for the user named by the caller, who need not be the one logged in, so the login state
// is not checked here. An empty user id or a message id that does not convert gives false before
// any SQL runs.
bool SqliteDataManager::updateMsgStatusOfUser_to_withCid(std::string_view userId, int status,
                                                         std::string_view messageId) {
    const UserScope scope(*this);
    const auto id = database::messageIdOfText(messageId);
    return !userId.empty() && id &&
           database::write(connection_,
                           "UPDATE messageTable SET m_messageStatus = ? WHERE loginUserId = ? AND ID = ?",
                           status, std::string(userId), *id);
}

// Changes just the rows of the chat that are still unread; rows in another state, such as a failed
// or sent one, keep it. The status value is bound twice in different roles: first the new one,
// last the old one to match.
bool SqliteDataManager::updateMsgStatusTo_withChatid(int status, std::string_view chatId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(
               connection_,
               "UPDATE messageTable SET m_messageStatus = ? WHERE loginUserId = ? AND m_chatId = ? AND "
               "m_messageStatus = ?",
               status, scope.userId(), chatId, ChatMessageStatus::Unread);
}

// Replaces the stored media path of one message, for instance once its file lies somewhere else.
// The other columns stay as insertMessage wrote them.
bool SqliteDataManager::updateMsgUrlWith_withCid(std::string_view mediaPath, std::string_view messageId) {
    const UserScope scope(*this);
    const auto id = database::messageIdOfText(messageId);
    return scope.isLoggedIn() && id &&
           database::write(connection_,
                           "UPDATE messageTable SET mediaPath = ? WHERE loginUserId = ? AND ID = ?",
                           mediaPath, scope.userId(), *id);
}

// Has no content filter, so it also removes rows with this chat id that the conversation queries
// leave out, such as those of type 4.
bool SqliteDataManager::deleteAllMsgWithOppositeChatId(std::string_view chatId) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(connection_, "DELETE FROM messageTable WHERE loginUserId = ? AND m_chatId = ?",
                           scope.userId(), chatId);
}

bool SqliteDataManager::deleteAnMsgWith(std::string_view messageId) {
    const UserScope scope(*this);
    const auto id = database::messageIdOfText(messageId);
    return scope.isLoggedIn() && id &&
           database::write(connection_, "DELETE FROM messageTable WHERE loginUserId = ? AND ID = ?",
                           scope.userId(), *id);
}

// Asks whether some message of the given minute already carries the time label, meaning
// timeTitleState is 1. The search covers the user's whole table and not one chat, so a labelled
// message in chat A also answers true for a message of chat B with the same bucket.
bool SqliteDataManager::isHaveExistedShowtimeLabelMsg(std::string_view minuteBucket) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::exists(connection_,
                            "SELECT 1 FROM messageTable WHERE loginUserId = ? AND belongToDuration = ? AND "
                            "timeTitleState = 1 LIMIT 1",
                            scope.userId(), minuteBucket);
}

// Narrower than hasMessageWithId: a received message with this id gives false here and true there.
bool SqliteDataManager::hasOwnMessageWithId(std::string_view messageId) {
    return hasMessageRow(
        "SELECT 1 FROM messageTable WHERE loginUserId = ? AND ID = ? AND m_isFromSelf = 1 LIMIT 1", messageId);
}

bool SqliteDataManager::hasMessageWithId(std::string_view messageId) {
    return hasMessageRow("SELECT 1 FROM messageTable WHERE loginUserId = ? AND ID = ? LIMIT 1", messageId);
}

// The query must have exactly two placeholders, the user id first and the message id second,
// because the arguments are bound in that order for whichever text is passed. False also covers no
// login and an id that does not convert.
bool SqliteDataManager::hasMessageRow(const char* query, std::string_view messageId) {
    const UserScope scope(*this);
    const auto id = database::messageIdOfText(messageId);
    return scope.isLoggedIn() && id && database::exists(connection_, query, scope.userId(), *id);
}

// Chooses the query by kind: 7 takes every row of the user, 4 the rows of content type 4, and 8
// the conversation content. These numbers select a query; 7 and 8 are not compared with
// m_contentType. Other kinds give nullopt before the database is touched, the same value as for no
// login or a failed read.
std::optional<ChatMessages> SqliteDataManager::queryAllMessages(int kind) {
    const char* query = nullptr;
    // Kind 0 stands for 7, so both run kAllOfUser.
    switch (kind == 0 ? 7 : kind) {
        case 7:
            query = kAllOfUser;
            break;
        case 4:
            query = kHomeworkOfUser;
            break;
        case 8:
            query = kConversationMessagesOfUser;
            break;
        default:
            LOG_DEBUG("不知道此时是何种消息类型");
            return std::nullopt;
    }
    const UserScope scope(*this);
    ChatMessages messages;
    if (!scope.isLoggedIn() ||
        !database::read(connection_, query, appendMessages(messages), scope.userId())) {
        return std::nullopt;
    }
    return messages;
}

// Counts across all chats and content types, so unread homework is included: five unread rows of
// which two are homework give 5 here and 2 from numOfUnreadHomeworkNoti. No login and a missing
// result both read as 0.
std::int64_t SqliteDataManager::numOfUnreadedMessage() {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return 0;
    }
    return database::firstInteger(
               connection_, "SELECT COUNT(*) FROM messageTable WHERE loginUserId = ? AND m_messageStatus = ?",
               scope.userId(), ChatMessageStatus::Unread)
        .value_or(0);
}

std::int64_t SqliteDataManager::numOfUnreadHomeworkNoti() {
    const UserScope scope(*this);
    if (!scope.isLoggedIn()) {
        return 0;
    }
    return database::firstInteger(
               connection_,
               "SELECT COUNT(*) FROM messageTable WHERE loginUserId = ? AND m_contentType = ? "
               "AND m_messageStatus = ?",
               scope.userId(), ChatContentType::Homework, ChatMessageStatus::Unread)
        .value_or(0);
}

// Sets every homework row of the user whatever its present status, unlike
// updateMsgStatusTo_withChatid, which touches unread rows alone.
bool SqliteDataManager::updateAllHomeworkMsgStateTo(int status) {
    const UserScope scope(*this);
    return scope.isLoggedIn() &&
           database::write(
               connection_,
               "UPDATE messageTable SET m_messageStatus = ? WHERE loginUserId = ? AND m_contentType = ?",
               status, scope.userId(), ChatContentType::Homework);
}

// Setting the state to 1 makes the message count as labelled in isHaveExistedShowtimeLabelMsg;
// another value takes it out of that search.
bool SqliteDataManager::updateTimeTitleState_withCid(int state, std::string_view messageId) {
    const UserScope scope(*this);
    const auto id = database::messageIdOfText(messageId);
    return scope.isLoggedIn() && id &&
           database::write(connection_,
                           "UPDATE messageTable SET timeTitleState = ? WHERE loginUserId = ? AND ID = ?",
                           state, scope.userId(), *id);
}

// Falls back to 0, so an unknown message reads as having no time label. timeLabelStateWith runs
// the same query but falls back to 1; the two agree when the row gives a value, so choose between
// them by the answer wanted for a missing message.
int SqliteDataManager::checkTimeTitleStateWtiCid(std::string_view messageId) {
    const UserScope scope(*this);
    const auto id = database::messageIdOfText(messageId);
    if (!scope.isLoggedIn() || !id) {
        return 0;
    }
    return static_cast<int>(
        database::firstInteger(connection_,
                               "SELECT timeTitleState FROM messageTable WHERE loginUserId = ? AND ID = ?",
                               scope.userId(), *id)
            .value_or(0));
}

// Falls back to 1 for no login, an id that does not convert or a missing row, the opposite of
// checkTimeTitleStateWtiCid.
int SqliteDataManager::timeLabelStateWith(std::string_view messageId) {
    const UserScope scope(*this);
    const auto id = database::messageIdOfText(messageId);
    if (!scope.isLoggedIn() || !id) {
        return 1;
    }
    return static_cast<int>(
        database::firstInteger(connection_,
                               "SELECT timeTitleState FROM messageTable WHERE loginUserId = ? AND ID = ?",
                               scope.userId(), *id)
            .value_or(1));
}

// Gives the invitation with the highest rowid, or null if there is none. Just the message id, the
// time and the content type are filled in; the body stays unset, unlike in queryAllAnswerAT.
std::shared_ptr<ADTChatMessage> SqliteDataManager::queryQuestionMsg() {
    const UserScope scope(*this);
    std::shared_ptr<ADTChatMessage> question;
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT msgId, m_strTime FROM messageTable WHERE loginUserId = ? AND m_contentType = ? "
            "ORDER BY rowid DESC LIMIT 1",
            [&question](const SqliteStatement& row) {
                question = std::make_shared<ADTChatMessage>();
                question->m_msgid = row.text(0);
                question->m_strTime = row.text(1);
                // The query filters on this value and does not select it, so it is set from the
                // constant.
                question->m_contentType = kQuestionInvitation;
                return false;
            },
            scope.userId(), kQuestionInvitation);
    }
    return question;
}

// Lists the invitations in rowid order, so the one queryQuestionMsg returns comes last. No login
// gives an empty list, and the result of the read is not reported.
ChatMessages SqliteDataManager::queryAllAnswerAT() {
    const UserScope scope(*this);
    ChatMessages questions;
    if (scope.isLoggedIn()) {
        database::read(
            connection_,
            "SELECT msgId, m_strTime FROM messageTable WHERE loginUserId = ? AND m_contentType = ? ORDER BY "
            "rowid",
            [&questions](const SqliteStatement& row) {
                auto question = std::make_shared<ADTChatMessage>();
                question->m_msgid = row.text(0);
                question->m_strTime = row.text(1);
                // The text is fixed and replaces whatever body the row has. The sender flag and
                // the label state below are constants in the same way, so the stored values of
                // these columns do not show up here.
                question->m_strMessageBody = "有好友@您,邀请您回答问题";
                question->m_isFromSelf = 0;
                question->m_contentType = kQuestionInvitation;
                question->m_timeLabState = 1;
                questions.push_back(std::move(question));
                return true;
            },
            scope.userId(), kQuestionInvitation);
    }
    return questions;
}

}  // namespace lumesca
