/*
 * Answers the gateway's account, login, contact and message commands from the school's store. Each
 * row builds a short-lived handler around the store, so nothing is remembered between requests
 * except what the store holds. A client first asks which roles an account has, then logs in to get
 * a token; the remaining commands work for the user id that comes with the request. Sent messages
 * are checked against the sender's role and classes before they are stored, and the list command
 * reads them back a page at a time.
 */
#include "SchoolGateway.h"

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "SchoolJoining.h"
#include "SchoolMessageExtras.h"
#include "SchoolReplies.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "StackContent.h"

namespace lumesca::localstack {
namespace {

using test::ServerCall;
using test::ServerReply;
using nlohmann::json;

constexpr int kSchoolGatewayPageSize = 10;
// The only "login_type" that login() accepts; any other value, or none, gets the refusal for code
// logins.
constexpr const char* kSchoolGatewayPasswordLogin = "1";
// The list `type` of a teacher's received messages.
constexpr const char* kSchoolGatewayTeacherInbox = "3";

// Holds just a reference to the store, so making one for each request costs nothing and the store
// must outlive it.
class SchoolGateway {
  public:
    explicit SchoolGateway(SchoolStore& store) : store_(store) {}

    // The statuses say which roles the account has ("1" a user of that role; teacher "4" and parent "6" not a
    // user at all, whom the client sends to register); "is_first_install" "0" says it never set a password.
    ServerReply verifyAccount(const ServerCall& call) const {
        const auto account = store_.accountNamed(call.field("account").value_or(""));
        if (!account) {
            return ServerReply::encrypted({{"result", "1"},
                                           {"teacher_statu", "4"},
                                           {"parent_statu", "6"},
                                           {"user_role", "3"},
                                           {"user_type", "3"},
                                           {"is_first_install", "1"}});
        }
        // User type "1" is a teacher, "3" a parent and "0" both. Type "0" therefore gives "1" for
        // both statuses, while type "3" gives teacher "4" and parent "1".
        const bool teaches = account->userType == "1" || account->userType == "0";
        const bool parents = account->userType == "3" || account->userType == "0";
        return ServerReply::encrypted({{"result", "1"},
                                       {"teacher_statu", teaches ? "1" : "4"},
                                       {"parent_statu", parents ? "1" : "6"},
                                       {"user_role", account->userType},
                                       {"user_type", account->userType},
                                       {"is_first_install", account->passwordDigest.empty() ? "0" : "1"}});
    }

    ServerReply login(const ServerCall& call) const {
        const auto account = store_.accountNamed(call.field("account").value_or(""));
        if (!account) {
            return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"msg", "帐号不存在"}});
        }
        // Checked before the password, so a code login gets this refusal whatever else it sends.
        if (call.field("login_type") != kSchoolGatewayPasswordLogin) {
            return schoolRefusal("验证码登录暂不可用，请使用密码登录");
        }
        // The field is compared with the stored digest as it stands, so the client must send the
        // digest and not the typed password. The test for an empty digest comes first because an
        // account with no password yet would otherwise match an empty "password" field.
        if (account->passwordDigest.empty() || call.field("password") != account->passwordDigest) {
            return schoolRefusal("密码错误");
        }
        // A session is started only after every check has passed, so a refused login leaves none
        // behind.
        const auto token = store_.startSession(account->userId);
        if (!token) {
            return ServerReply::httpError(500);
        }
        json children = json::array();
        // Read once before the loop, since the children's classes are all looked up in the same
        // list.
        const auto classes = store_.classesOf(account->userId);
        for (const auto& child : store_.childrenOf(account->userId)) {
            // The client knows a child's class by "remoteId" and "classId" (its badges and inbox marks use it).
            const auto schoolClass = std::ranges::find(classes, child.classId, &SchoolClass::id);
            // Guards the two reads through the iterator below: a child whose class is not among
            // the user's classes gets empty class and school names instead of a read past the end.
            const bool known = schoolClass != classes.end();
            // The resource lists are chosen by the child's grade.
            const SeedChildGrade grade = seedChildGradeOfClass(child.classId);
            children.push_back({{"id", child.id},
                                {"name", child.name},
                                {"classid", child.classId},
                                {"classId", child.classId},
                                {"remoteId", child.classId},
                                {"classname", known ? schoolClass->name : ""},
                                {"schoolname", known ? schoolClass->schoolName : ""},
                                {"gradeid", grade.id},
                                {"gradename", grade.name}});
        }
        // "userType" goes out as a number here, whereas verifyAccount sends its types as text.
        // std::stoi throws on text that does not start with a number, so the stored user types
        // must stay numeric. For an account of both roles the number is the role chosen at login,
        // never 0.
        return ServerReply::encrypted({{"result", "1"},
                                       {"schoolType", 2},
                                       {"data",
                                        {{"userId", account->userId},
                                         {"token", *token},
                                         {"orgin", 0},
                                         {"userType", std::stoi(roleOf(*account, call))},
                                         {"userName", account->name},
                                         // Every seeded person has a drawn head, as the contacts show it.
                                         {"avatar", "{art}avatar-" + account->userId + ".png"},
                                         {"studentData", children}}}});
    }

    ServerReply contacts(const std::string& userId) const {
        json classes = json::array();
        for (const auto& schoolClass : store_.classesOf(userId)) {
            json members = json::array();
            for (const auto& member : store_.membersOf(schoolClass.id)) {
                members.push_back({{"userid", member.userId}, {"type", member.type}, {"name", member.name}});
            }
            // "classid" is a number in this reply, so class ids must be decimal text: std::stoll
            // throws on anything else. classStatus() sends the same ids as text.
            classes.push_back({{"classid", std::stoll(schoolClass.id)},
                               {"name", schoolClass.name},
                               {"school_name", schoolClass.schoolName},
                               // What the invitation page shows and sends as the class code.
                               {"newclassid", schoolClassCode(schoolClass.id)},
                               {"role", "1"},
                               {"memberlist", members}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"has_shortdn", "1"}, {"list", classes}});
    }

    ServerReply classStatus(const std::string& userId) const {
        json ids = json::array();
        for (const auto& schoolClass : store_.classesOf(userId)) {
            ids.push_back(schoolClass.id);
        }
        return ServerReply::encrypted({{"result", "1"}, {"list", ids}});
    }

    ServerReply sendMessage(const std::string& userId, const ServerCall& call) const {
        const auto sender = store_.accountOfUser(userId);
        // The role is looked up again from the store for each message, so what the client claims
        // about itself plays no part. An unknown sender and a parent get the same refusal.
        if (!sender || (sender->userType != "1" && sender->userType != "0")) {
            return schoolRefusal("只有老师可以发送消息");
        }
        // Fields the call leaves out become empty text, except the kind, which falls back to "2",
        // a notice. The time is the stack's own and not one from the call. The checks below then
        // work on this one value, which is what gets stored.
        const SchoolMessage message{.senderId = userId,
                                    .senderName = sender->name,
                                    .kind = call.field("smsMessageType").value_or("2"),
                                    .classIds = call.field("classroomIds").value_or(""),
                                    .userIds = call.field("userIds").value_or(""),
                                    .content = call.field("messageContent").value_or(""),
                                    .pictureUrls = call.field("picUrls").value_or(""),
                                    .voiceUrl = call.field("voiceUrl").value_or(""),
                                    .sentAt = schoolNow()};
        // Classes alone or parents alone are enough. With parents alone the class check below
        // passes, because an empty list has no class to object to.
        if (message.classIds.empty() && message.userIds.empty()) {
            return schoolRefusal("请选择接收对象");
        }
        if (!teachesEvery(userId, message.classIds)) {
            return schoolRefusal("不能发送到未任教的班级");
        }
        // A picture or a voice note can stand in for text; only a message with none of the three
        // is refused.
        if (message.content.empty() && message.pictureUrls.empty() && message.voiceUrl.empty()) {
            return schoolRefusal("请输入内容");
        }
        // The message goes in first because its voice length and vote are kept under the id it is
        // given. The short circuit keeps the extras from being attempted without an id.
        const auto id = store_.addMessage(message);
        if (!id || !keepSchoolMessageExtras(store_, *id, schoolNumberField(call, "voicenum").value_or(0),
                                            call.field("voteJson").value_or(""))) {
            return ServerReply::httpError(500);
        }
        return ServerReply::encrypted({{"result", "1"}, {"id", std::to_string(*id)}});
    }

    ServerReply messageList(const std::string& userId, const ServerCall& call) const {
        // The teacher's inbox asks for what reached the teacher; its kind filter "6" names no kind: all.
        const bool received = call.field("type") == kSchoolGatewayTeacherInbox;
        json rows = json::array();
        // The inbox drops the kind filter, so it lists every kind. The other lists pass on the
        // kinds the call names, and an absent field becomes empty text in the query.
        const SchoolMessageQuery query{.kinds = received ? "" : call.field("smsMessageType").value_or(""),
                                       .page = schoolPage(call),
                                       .pageSize = kSchoolGatewayPageSize,
                                       .childId = call.field("studentid").value_or(""),
                                       .received = received,
                                       .month = call.field("time").value_or("")};
        for (const auto& message : store_.messagesFor(userId, query)) {
            rows.push_back({{"id", std::to_string(message.id)},
                            {"messageType", message.kind},
                            {"messageContent", message.content},
                            {"recvTime", message.sentAt},
                            {"sendUserId", message.senderId},
                            {"sendUserName", message.senderName},
                            {"recvUserName", receiverNames(message)},
                            {"picUrls", message.pictureUrls},
                            {"voiceUrl", message.voiceUrl},
                            {"isCancle", "0"}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", rows}});
    }

  private:
    // An account of both roles logs in as the role the user chose.
    static std::string roleOf(const SchoolAccount& account, const ServerCall& call) {
        // Only type "0" looks at the call. A "user_type" of "3" makes it a parent; anything else,
        // including no field at all, makes it a teacher.
        if (account.userType != "0") {
            return account.userType;
        }
        return call.field("user_type") == "3" ? "3" : "1";
    }

    // Walks a comma-separated list and fails at the first class the user is not in. For "12,,15"
    // it takes "12" (0 to 2), skips the empty item at 3, takes "15" (4 to 6), and stops with start
    // at 7.
    bool teachesEvery(const std::string& userId, const std::string& classIds) const {
        const auto taught = store_.classesOf(userId);
        std::size_t start = 0;
        while (start <= classIds.size()) {
            // find() gives npos after the last comma; taking the smaller of it and the length
            // makes the last item end at the end of the text, and makes the step past it end the
            // loop.
            const auto end = std::min(classIds.find(',', start), classIds.size());
            const std::string id = classIds.substr(start, end - start);
            if (!id.empty() &&
                std::ranges::find(taught, id, &SchoolClass::id) == taught.end()) {
                return false;
            }
            start = end + 1;
        }
        return true;
    }

    // Goes through the sender's present classes, so the names follow that order and not the
    // message's, and a class the sender is no longer in is left out. Parents addressed one by one
    // add no name.
    std::string receiverNames(const SchoolMessage& message) const {
        std::string names;
        for (const auto& schoolClass : store_.classesOf(message.senderId)) {
            // Commas around both the list and the id make whole items match: class "2" is not
            // found in ",12,15,", where a bare search for "2" would succeed.
            if (("," + message.classIds + ",").find("," + schoolClass.id + ",") != std::string::npos) {
                names += (names.empty() ? "" : ";") + schoolClass.name;
            }
        }
        return names;
    }

    SchoolStore& store_;
};

}  // namespace

std::vector<StackRow> schoolGatewayRows() {
    using enum StackRow::Session;
    // verifyAccount and loginNew ask for no session because they run before the client has a
    // token. The other rows leave the session setting at its default and take the user from
    // r.userId, so none of them reads a user id from the call.
    return {
        {.name = "verifyAccount",
         .reply = [](const StackRequest& r) { return SchoolGateway(r.school.store).verifyAccount(r.call); },
         .session = None,
         .reads = {"/user_role"}},
        {.name = "loginNew",
         .reply =
             [](const StackRequest& r) {
                 // This is the one reply here whose avatar carries an "{art}" marker, so it alone
                 // goes through stackPictured.
                 return stackPictured(r.school, SchoolGateway(r.school.store).login(r.call));
             },
         .session = None,
         .reads = {"/data/userId", "/data/token", "/data/userType"}},
        {.name = "grouplistnew",
         .reply = [](const StackRequest& r) { return SchoolGateway(r.school.store).contacts(r.userId); },
         .reads = {"/list"}},
        {.name = "getClassStatus",
         .reply = [](const StackRequest& r) { return SchoolGateway(r.school.store).classStatus(r.userId); },
         .reads = {"/list"}},
        {.name = "sendMessage",
         .reply = [](const StackRequest& r) { return SchoolGateway(r.school.store).sendMessage(r.userId, r.call); }},
        {.name = "getMessageList",
         .reply = [](const StackRequest& r) { return SchoolGateway(r.school.store).messageList(r.userId, r.call); },
         .reads = {"/data"}},
    };
}

// Only the store is filled in; the other members of the school keep their defaults. The table
// refers to the caller's store, which must live as long as the gateway serves these rows.
void serveSchoolGateway(test::LoopbackApiServer& gateway, SchoolStore& store) {
    serveStackTable(gateway, StackHost::Gateway,
                    std::make_shared<const StackTable>(schoolGatewayRows(), StackSchool{.store = store}, StackLog()));
}

}  // namespace lumesca::localstack
