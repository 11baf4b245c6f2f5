/*
 * Answers a class's feed, talk, attendance and message-extra commands from one table, where a row
 * holds a reply function, fixed JSON or the name of a kept list. The kept lists are declared
 * beside it and start from the same JSON constants the rows show as content. Rows and lists are
 * joined by the list's name alone, so "class talks" must be spelt alike in both. A row with
 * neither content, list nor function is a write, which `stackRowReply` stores and accepts. The
 * monthly calendar is the one reply computed here.
 */
#include "StackClassLifeRows.h"

#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "SchoolFileHost.h"
#include "SchoolReplies.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerReply;

constexpr int kClassLifeDaysInMonth = 28;  // every month has these days, which keeps the calendar simple

// A month of school days ("yyyyMM" asked; this month when the text is not one): weekdays present, one
// day of leave with its reason, one absence; the weekends have no record.
ServerReply classLifeAttendanceMonth(const StackRequest& request) {
    // A request without the field gives an empty text, which fails the length check below and so
    // gets the current month.
    std::string month = request.call.field("month").value_or("");
    // Both spellings of a month end up alike: "2026-12" becomes "202612". A full date such as
    // "2026-12-05" leaves eight characters and falls back to the current month.
    std::erase(month, '-');
    if (month.size() != 6) {
        // The school's clock starts with "yyyy-MM-dd", so the year is at 0 and the month at 5,
        // past the dash: "2026-12-14" gives "202612".
        month = schoolNow().substr(0, 4) + schoolNow().substr(5, 2);
    }
    json days = json::array();
    for (int day = 1; day <= kClassLifeDaysInMonth; ++day) {
        // Weekends follow the day's number, not the real calendar: 6, 7, 13, 14, 20, 21, 27 and 28
        // are skipped in each month, which leaves twenty school days.
        if (day % 7 == 6 || day % 7 == 0) {
            continue;
        }
        // State "1" is leave, "3" absence and "2" presence, so a month holds eighteen days
        // present. Days 9 and 16 must stay off the skipped numbers, or the leave or the absence
        // would vanish from the calendar.
        const std::string state = day == 9 ? "1" : day == 16 ? "3" : "2";
        // The day is padded to two digits behind the month, so the 5th of "202612" is "20261205",
        // while the picture's name takes the bare number, as in "checkin-5.png". The picture's
        // address is built here from the host's base, without the "{art}" placeholder the
        // constants below use.
        days.push_back({{"day", fmt::format("{}{:02}", month, day)},
                        {"state", state},
                        {"photo", state == "2" ? request.school.fileHostBase + "/art/checkin-" +
                                                     std::to_string(day) + ".png"
                                               : ""},
                        {"reason", state == "1" ? "感冒发烧，在家休息一天" : ""},
                        {"canEdit", "0"}});
    }
    // The list sits at "/data/kqList", the path both monthly rows name in `reads`, so the key and
    // its nesting have to change together with them.
    return ServerReply::encrypted({{"result", "1"},
                                   {"ret", "0"},
                                   {"msg", "成功"},
                                   {"data",
                                    {{"today", schoolNow().substr(0, 10)},
                                     {"displayKqState", "1"},
                                     {"displayKqPhoto", "1"},
                                     {"kqList", std::move(days)}}}});
}

// The counts are written by hand and must match the entries: a total of 3 is one present, one on
// leave and one absent, with states "2", "1" and "3". As in the monthly calendar, the picture goes
// with presence and the reason with leave. Two commands show this text, the day's attendance and
// the member list.
constexpr std::string_view kClassLifeClassDay = R"json({"result":"1","ret":"0","msg":"成功","data":{
    "total":"3","normal":"1","leave":"1","absent":"1","list":[
    {"studentid":"7001","name":"李小明","state":"2","photo":"{art}checkin-7001.png","reason":""},
    {"studentid":"7002","name":"李小红","state":"1","photo":"","reason":"感冒发烧，在家休息一天"},
    {"studentid":"7003","name":"张小军","state":"3","photo":"","reason":""}]}})json";

// This is both the content of `getClassTalk` and the seed of "class talks". Talk 901 says it has
// two replies, which are the two entries of the next constant. Its text is written out again in
// the `getClassTalkDetail` row, so a change to it belongs in both places.
constexpr std::string_view kClassLifeTalks = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"901","userid":"5001","name":"王老师","avatar":"{art}avatar-5001.png","content":"下周一升旗仪式，请穿校服。",
     "time":"2026-12-11 17:30:00","praisenum":"3","replynum":"2","ispraise":"0"},
    {"id":"902","userid":"6001","name":"李妈妈","avatar":"{art}avatar-6001.png","content":"收到，谢谢王老师！",
     "time":"2026-12-11 18:02:00","praisenum":"1","replynum":"0","ispraise":"0"}]})json";

// Their times follow that of talk 901, which they answer, and their ids start at 951, apart from
// those of the talks.
constexpr std::string_view kClassLifeTalkReplies = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"951","userid":"6002","name":"张爸爸","avatar":"{art}avatar-6002.png","content":"好的，已经准备好了。",
     "time":"2026-12-11 18:15:00"},
    {"id":"952","userid":"6003","name":"陈妈妈","avatar":"{art}avatar-6003.png","content":"收到。",
     "time":"2026-12-11 19:40:00"}]})json";

// What a talk or reply the client sends carries beside its text.
constexpr std::string_view kClassLifeFreshTalk =
    R"json({"userid":"{userId}","name":"{userName}","avatar":"{art}avatar-{userId}.png","time":"{now}",
    "praisenum":"0","replynum":"0","ispraise":"0"})json";

}  // namespace

// Both lists take the same fresh text, so a reply the client sends also gets the praise and reply
// counts, which the seeded replies do not have. Only the talks name a message for a missing entry.
std::vector<StackKeptList> stackClassLifeKeptLists() {
    return {
        {.name = "class talks",
         .seed = kClassLifeTalks,
         .fresh = kClassLifeFreshTalk,
         .missing = "话题不存在"},
        {.name = "class talk replies", .seed = kClassLifeTalkReplies, .fresh = kClassLifeFreshTalk},
    };
}

// Reads and writes of one list meet through `kept`: `sendTalk` adds to what `getClassTalk` shows,
// and `praiseTalk` edits the same entries by their "praisenum" counter. The field that scopes the
// talks is "classid" when reading and "classids" when sending. In `fields` the request's name
// comes first and the entry's key second, so a sent "picurl" is kept as "img".
std::vector<StackRow> stackClassLifeRows() {
    using enum StackKept::Change;
    // `delDynamics` has content, which alone would make `stackRowReply` treat it as a read. Its
    // `keeps` flag has the request stored as well, before the answer goes out. Designated
    // initialisers must follow the order in which the struct declares its members.
    return {
        // The class feed's uploads, background and albums. The post page and the composers read the post
        // uploads, the background change, the deletion and the comment pages whole: they carry no code.
        {.name = "senddynamicattachment", .reply = schoolFileUploadWithoutCode, .reads = {"/path"}},
        {.name = "sendClassChatAttachment", .reply = schoolFileUpload, .reads = {"/path"}},
        {.name = "changebackground", .reply = schoolFileUploadWithoutCode},
        {.name = "delDynamics", .content = R"json({"msg":"删除成功"})json", .keeps = true},
        {.name = "addHxxRecord"},
        {.name = "getCommentList", .reads = {"/commentlist"}, .content = R"json({"commentlist":[
             {"c_id":"801","user_id":"6002","user_name":"张爸爸","content":"孩子们真棒！","ocommentlist":[]},
             {"c_id":"802","user_id":"6003","user_name":"陈妈妈","content":"谢谢老师的用心。","ocommentlist":[]}]})json"},
        {.name = "getClassAlbum", .reads = {"/data"}, .content = R"json({"result":"1","ret":"0","data":[
             {"id":"a1","name":"秋季运动会","cover":"{art}album-sports.png","count":"12","time":"2026-10-20"},
             {"id":"a2","name":"六一儿童节","cover":"{art}album-children.png","count":"20","time":"2026-06-01"}]})json"},

        // The class talk.
        {.name = "getClassTalk",
         .reads = {"/data"},
         .content = kClassLifeTalks,
         .kept = {.list = "class talks", .scope = "classid"}},
        {.name = "getClassTalkDetail",
         .reads = {"/data"},
         .content =
             R"json({"result":"1","ret":"0","msg":"成功","data":{"id":"901","userid":"5001","name":"王老师",
             "avatar":"{art}avatar-5001.png","content":"下周一升旗仪式，请穿校服。","time":"2026-12-11 17:30:00",
             "praisenum":"3","replynum":"2","ispraise":"0"}})json",
         .kept = {.list = "class talks", .change = ReadOne, .entry = "id"}},
        {.name = "getClassTalkReply",
         .reads = {"/data"},
         .content = kClassLifeTalkReplies,
         .kept = {.list = "class talk replies", .scope = "id"}},
        {.name = "sendTalk",
         .kept = {.list = "class talks",
                  .change = Add,
                  .scope = "classids",
                  .fields = {{"content", "content", true}, {"picurl", "img"}}}},
        {.name = "replyTalk",
         .kept = {.list = "class talk replies",
                  .change = Add,
                  .scope = "id",
                  .fields = {{"content", "content", true}}}},
        {.name = "praiseTalk",
         .kept = {.list = "class talks", .change = Edit, .entry = "id", .counter = "praisenum"}},
        {.name = "deleteTalk", .kept = {.list = "class talks", .change = Remove, .entry = "id"}},
        {.name = "deleteReplyTalk", .kept = {.list = "class talk replies", .change = Remove, .entry = "id"}},
        {.name = "saveChatRecords"},

        // Attendance and leave.
        {.name = "getStudentAttendanceByMonth", .reply = classLifeAttendanceMonth, .reads = {"/data/kqList"}},
        {.name = "getClassAttendanceByMonth", .reply = classLifeAttendanceMonth, .reads = {"/data/kqList"}},
        {.name = "getClassAttendanceByDate", .reads = {"/data"}, .content = kClassLifeClassDay},
        {.name = "getAttendanceMembers", .reads = {"/data"}, .content = kClassLifeClassDay},
        {.name = "createAttendance"},
        {.name = "delAttendance"},
        {.name = "comfirmAttendance"},

        // The message extras.
        {.name = "cancleSend"},
        {.name = "isHaveAttachment",
         .reads = {"/attachment", "/url"},
         .content = R"json({"result":"1","ret":"0","attachment":1,"url":"{art}message-page.png"})json"},
    };
}

}  // namespace lumesca::localstack
