/*
 * Describes, as plain data, how a local server answers a set of client calls: office messages,
 * sign-up, invitations and a class discussion board. One function returns the rows, one per call
 * name, and the other the lists that some of those rows read and change. A row gives fixed JSON,
 * points at a reply function, names a kept list, or has little more than its name. Rows and lists
 * are tied only by the list's name as text, so renaming one means renaming it in both functions.
 * The constants serve both sides: the JSON a list row answers with is also that list's seed.
 */
#include "StackMoreRows.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "SchoolFileHost.h"
#include "SchoolJoining.h"

namespace lumesca::localstack {
namespace {

// The group's name, the id g1 and the second member's id and phone number appear again in the
// message seed, the new-message template or the detail row, so a change here belongs there too.
// The member count is a written string and has to be kept in step with the array by hand.
constexpr std::string_view kMoreOfficeGroups = R"json({"result":"1","ret":"0","groupList":[
    {"group_id":"g1","group_name":"实验小学教师组","group_members_count":"2","group_type":"2","group_members":[
        {"userid":"5001","name":"王老师","tel":"13800000001","head_image":"{art}avatar-5001.png"},
        {"userid":"5002","name":"赵老师","tel":"13800000020","head_image":"{art}avatar-5002.png"}]}]})json";

// The detail row keeps its own copy of this message's text, time and sender and is tied to no
// list. It therefore doesn't follow what is sent later, and rewording the message means editing
// both places.
constexpr std::string_view kMoreOfficeMessages = R"json({"result":"1","ret":"0","data":[
    {"id":"901","messageType":"6","messageContent":"周三下午三点全体教师会议，请准时到会议室。",
     "recvTime":"2026-12-12 09:00:00","sendUserId":"5002","sendUserName":"赵老师","recvUserName":"实验小学教师组",
     "picUrls":"","voiceUrl":"","isCancle":"0"}]})json";

// Each entry carries the same value under id and msgid, for example ds1 in both, matching the two
// idKeys of its list. The counts are strings, not numbers, and praisenum is the one the praise row
// names as its counter.
constexpr std::string_view kMoreDiscussions = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"ds1","msgid":"ds1","content":"大家觉得寒假作业布置多少合适？","username":"王老师","userid":"5001",
     "time":"2026-12-10 20:00:00","img":"","praisenum":"4","commentnum":"2","forwardnum":"0"},
    {"id":"ds2","msgid":"ds2","content":"分享一张孩子们的手抄报。","username":"李妈妈","userid":"6001",
     "time":"2026-12-11 21:15:00","img":"{art}discuss-poster.png","praisenum":"6","commentnum":"1","forwardnum":"1"}],
    "list":[]})json";

// Two rows answer with this text: the comment list, which is backed by a kept list, and the
// forward list, which is not. A comment added later can thus appear in the first, while the second
// stays as written here.
constexpr std::string_view kMoreDiscussComments = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"dc1","msgid":"dc1","content":"每天半小时就够了。","username":"张爸爸","userid":"6002",
     "time":"2026-12-10 21:00:00"}],"list":[]})json";

// The self-service opening's lists, with the keys its screens read: the cities, their schools, a school's
// grades with their classes, and the relations to a child (type "2") or the subjects a teacher teaches.
constexpr std::string_view kMoreSchools = R"json({"result":"1","ret":"0","list":[
    {"school_id":"101","school_name":"实验小学"},
    {"school_id":"102","school_name":"育才小学"}]})json";

// Nothing here links a city to its schools: the city and school rows each hold one fixed list,
// whichever city is picked.
constexpr std::string_view kMoreCities = R"json({"result":"1","ret":"0","list":[
    {"city_id":"1","city_name":"城关区"},
    {"city_id":"2","city_name":"新区"}]})json";

// Classes are nested inside their grade, so one answer fills both choices: grade 1 brings class 31
// with it, and grade 2 brings class 32.
constexpr std::string_view kMoreGrades = R"json({"result":"1","ret":"0","msg":"成功","gradeList":[
    {"grade":"1","name":"一年级","classList":[{"id":"31","name":"一年级1班"}]},
    {"grade":"2","name":"二年级","classList":[{"id":"32","name":"二年级2班"}]}]})json";

// This is the fallback of getItemInfoList, sent for every type other than "1".
constexpr std::string_view kMoreRelations = R"json({"result":"1","ret":"0","desc":"成功","list":[
    {"id":"1","name":"爸爸"},{"id":"2","name":"妈妈"},{"id":"3","name":"爷爷"},{"id":"4","name":"奶奶"},
    {"id":"5","name":"外公"},{"id":"6","name":"外婆"},{"id":"7","name":"其他"}]})json";

// It has the same outer shape as the relations, with the entries under "list", because one row
// sends either of them and names a single path to read.
constexpr std::string_view kMoreSubjects = R"json({"result":"1","ret":"0","desc":"成功","list":[
    {"id":"11","name":"语文"},{"id":"12","name":"数学"},{"id":"13","name":"英语"},{"id":"14","name":"科学"}]})json";

// What a message, post or comment the client sends carries beside its text.
constexpr std::string_view kMoreFreshOfficeMessage =
    R"json({"messageType":"6","recvTime":"{now}","sendUserId":"{userId}","sendUserName":"{userName}",
    "recvUserName":"实验小学教师组","picUrls":"","voiceUrl":"","isCancle":"0"})json";
// Discussions and comments share this template, so a new comment also gets the praise, comment and
// forward counts that the seeded comment lacks. The text is absent because the add rows take it
// from the call's content field.
constexpr std::string_view kMoreFreshDiscussion =
    R"json({"userid":"{userId}","username":"{userName}","time":"{now}","img":"","praisenum":"0",
    "commentnum":"0","forwardnum":"0"})json";

}  // namespace

// Only the class discussions carry a text for a missing entry, as theirs are the only rows that
// edit or remove one by its id; the other two lists are just read and added to.
std::vector<StackKeptList> stackMoreKeptLists() {
    return {
        {.name = "office messages", .seed = kMoreOfficeMessages, .fresh = kMoreFreshOfficeMessage},
        {.name = "class discussions",
         .seed = kMoreDiscussions,
         .idKeys = {"id", "msgid"},
         .fresh = kMoreFreshDiscussion,
         .missing = "讨论不存在"},
        {.name = "discussion comments",
         .seed = kMoreDiscussComments,
         .idKeys = {"id", "msgid"},
         .fresh = kMoreFreshDiscussion},
    };
}

// Rows that read and add to the same list must name the same scope, or an added entry would be
// filed apart from where it is looked for. Discussions go by clazz_id, while comments go by id,
// the discussion they belong to. Praising and deleting name an entry instead of a scope.
std::vector<StackRow> stackMoreRows() {
    using enum StackRow::Session;
    using enum StackKept::Change;
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new row has to keep the order seen here, such as host before reply and reads before content.
    // In the field pairs the call's name comes first and the entry's key second: picpath in the
    // call becomes img in the discussion, and smsMessageType becomes messageType.
    return {
        // Office messages and the message extras.
        {.name = "getOfficeGroupInfo", .reads = {"/groupList"}, .content = kMoreOfficeGroups},
        {.name = "getOfficeMessageList",
         .reads = {"/data"},
         .content = kMoreOfficeMessages,
         .kept = {.list = "office messages"}},
        {.name = "getOfficeMessageDetail",
         .reads = {"/data/msgContent"},
         .content =
             R"json({"result":"1","ret":"0","data":{"subject":"","sendName":"赵老师","sendPhone":"13800000020",
             "sendUserId":"5002","recvName":"实验小学教师组","msgContent":"周三下午三点全体教师会议，请准时到会议室。",
             "sendTime":"2026-12-12 09:00:00","presendTime":"","readNum":"1","unReadNum":"1","replyNum":"0",
             "unReplyNum":"2","voteStatus":"1","userGroupTypes":"2","userGroupIds":"g1","msgAttachment":[],
             "voteJson":[]}})json"},
        {.name = "sendOfficeMessage",
         .kept = {.list = "office messages",
                  .change = Add,
                  .fields = {{"messageContent", "messageContent", true},
                             {"smsMessageType", "messageType"},
                             {"picUrls", "picUrls"},
                             {"voiceUrl", "voiceUrl"}}}},
        {.name = "resendmessage"},
        {.name = "getTheLatestOneMessage",
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":[{"id":"1","messageType":"2",
             "messageContent":"明天上午十点开家长会，请准时参加。","recvTime":"2026-12-01 08:30:00",
             "sendUserName":"王老师"}]})json"},
        {.name = "getTodayMessage",
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":[{"id":"2","messageType":"14",
             "messageContent":"语文：背诵第三课，完成练习册第10页。","recvTime":"2026-12-02 16:00:00",
             "sendUserName":"王老师"}]})json"},

        // Self-registration and opening the service, before any session.
        {.name = "registerNew", .reply = schoolRegisterNew, .session = None},
        {.name = "registerInfo", .session = None},
        {.name = "registerInfoNew", .reply = schoolRegisterInfoNew, .session = None},
        {.name = "registerSecondParent", .session = None},
        {.name = "verifyClassCode",
         .reply = schoolVerifyClassCode,
         .session = None,
         .reads = {"/clazz", "/grade"}},
        {.name = "verifyCode", .session = None},
        {.name = "verifyPhone", .session = None},
        {.name = "sendSMSCode", .session = None},
        {.name = "queryGradeAndClass", .session = None, .reads = {"/gradeList"}, .content = kMoreGrades},
        {.name = "getSchoolList", .session = None, .reads = {"/list"}, .content = kMoreSchools},
        {.name = "getCorvathCity", .session = None, .reads = {"/list"}, .content = kMoreCities},
        {.name = "getExveInfo",
         .session = None,
         .content = R"json({"result":"1","ret":"0","exp":"120","level":"3","name":"王老师"})json"},
        {.name = "getItemInfoList",
         .reply =
             [](const StackRequest& r) {
                 // Type "1" gets the subjects, 语文 and the rest; type "2" gets the relations. The
                 // text is parsed on each call, and parse throws on malformed JSON, so a slip in
                 // either constant shows up only when this call is made, not at compile time. No
                 // marks such as {art} are filled in here, and neither constant uses any.
                 return test::ServerReply::encrypted(
                     nlohmann::json::parse(r.call.field("type") == "1" ? kMoreSubjects : kMoreRelations));
             },
         .session = None,
         .reads = {"/list"}},
        {.name = "attenQel", .session = None},
        // The order screen welcomes a success whose "result" is the number 1 only.
        {.name = "openEducation",
         .session = None,
         .content = R"json({"result":1,"ret":"0","desc":"开通成功"})json",
         .keeps = true},
        {.name = "isOtherNet", .reply = schoolIsOtherNet, .session = None, .reads = {"/is_other_net"}},
        {.name = "suredredge", .host = StackHost::ClassSpace},

        // Invitations, temporary groups and calls.
        {.name = "inviteMsg"},
        // Answered without a code, as the invitation list reads it whole.
        {.name = "batchInviteMsg", .content = R"json({"msg":"邀请已发送"})json", .keeps = true},
        {.name = "tempGroupCreate",
         .content = R"json({"result":"1","ret":"0","msg":"创建成功","groupid":"tg1"})json",
         .keeps = true},
        {.name = "callTrust"},
        {.name = "getTopic",
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":[{"id":"t1","title":"寒假去哪儿玩？"}]})json"},
        {.name = "getinfodetail",
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":{"id":"n1","title":"寒假安全提示",
             "content":"假期注意防火、防溺水、交通安全。","img":"{art}news-safety.png","time":"2026-12-12 08:00:00"}})json"},

        // The class space's discussion board.
        {.name = "getdiscusslist",
         .host = StackHost::ClassSpace,
         .reads = {"/data"},
         .content = kMoreDiscussions,
         .kept = {.list = "class discussions", .scope = "clazz_id"}},
        {.name = "getdiscusscommentlist",
         .host = StackHost::ClassSpace,
         .reads = {"/data"},
         .content = kMoreDiscussComments,
         .kept = {.list = "discussion comments", .scope = "id"}},
        {.name = "getdiscussreforwardlist",
         .host = StackHost::ClassSpace,
         .reads = {"/data"},
         .content = kMoreDiscussComments},
        {.name = "adddiscuss",
         .host = StackHost::ClassSpace,
         .kept = {.list = "class discussions",
                  .change = Add,
                  .scope = "clazz_id",
                  .fields = {{"content", "content", true}, {"picpath", "img"}, {"username", "username"}}}},
        {.name = "adddiscusscomment",
         .host = StackHost::ClassSpace,
         .kept = {.list = "discussion comments",
                  .change = Add,
                  .scope = "id",
                  .fields = {{"content", "content", true}, {"username", "username"}}}},
        {.name = "praisediscuss",
         .host = StackHost::ClassSpace,
         .kept = {.list = "class discussions", .change = Edit, .entry = "id", .counter = "praisenum"}},
        // Answered without a code, as the discussion list reads it whole.
        {.name = "deletediscuss",
         .host = StackHost::ClassSpace,
         .content = R"json({"msg":"删除成功"})json",
         .kept = {.list = "class discussions", .change = Remove, .entry = "id"}},
        {.name = "discusspic", .host = StackHost::ClassSpace, .reply = schoolFileUpload},
        {.name = "adddiscussfile", .host = StackHost::ClassSpace, .reply = schoolFileUpload},
    };
}

}  // namespace lumesca::localstack
