#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/AutoLoginInfoDTO.h"
#include "foundation/ChatDeletion.h"
#include "foundation/HomeAndSchoolSendInfoDTO.h"
#include "foundation/LoginReturnInfoDTO.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/NewMsgModel.h"
#include "platform/db/SqliteSavepoint.h"

namespace lumesca {

class SqliteConnection;

using ChatMessages = std::vector<std::shared_ptr<ADTChatMessage>>;
using Contacters = std::vector<std::shared_ptr<ADTIMContacter>>;
using Groups = std::vector<std::shared_ptr<ADTIMGroup>>;

// The one object through which the app reads and writes its local tables, on the connection that
// SpeSqliteUpdateManager opened.
//
// Rows belong to users: every table but the device-wide userTable has a per-user column, and every
// operation reads and writes only the logged-in user's rows (LoginUserUtil::userId, and for the member
// table also LoginUserUtil::userType), read anew at each operation; the account tables keyed by a parent
// or user id use the id the caller gives. With nobody logged in, per-user reads find nothing and per-user
// writes store nothing and answer false.
//
// Values are always bound, never placed into statement text; column names that callers choose are checked
// against the table's own columns; LIKE patterns match the search text literally. Operations of several
// statements run in one transaction and report the real result.
//
// Every operation holds the manager's recursive lock for its whole run, so calls from several threads run
// one after the other; the lock is recursive because a group read loads its members through sqliteADO.
// To run several operations as one unit, hold a Transaction (or, for reads and single writes, a UserScope)
// around them: the lock is held once and the logged-in user is read once for all of them.
class SqliteDataManager {
  public:
    // The process's manager, made on first use; making it opens and sets up the database.
    static SqliteDataManager& sharedInstance();
    // Closes the database and forgets the manager (and the schema manager), so that the next use opens it
    // again from the current sandbox: an app restart, for tests. No operation may be running.
    static void resetSharedInstance();

    SqliteDataManager();
    SqliteDataManager(const SqliteDataManager&) = delete;
    SqliteDataManager& operator=(const SqliteDataManager&) = delete;
    ~SqliteDataManager();

    // Holds the manager's lock, and remembers the logged-in user from its first use until the outermost
    // scope ends.
    class UserScope {
      public:
        explicit UserScope(SqliteDataManager& manager);
        UserScope(const UserScope&) = delete;
        UserScope& operator=(const UserScope&) = delete;
        ~UserScope();

        const std::string& userId() const;    // empty when nobody is logged in
        const std::string& userType() const;  // "1" teacher, "3" parent
        bool isLoggedIn() const { return !userId().empty(); }

      private:
        SqliteDataManager& manager_;
        std::unique_lock<std::recursive_mutex> lock_;
    };

    // A UserScope whose writes are kept only when commit() succeeds, undone otherwise. Transactions nest:
    // an operation that opens its own inside a caller's joins it as a savepoint.
    class Transaction {
      public:
        explicit Transaction(SqliteDataManager& manager);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

        const UserScope& scope() const { return scope_; }
        // False when the database is not open or the transaction could not begin.
        bool active() const;
        bool commit();

      private:
        UserScope scope_;
        std::optional<SqliteSavepoint> savepoint_;
    };

    // Statement text without values; false (and a log line) on failure.
    bool execSql(std::string_view sql);
    bool createTable(std::string_view sql);

    // ---- Chat messages (messageTable) ----
    // The conversations show text, audio, picture and location messages only.
    bool insertMessage(const ADTChatMessage& message);
    // A conversation in time order (ties in storing order), marked as history; nothing when the database
    // is not open or nobody is logged in.
    std::optional<ChatMessages> queryAllMessagesWithChatId(std::string_view chatId);
    // The conversation's message with the highest id (messages without an id are never the last), or
    // nothing; the integer is not used.
    std::shared_ptr<ADTChatMessage> queryFinalMessageWithChatId_withContentType(std::string_view chatId,
                                                                                int unused);
    // The last message of each conversation; nothing when the database is not open or nobody is logged in.
    std::optional<ChatMessages> queryCellChatLastMsg(int unused);
    // Unread messages of the record's conversation, whatever their content; 0 without a record.
    std::int64_t numOfUnreadedMessageWithMsg(const ADTChatMessage* message);
    // Message ids are the decimal texts of m_idInDB; any other text matches no message.
    bool updateMsgStatusTo_withCid(int status, std::string_view messageId);
    // The same for a message of the user with that id, whoever is logged in now: a send's result that comes
    // after its account left lands on that account's row.
    bool updateMsgStatusOfUser_to_withCid(std::string_view userId, int status, std::string_view messageId);
    // Marks the conversation's unread messages with the status.
    bool updateMsgStatusTo_withChatid(int status, std::string_view chatId);
    bool updateMsgUrlWith_withCid(std::string_view mediaPath, std::string_view messageId);
    bool deleteAllMsgWithOppositeChatId(std::string_view chatId);
    bool deleteAnMsgWith(std::string_view messageId);
    // Whether a message of the minute bucket already shows a time label.
    bool isHaveExistedShowtimeLabelMsg(std::string_view minuteBucket);
    // Whether the user has a row of their own under that id.
    bool hasOwnMessageWithId(std::string_view messageId);
    // Whether the user has a row under that id, their own or one received.
    bool hasMessageWithId(std::string_view messageId);
    // Kind 7 (or 0): every message; 4: homework notices; 8: conversation messages. Nothing for another
    // kind.
    std::optional<ChatMessages> queryAllMessages(int kind);
    std::int64_t numOfUnreadedMessage();
    std::int64_t numOfUnreadHomeworkNoti();
    bool updateAllHomeworkMsgStateTo(int status);
    bool updateTimeTitleState_withCid(int state, std::string_view messageId);
    // The message's time-label state; 0 when there is no such message.
    int checkTimeTitleStateWtiCid(std::string_view messageId);
    // The message's time-label state; 1 when there is no such message.
    int timeLabelStateWith(std::string_view messageId);
    // The newest question invitation (id and time only), or nothing.
    std::shared_ptr<ADTChatMessage> queryQuestionMsg();
    ChatMessages queryAllAnswerAT();

    // ---- Chat deletions (chatDeletionTable) ----
    // Keeps the deletion and deletes the user's rows it covers (the chat's, or the one message's), in one
    // transaction: whichever moment the app ends at, the rows are either there with nothing kept, or gone
    // with the deletion kept for the kit's side to be finished from.
    bool deleteMessagesKeepingDeletion(const ChatDeletion& deletion);
    // The logged-in user's deletions, oldest first: every one, or those the kit has not finished.
    std::vector<ChatDeletion> queryChatDeletions();
    std::vector<ChatDeletion> queryChatDeletionsUnfinishedInKit();
    // Marks a deletion of the user's as finished in the kit, whoever is logged in now; it stays kept, so
    // that a copy of what it deleted is known wherever it comes from.
    bool markChatDeletionFinishedInKitOfUser(std::string_view userId, const ChatDeletion& deletion);

    // ---- Classes, members, recent contacts and receive settings ----
    // Replaces the group's row.
    bool saveGroupToDB(const ADTIMGroup& group);
    bool clearGroupTableWithGroupId(std::string_view groupId);
    // Adds a member row under the logged-in user and role.
    bool saveContactToDB(const ADTIMContacter& member);
    // Removes the group's member rows of the logged-in user's current role.
    bool clearContactTableWithGroupId(std::string_view groupId);
    // Removes every group and member row of the logged-in user.
    bool clearContactTable();
    // The user's groups, with members, that list the user in the user's own role.
    Groups queryAllGroupFromDB();
    std::shared_ptr<ADTIMGroup> queryGroupWith(std::string_view groupId);
    std::optional<std::string> nameOfGroup(std::string_view groupId);
    // The group's members stored under any role of the user.
    Contacters queryAllContactFromDBWith(std::string_view groupId);
    Contacters queryAllContact();
    // Members whose name contains the text literally; every member for the empty text.
    Contacters queryAllContact_(std::string_view searchText);
    Contacters queryAllContactCanBeInvited();
    bool updataContactLoginType_withID(std::string_view loginType, std::string_view memberId);
    // Whether the member's phone number is shown to the parents of the class `groupId`, as the server took it.
    bool updateContactOpenPhone_withGroupId(std::string_view groupId, std::string_view memberId, bool open);
    std::shared_ptr<ADTIMContacter> queryChaterWithUserId(std::string_view memberId);
    bool insertHistoryContactWith(const ADTIMContacter& contact);
    bool deleteHistoryContactWith(const ADTIMContacter& contact);
    // Oldest first; every one with login type "2".
    Contacters queryAllHistoryContacts();
    int tipLevel(std::string_view chatId);
    int numOfGroupMember(std::string_view groupId);
    bool isExistedGroupWith(std::string_view groupId);
    // Whether neither groups nor members are stored for the user.
    bool isNeedQueryContactsAndGroupData();
    std::optional<Contacters> queryContactsWithUserId(std::string_view memberId);
    // Members of group "0" whose name contains the text literally.
    Contacters queryContacterWith(std::string_view searchText);
    bool isNeedTopWithGroupId(std::string_view groupId);
    int topLevel(std::string_view groupId);
    int maxTopLevel();
    bool updateGroupToNeedTop(std::string_view groupId);
    bool updateGroupToNormal(std::string_view groupId);
    bool deleteGroupMsgTip(std::string_view chatId);
    bool updateGroupMsgTip_withGroupId(int setting, std::string_view chatId);

    // ---- Accounts on this device, children, saved logins and replies ----
    // Stores the account once, as the newest row. The avatar is the logged-in user's.
    bool insertUserTB_withPassword_withUserId_withUserType(std::string_view account,
                                                           std::string_view password, std::string_view userId,
                                                           std::string_view userType);
    bool deleteUserWithName(std::string_view account);
    // {"userName", "passWord", "userId", "userType", "headUrl"} per account, oldest first; nothing when the
    // database is not open.
    std::optional<nlohmann::json> queryAllUser();
    // Sets the account's password and the logged-in user's id.
    bool updateUserWithPassword_withName(std::string_view password, std::string_view account);
    // Sets the account's saved password and nothing else of its row.
    bool replaceUserPassword(std::string_view account, std::string_view password);
    bool saveUserChildrenInfo(const LoginUserChildrenInfoDTO& child);
    std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>> queryUserChildrenInfo(std::string_view parentId);
    // Sets one column (any but the parent and child ids) of the child's row.
    bool modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr(std::string_view childId,
                                                                  std::string_view parentId,
                                                                  std::string_view column,
                                                                  std::string_view value);
    bool deleteUserChildrenInfo(std::string_view parentId);
    bool deleteAllUser();
    bool updateUserWithName_withUserId(std::string_view account, std::string_view userId);
    bool saveUserAutoLoginInfo(const AutoLoginInfoDTO& info);
    // From the last row of the user; a record with every field empty when there is none.
    std::shared_ptr<AutoLoginInfoDTO> queryUserAutoLoginInfo(std::string_view userId);
    // Sets one column (any but userId) to the text.
    bool modifyUserAutoLoginInfo_lineNameStr_lineValueStr(std::string_view userId, std::string_view column,
                                                          std::string_view value);
    bool deleteUserAutoLoginInfo(std::string_view userId);
    bool saveLoginUserReturnInfo(const LoginReturnInfoDTO& info);
    std::shared_ptr<LoginReturnInfoDTO> queryLoginUserReturnInfo(std::string_view userId);
    bool modifyLoginUserReturnInfo_lineNameStr_lineValueStr(std::string_view userId, std::string_view column,
                                                            std::string_view value);
    bool deleteLoginuserreturnInfo(std::string_view userId);

    // ---- Home-grid functions, added apps, watched videos, unfinished answers, drafts ----
    bool insertApp_name_isAdd(std::string_view functionId, std::string_view name, bool isAdd);
    bool isInsertedFun();
    // The seven default functions, unless the user has any.
    bool addDefaultFun();
    nlohmann::json queryAllAddedApps();
    nlohmann::json queryAllApps();
    bool addAnApp(std::string_view functionId);
    bool deleteAnApp(std::string_view name);
    bool isSaveInDBWith(std::string_view nameOrFunctionId);
    // An app-centre entry: a dictionary keyed by the table's column names.
    bool insertApp(const nlohmann::json& app);
    bool deleteApp(std::string_view appId);
    bool isInserted(std::string_view appId);
    bool updateAppLink(const nlohmann::json& app);
    nlohmann::json allInsertedApp();
    bool insertPlayHistory_WithCover_WithTitle_WithTime(std::string_view videoId, std::string_view cover,
                                                        std::string_view title, std::string_view playTime);
    bool deleteVideoHistoryWith(std::string_view videoId);
    nlohmann::json queryAllVideoHistory();
    bool saveUnCompletedHomework_WithStudentId_WithQuestionId(std::string_view content,
                                                              std::string_view studentId,
                                                              std::string_view questionId);
    // The stored answer, parsed as JSON; nothing when there is none or it is not JSON.
    std::optional<nlohmann::json> unCompletedHomeworkWith_WithStudentId(std::string_view questionId,
                                                                        std::string_view studentId);
    bool deleteRecordWith(std::string_view questionId);
    bool saveUnsendNotice(const nlohmann::json& draft);
    bool deleteNotice();
    std::optional<nlohmann::json> queryUnSendNoticeInfo();
    bool saveUnsendHomework(const nlohmann::json& draft);
    bool deleteHomework();
    std::optional<nlohmann::json> queryUnSendHomeworkInfo();

    // ---- Last recipients, use counts, seen items ----
    bool saveHomeAndSchoolSendInfo(const HomeAndSchoolSendInfoDTO& info);
    // From the last row of the send kind; a record with every field empty when there is none.
    std::shared_ptr<HomeAndSchoolSendInfoDTO> queryHomeAndSchoolSendInfo(std::string_view sendType);
    bool deleteHomeAndSchoolSendInfoTable(std::string_view sendType);
    // Counts one more use of the action.
    bool updateUserOperation(std::string_view operation);
    // Records the newest seen item of the model's kind and class.
    bool updateNewMsg(const NewMsgModel& model);
    std::optional<NewMsgModel> getNewMsg_ClassId(std::string_view type, std::string_view classId);
    std::vector<NewMsgModel> getNewMsgAll();
    // [{"<action>": count}, ...]
    nlohmann::json selectAllOperation();
    bool clearUserOperations();

  private:
    // The logged-in user's deletions that `query` (bound to the user) reads.
    std::vector<ChatDeletion> chatDeletionsWhere(const char* query);
    // Whether `query` (bound to the user and the message's stored id) finds a row.
    bool hasMessageRow(const char* query, std::string_view messageId);

    SqliteConnection* connection_ = nullptr;  // owned by SpeSqliteUpdateManager; nothing when not open
    std::recursive_mutex lock_;               // serialises every operation; guards the pinned user below
    int scopeDepth_ = 0;
    std::optional<std::string> pinnedUserId_;
    std::optional<std::string> pinnedUserType_;
};

}  // namespace lumesca
