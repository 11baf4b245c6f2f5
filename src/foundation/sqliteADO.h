/*
 * Gives features a set of static calls on the local database, so no caller has to hold a database
 * object. The inline calls pass their arguments unchanged to the one SqliteDataManager and return
 * its result as it comes. They check, log and catch nothing, so the outcome has to be read from
 * the return value. Operations declared without a body do more than a plain inline hand-over can
 * show. The application's launch calls initDatabase before it makes the login screen, so the
 * tables are ready before any feature screen asks for them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/SqliteDataManager.h"

namespace lumesca {

// The front through which features use the local database. Most operations hand over to the
// SqliteDataManager operation of the same name (see there); a few do more: the time-label fields of a
// chat message, the server's class contact lists turned into member and group rows, a question
// invitation, and a recent contact moved to the newest row. Every call reaches the shared manager, which
// opens the database on first use.
class sqliteADO {
  public:
    // No object can be made: the operations are all static, and the class has no data members that
    // an instance could carry.
    sqliteADO() = delete;

    // Opens the database and brings its tables up to date; start-up calls it once.
    static void initDatabase();

    // Stores a message, first giving it the current minute bucket and a time label when no message of
    // the user in that bucket has one yet.
    static bool insertMessage(ADTChatMessage& message);
    // The pointer can be empty, so test it before reading the message. Ownership is shared, so a
    // message that is returned stays valid for as long as the caller holds it.
    static std::shared_ptr<ADTChatMessage> queryFinalMessageWithChatId(std::string_view chatId);
    static bool deleteAllMessagesWith(std::string_view chatId);

    // Replaces the group's members (in the logged-in user's current role) with the server's member list,
    // all or nothing. False for an empty list or when any member could not be stored.
    static bool saveContactToDB_withGroupID(const nlohmann::json& members, std::string_view groupId);
    // Stores one class of the server's contact lists as a group.
    static bool saveGroupToDB(const nlohmann::json& classInfo);
    // Makes the contact the newest recent contact.
    static bool insertHistoryContactWith(const ADTIMContacter& contact);
    // Stores an invitation to answer a question ("type" 4, its id under "type_id"); false otherwise.
    static bool insertAskAtInfo(const nlohmann::json& invitation);

    // ---- Chat messages ----
    static std::optional<ChatMessages> queryCellChatLastMsg(int unused) {
        return manager().queryCellChatLastMsg(unused);
    }
    // An empty optional and an optional holding an empty list are different answers. Test the
    // optional before dereferencing it, then test the list.
    static std::optional<ChatMessages> queryAllMessagesWithChatId(std::string_view chatId) {
        return manager().queryAllMessagesWithChatId(chatId);
    }
    // Takes a pointer rather than a reference and passes it on as it stands, so a null would reach
    // the manager too.
    static std::int64_t numOfUnreadedMessageWithMsg(const ADTChatMessage* message) {
        return manager().numOfUnreadedMessageWithMsg(message);
    }
    // Takes a message id, while updateMsgStatusTo_withChatid takes a chat id. Both have the same
    // parameter types, so calling the wrong one, or passing the wrong kind of id, still compiles.
    static bool updateMsgStatusTo_withCid(int status, std::string_view messageId) {
        return manager().updateMsgStatusTo_withCid(status, messageId);
    }
    // The status stands between the two ids. Both ids are plain text, so exchanging user and
    // message gives no compile error.
    static bool updateMsgStatusOfUser_to_withCid(std::string_view userId, int status, std::string_view messageId) {
        return manager().updateMsgStatusOfUser_to_withCid(userId, status, messageId);
    }
    static bool updateMsgStatusTo_withChatid(int status, std::string_view chatId) {
        return manager().updateMsgStatusTo_withChatid(status, chatId);
    }
    // The new path comes first and the message it belongs to second, as in the status updates
    // above. With two text arguments the compiler cannot notice a swap.
    static bool updateMsgUrlWith_withCid(std::string_view mediaPath, std::string_view messageId) {
        return manager().updateMsgUrlWith_withCid(mediaPath, messageId);
    }
    static bool deleteAnMsgWith(std::string_view messageId) { return manager().deleteAnMsgWith(messageId); }
    static bool isHaveExistedShowtimeLabelMsg(std::string_view minuteBucket) {
        return manager().isHaveExistedShowtimeLabelMsg(minuteBucket);
    }
    static std::optional<ChatMessages> queryAllMessages(int kind) { return manager().queryAllMessages(kind); }
    static bool hasOwnMessageWithId(std::string_view messageId) { return manager().hasOwnMessageWithId(messageId); }
    static bool hasMessageWithId(std::string_view messageId) { return manager().hasMessageWithId(messageId); }
    static std::int64_t numOfUnreadedMessage() { return manager().numOfUnreadedMessage(); }
    static std::int64_t numOfUnreadHomeworkNoti() { return manager().numOfUnreadHomeworkNoti(); }
    static bool updateTimeTitleState_withCid(int state, std::string_view messageId) {
        return manager().updateTimeTitleState_withCid(state, messageId);
    }
    // A plain int has no separate form for "no such message", unlike the optionals above. Whatever
    // number the manager gives for that case reaches the caller unmarked.
    static int checkTimeTitleStateWtiCid(std::string_view messageId) {
        return manager().checkTimeTitleStateWtiCid(messageId);
    }
    // Takes only the new status and neither a message id nor a chat id, so a caller cannot narrow
    // the change from here.
    static bool updateAllHomeworkMsgStateTo(int status) {
        return manager().updateAllHomeworkMsgStateTo(status);
    }
    static int timeLabelStateWith(std::string_view messageId) {
        return manager().timeLabelStateWith(messageId);
    }
    static std::shared_ptr<ADTChatMessage> queryQuestionMsg() { return manager().queryQuestionMsg(); }
    // Returns a bare list where queryAllMessages returns an optional, so an empty result cannot
    // tell the caller whether nothing matched or the query failed.
    static ChatMessages queryAllAnswerAT() { return manager().queryAllAnswerAT(); }

    // ---- Classes, members and recent contacts ----
    static bool clearContactTable() { return manager().clearContactTable(); }
    // Makes just this one call. Removing the group's own row is a separate operation,
    // clearGroupTableWithGroupId, and nothing here joins the two into one step.
    static bool clearContactTableWithGroupId(std::string_view groupId) {
        return manager().clearContactTableWithGroupId(groupId);
    }
    static bool clearGroupTableWithGroupId(std::string_view groupId) {
        return manager().clearGroupTableWithGroupId(groupId);
    }
    static Groups queryAllGroupFromDB() { return manager().queryAllGroupFromDB(); }
    static std::shared_ptr<ADTIMGroup> queryGroupWith(std::string_view groupId) {
        return manager().queryGroupWith(groupId);
    }
    static std::optional<std::string> nameOfGroup(std::string_view groupId) {
        return manager().nameOfGroup(groupId);
    }
    static Contacters queryAllContactFromDBWith(std::string_view groupId) {
        return manager().queryAllContactFromDBWith(groupId);
    }
    static std::shared_ptr<ADTIMContacter> queryChaterWithUserId(std::string_view memberId) {
        return manager().queryChaterWithUserId(memberId);
    }
    static Contacters queryAllHistoryContacts() { return manager().queryAllHistoryContacts(); }
    static int numOfGroupMember(std::string_view groupId) { return manager().numOfGroupMember(groupId); }
    static bool isExistedGroupWith(std::string_view groupId) { return manager().isExistedGroupWith(groupId); }
    static bool isNeedQueryContactsAndGroupData() { return manager().isNeedQueryContactsAndGroupData(); }
    // Returns a list for a member id, where queryChaterWithUserId returns a single contact for the
    // same kind of key. Use this one when more than one row may matter.
    static std::optional<Contacters> queryContactsWithUserId(std::string_view memberId) {
        return manager().queryContactsWithUserId(memberId);
    }
    static Contacters queryContacterWith(std::string_view searchText) {
        return manager().queryContacterWith(searchText);
    }
    // Takes the whole contact rather than an id, as insertHistoryContactWith does, so the caller
    // needs the contact object in hand to remove it.
    static bool deleteHistoryContactWith(const ADTIMContacter& contact) {
        return manager().deleteHistoryContactWith(contact);
    }

    // ---- Accounts and children ----
    static bool insertUserTB_withPassword_withUserId_withUserType(std::string_view account,
                                                                  std::string_view password,
                                                                  std::string_view userId,
                                                                  std::string_view userType) {
        // The order is account, password, user id, user type. All four are text, so only the
        // position tells them apart.
        return manager().insertUserTB_withPassword_withUserId_withUserType(account, password, userId,
                                                                           userType);
    }
    // Keyed by account, while the auto-login and login-return records are keyed by user id. This
    // call reaches none of those deletions, so a caller clearing everything about a user makes
    // each call itself.
    static bool deleteUserWithName(std::string_view account) { return manager().deleteUserWithName(account); }
    // An empty optional is not the same as a JSON null or an empty JSON array: the first means
    // there is no JSON value at all, so it must be tested first.
    static std::optional<nlohmann::json> queryAllUser() { return manager().queryAllUser(); }
    // The password comes first here, but second in
    // insertUserTB_withPassword_withUserId_withUserType. Copying the argument order from there
    // would exchange the two without a compile error.
    static bool updateUserWithPassword_withName(std::string_view password, std::string_view account) {
        return manager().updateUserWithPassword_withName(password, account);
    }
    static bool saveUserChildrenInfo(const LoginUserChildrenInfoDTO& child) {
        return manager().saveUserChildrenInfo(child);
    }
    static std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>> queryUserChildrenInfo(
        std::string_view parentId) {
        return manager().queryUserChildrenInfo(parentId);
    }
    // Changes one column per call, for the child and parent named together. A caller changing two
    // columns makes two calls, and the first change is not undone here if the second returns
    // false.
    static bool modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr(std::string_view childId,
                                                                         std::string_view parentId,
                                                                         std::string_view column,
                                                                         std::string_view value) {
        return manager().modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr(childId, parentId, column,
                                                                                  value);
    }
    static bool deleteUserChildrenInfo(std::string_view parentId) {
        return manager().deleteUserChildrenInfo(parentId);
    }
    static bool deleteAllUser() { return manager().deleteAllUser(); }
    static bool updateUserWithName_withUserId(std::string_view account, std::string_view userId) {
        return manager().updateUserWithName_withUserId(account, userId);
    }
    static bool saveUserAutoLoginInfo(const AutoLoginInfoDTO& info) {
        return manager().saveUserAutoLoginInfo(info);
    }
    static std::shared_ptr<AutoLoginInfoDTO> queryUserAutoLoginInfo(std::string_view userId) {
        return manager().queryUserAutoLoginInfo(userId);
    }
    // The column is chosen by its name as text, so a misspelt name shows up only at run time. The
    // value is passed as text too, whatever the column holds.
    static bool modifyUserAutoLoginInfo_lineNameStr_lineValueStr(std::string_view userId,
                                                                 std::string_view column,
                                                                 std::string_view value) {
        return manager().modifyUserAutoLoginInfo_lineNameStr_lineValueStr(userId, column, value);
    }
    static bool deleteUserAutoLoginInfo(std::string_view userId) {
        return manager().deleteUserAutoLoginInfo(userId);
    }
    static bool saveLoginUserReturnInfo(const LoginReturnInfoDTO& info) {
        return manager().saveLoginUserReturnInfo(info);
    }
    // Test the pointer before use. The record is found by user id, the same key that modifies and
    // deletes it below.
    static std::shared_ptr<LoginReturnInfoDTO> queryLoginUserReturnInfo(std::string_view userId) {
        return manager().queryLoginUserReturnInfo(userId);
    }
    static bool modifyLoginUserReturnInfo_lineNameStr_lineValueStr(std::string_view userId,
                                                                   std::string_view column,
                                                                   std::string_view value) {
        return manager().modifyLoginUserReturnInfo_lineNameStr_lineValueStr(userId, column, value);
    }
    static bool deleteLoginuserreturnInfo(std::string_view userId) {
        return manager().deleteLoginuserreturnInfo(userId);
    }

    // ---- Home-grid functions, watched videos, unfinished answers ----
    static nlohmann::json queryAllAddedApps() { return manager().queryAllAddedApps(); }
    static nlohmann::json queryAllApps() { return manager().queryAllApps(); }
    static bool addAnApp(std::string_view functionId) { return manager().addAnApp(functionId); }
    // Takes the name, whereas addAnApp takes the function id. The text used to add a function is
    // therefore not, in general, the text to delete it with.
    static bool deleteAnApp(std::string_view name) { return manager().deleteAnApp(name); }
    // Accepts either kind of key, so it can be asked with the id given to addAnApp or with the
    // name given to deleteAnApp.
    static bool isSaveInDBWith(std::string_view nameOrFunctionId) {
        return manager().isSaveInDBWith(nameOrFunctionId);
    }
    static bool addDefaultFun() { return manager().addDefaultFun(); }
    static bool insertPlayHistory_WithCover_WithTitle_WithTime(std::string_view videoId,
                                                               std::string_view cover, std::string_view title,
                                                               std::string_view playTime) {
        return manager().insertPlayHistory_WithCover_WithTitle_WithTime(videoId, cover, title, playTime);
    }
    static bool deleteVideoHistoryWith(std::string_view videoId) {
        return manager().deleteVideoHistoryWith(videoId);
    }
    static nlohmann::json queryAllVideoHistory() { return manager().queryAllVideoHistory(); }
    // Student id comes before question id here, but unCompletedHomeworkWith_WithStudentId takes
    // the question first. Saving with ("text", "s1", "q1") is therefore read back with ("q1",
    // "s1"); keeping the same order would ask for the wrong pair.
    static bool saveUnCompletedHomework_WithStudentId_WithQuestionId(std::string_view content,
                                                                     std::string_view studentId,
                                                                     std::string_view questionId) {
        return manager().saveUnCompletedHomework_WithStudentId_WithQuestionId(content, studentId, questionId);
    }
    static std::optional<nlohmann::json> unCompletedHomeworkWith_WithStudentId(std::string_view questionId,
                                                                               std::string_view studentId) {
        return manager().unCompletedHomeworkWith_WithStudentId(questionId, studentId);
    }
    // Takes the question id alone, without the student id that saving and reading need, so a
    // caller cannot limit the deletion to one student from here.
    static bool deleteRecordWith(std::string_view questionId) {
        return manager().deleteRecordWith(questionId);
    }

    // ---- Last recipients ----
    static bool saveHomeAndSchoolSendInfo(const HomeAndSchoolSendInfoDTO& info) {
        return manager().saveHomeAndSchoolSendInfo(info);
    }
    // The send type is the only key, so one call yields at most one record, and
    // deleteHomeAndSchoolSendInfoTable takes the same key. Test the pointer before use.
    static std::shared_ptr<HomeAndSchoolSendInfoDTO> queryHomeAndSchoolSendInfo(std::string_view sendType) {
        return manager().queryHomeAndSchoolSendInfo(sendType);
    }
    static bool deleteHomeAndSchoolSendInfoTable(std::string_view sendType) {
        return manager().deleteHomeAndSchoolSendInfoTable(sendType);
    }

  private:
    // Asked anew on every call, so no reference is stored here that could be set up too early
    // during static initialisation. The inline operations all go through it.
    static SqliteDataManager& manager() { return SqliteDataManager::sharedInstance(); }
};

}  // namespace lumesca
