/*
 * Stores chat messages, contacts and class groups through the database manager, after turning
 * server JSON into the app's records. Helpers build one contact or group from a JSON object, and
 * the public methods check the input's shape before they write. Replacing a group's members or a
 * history contact takes several statements, so those run inside a transaction that counts only
 * once it is committed. Failure is reported by a false result.
 */
#include "foundation/sqliteADO.h"

#include <fmt/format.h>

#include "foundation/DictionaryValueCheck.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "foundation/PinyinUtil.h"

namespace lumesca {
namespace {

// The app's code on the chat service: it prefixes every chat address and class group id.
constexpr std::string_view kChatAppCode = "1034";

// A key without a usable value gives an empty text, so the contact fields are always set to some
// string.
std::string filteredText(const nlohmann::json& dictionary, std::string_view key) {
    return stringWithFilted(dictionary, key).value_or(std::string());
}

ADTIMContacter contacterOfServerMember(const nlohmann::json& member, std::string_view groupId) {
    ADTIMContacter contacter;
    contacter.m_strGroupId = std::string(groupId);
    // An underscore joins the code and the id here, so userid 57 becomes 1034_57; an empty userid
    // leaves 1034_ alone.
    contacter.m_strId = fmt::format("{}_{}", kChatAppCode, filteredText(member, "userid"));
    contacter.m_strRemoteId = fmt::format("{}_{}", kChatAppCode, filteredText(member, "remoteid"));
    contacter.m_strName = filteredText(member, "name");
    contacter.m_strMid = filteredText(member, "mid");
    contacter.m_strType = filteredText(member, "type");
    contacter.m_strRole = filteredText(member, "role");
    contacter.m_strDn = filteredText(member, "dn");
    contacter.m_strLoginType = filteredText(member, "login_type");
    contacter.m_studentid = filteredText(member, "studentid");
    contacter.m_studentname = filteredText(member, "studentname");
    contacter.m_student_relation = filteredText(member, "student_relation");
    // A short number that reads as 0 is stored as an empty text.
    contacter.m_strShortDn =
        integerForKey(member, "short_dn") != 0 ? filteredText(member, "short_dn") : std::string();
    contacter.m_isOpen_phone = integerForKey(member, "isopen_phone") != 0;
    // Derived from the name, so the name must be filled in first.
    contacter.m_pinyin = PinyinUtil::transChineseStringToPingyin(contacter.m_strName);
    return contacter;
}

ADTIMGroup groupOfServerClass(const nlohmann::json& classInfo) {
    ADTIMGroup group;
    // Unlike a contact's address, a group id has no underscore: classid 88 becomes 103488. Code
    // that compares or looks up group ids must use this same form.
    group.m_strGroupId = fmt::format("{}{}", kChatAppCode, integerForKey(classInfo, "classid"));
    group.m_strId = stringForKey(classInfo, "id");
    group.m_strGroupName = stringForKey(classInfo, "name");
    group.m_strRole = stringForKey(classInfo, "role");
    group.m_strSchoolName = stringForKey(classInfo, "school_name");
    group.m_strType = stringForKey(classInfo, "type");
    group.m_strNewClassId = stringForKey(classInfo, "newclassid");
    group.m_stuNum = stringForKey(classInfo, "studentnum");
    // Only exactly 1 sets this flag, whereas the open-phone flag of a contact accepts any value
    // other than 0.
    group.m_isHasShortDn = integerForKey(classInfo, "is_shortdn") == 1;
    return group;
}

}  // namespace

void sqliteADO::initDatabase() {
    manager();
}

bool sqliteADO::insertMessage(ADTChatMessage& message) {
    SqliteDataManager& database = manager();
    // One hold of the lock for the test and the store, so no other message takes the label in between.
    const SqliteDataManager::UserScope scope(database);
    // The time line follows the minute the message was written: older messages that arrive together each
    // keep their own, rather than all joining the minute of their arrival without a line of their own.
    auto bucket = LocalTimeUtil::minuteBucketKey(message.m_strTime);
    // A written time that yields no minute key falls back to the current minute, and if that fails
    // too the key is empty.
    if (!bucket) {
        bucket = LocalTimeUtil::minuteBucketKey(LocalTimeUtil::getCurrentTime());
    }
    message.m_strBelongToDuration = bucket.value_or(std::string());
    // The first message stored for a minute gets 1 and later ones get 0. The test must come before
    // the insert, or the message could find itself. Both fields are written into the caller's
    // message as well.
    message.m_timeLabState = database.isHaveExistedShowtimeLabelMsg(message.m_strBelongToDuration) ? 0 : 1;
    return database.insertMessage(message);
}

std::shared_ptr<ADTChatMessage> sqliteADO::queryFinalMessageWithChatId(std::string_view chatId) {
    return manager().queryFinalMessageWithChatId_withContentType(chatId, 7);
}

bool sqliteADO::deleteAllMessagesWith(std::string_view chatId) {
    return manager().deleteAllMsgWithOppositeChatId(chatId);
}

bool sqliteADO::saveContactToDB_withGroupID(const nlohmann::json& members, std::string_view groupId) {
    // An empty list is refused before anything is cleared, so it cannot wipe the stored members of
    // a group.
    if (!members.is_array() || members.empty()) {
        return false;
    }
    SqliteDataManager& database = manager();
    // Clearing the old members and saving the new ones belong to one transaction, so a failure
    // halfway does not leave a partly filled group.
    SqliteDataManager::Transaction transaction(database);
    if (!transaction.active() || !database.clearContactTableWithGroupId(groupId)) {
        return false;
    }
    for (const auto& member : members) {
        if (!member.is_object()) {
            LOG_DEBUG("a member of group {} that is not a dictionary is left out", groupId);
            continue;
        }
        if (!database.saveContactToDB(contacterOfServerMember(member, groupId))) {
            return false;  // the group keeps the members it had
        }
    }
    return transaction.commit();
}

bool sqliteADO::saveGroupToDB(const nlohmann::json& classInfo) {
    if (!classInfo.is_object()) {
        return false;
    }
    return manager().saveGroupToDB(groupOfServerClass(classInfo));
}

bool sqliteADO::insertHistoryContactWith(const ADTIMContacter& contact) {
    SqliteDataManager& database = manager();
    // The chain stops at the first step that fails, so the commit is reached only after both the
    // delete and the insert succeed. Deleting first lets a contact that is already in the history
    // be replaced, not added twice.
    SqliteDataManager::Transaction transaction(database);
    return transaction.active() && database.deleteHistoryContactWith(contact) &&
           database.insertHistoryContactWith(contact) && transaction.commit();
}

bool sqliteADO::insertAskAtInfo(const nlohmann::json& invitation) {
    // Only invitations of type 4 are stored; other types return false and write nothing.
    if (!invitation.is_object() || integerForKey(invitation, "type") != 4) {
        return false;
    }
    ADTChatMessage question;
    question.m_strTime = LocalTimeUtil::getCurrentTime();
    question.m_contentType = ChatContentType::QuestionInvitation;
    question.m_msgid = stringForKey(invitation, "type_id");
    // This goes straight to the manager, not through the insertMessage above, so no minute key or
    // time label is worked out for the question.
    return manager().insertMessage(question);
}

}  // namespace lumesca
