/*
 * Answers the requests behind a user's profile, settings and contacts. Replies that depend on the
 * user are built by functions from the school's store, with the last saved request laid over the
 * stored or default values; the others are fixed texts in the row table. Saving and reading back
 * therefore meet only through the request name under which the store keeps a save. The student
 * archives work differently: they are a kept list, which one row reads and another adds to.
 */
#include "StackProfileRows.h"

#include <string>

#include <nlohmann/json.hpp>

#include "SchoolFileHost.h"
#include "SchoolReplies.h"
#include "SchoolReports.h"
#include "SchoolStore.h"
#include "StackContent.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerReply;

// Sent as a number for the whole account and as a string for each child, so a change here reaches
// both forms.
constexpr int kProfileFreeMinutes = 300;

// Serves twice, as the content of the "getStudentsArchives" row and as the seed of the "student
// archives" list, so the shape of its entries must suit both.
constexpr std::string_view kProfileArchives = R"json({"result":"1","ret":"0","list":[
    {"id":"7001","name":"李小明","mid":"20260101","parents":"13800000011","parentName":"李妈妈","kindred":"妈妈"},
    {"id":"7002","name":"李小红","mid":"20260102","parents":"13800000011","parentName":"李妈妈","kindred":"妈妈"},
    {"id":"7003","name":"张小军","mid":"20260103","parents":"13800000012","parentName":"张爸爸","kindred":"爸爸"}]})json";

// Gives a saved field only if it is present, a string and not empty; otherwise the fallback. A
// field the user saves as empty therefore shows its default again rather than a blank.
std::string profileText(const json& fields, const char* name, const std::string& otherwise) {
    const auto found = fields.find(name);
    return found != fields.end() && found->is_string() && !found->get<std::string>().empty()
               ? found->get<std::string>()
               : otherwise;
}

// The personal details, with what the user last saved through "updateUserInfo" (a sex code "1" is "男").
ServerReply profileDetails(const StackRequest& request) {
    // An unknown user is not refused here: the name just becomes empty, and the other defaults
    // still fill the reply.
    const auto account = request.school.store.accountOfUser(request.userId);
    const std::string name = account ? account->name : std::string();
    // With nothing saved yet this is an empty object, so each lookup below falls through to its
    // default.
    const json kept =
        latestKeptRequest(request.school.store, request.userId, "updateUserInfo").value_or(json::object());
    // Only "1" gives "男"; the default "2" and any other code give "女".
    const std::string sexCode = profileText(kept, "sex", "2");
    // Both name members come from the saved "nickName", as that is the field the save is read by;
    // the account's own name is only the fallback.
    json data{{"name", profileText(kept, "nickName", name)},
              {"nickName", profileText(kept, "nickName", name)},
              {"birthday", profileText(kept, "birthday", "1988-03-12")},
              {"sex", sexCode == "1" ? "男" : "女"},
              {"email", profileText(kept, "mail", "user" + request.userId + "@shiyan.edu.cn")},
              {"avatar", request.school.fileHostBase + "/art/avatar-" + request.userId + ".png"}};
    return ServerReply::encrypted({{"result", "1"}, {"ret", "0"}, {"data", std::move(data)}});
}

// The settings editor's rows: the user's name and phone, a section per class, and the lists the rows pick
// from; what the editor saved last ("updateUserSettingNew", or the older "updateUserSetting") is laid over.
ServerReply profileSettings(const StackRequest& request) {
    auto& store = request.school.store;
    const auto account = store.accountOfUser(request.userId);
    // Unlike the personal details, the settings need the account itself, for its type, name and
    // phone, so its absence ends the request here, before any use of the pointer-like value below.
    if (!account) {
        return schoolSessionExpired();
    }
    // The newer request wins as a whole, whichever of the two was sent later. The older one is
    // used only if no "updateUserSettingNew" is kept; the fields of the two are never mixed.
    json kept =
        latestKeptRequest(store, request.userId, "updateUserSettingNew")
            .value_or(latestKeptRequest(store, request.userId, "updateUserSetting").value_or(json::object()));
    json classes = json::array();
    // Type "3" gets a section for each child, so two children in one class make two sections;
    // other types get one for each class.
    if (account->userType == "3") {
        for (const auto& child : store.childrenOf(request.userId)) {
            const auto schoolClass = store.classesOf(request.userId);
            std::string className;
            for (const auto& one : schoolClass) {
                // Keeps the name found so far unless this class is the child's. If no class
                // matches, the name stays empty and the section is still sent.
                className = one.id == child.classId ? one.name : className;
            }
            // A saved child's name applies only to the child whose id was saved with it, so
            // renaming one child leaves the siblings as stored. Without a saved name, the call
            // code is "2", which "usercall" below lists as "妈妈".
            classes.push_back({{"school", "实验小学"},
                               {"classid", child.classId},
                               {"classname", className},
                               {"childrenid", child.id},
                               {"childrenname", kept.value("childrenid", "") == child.id
                                                    ? profileText(kept, "childrenname", child.name)
                                                    : child.name},
                               {"callname", profileText(kept, "childcall", "2")}});
        }
    } else {
        for (const auto& one : store.classesOf(request.userId)) {
            // A save holds one class, so only the class with its id takes the saved values.
            // Without a save the comparison is with an empty text, and the classes show their
            // stored names.
            const bool edited = kept.value("classid", "") == one.id;
            // Class "31" is the special case of the seeded school: unedited, it gets grade "1" and
            // role 1, where other classes get grade "2" and role 0. The role does not depend on
            // what was saved. Despite its name, "gradename" carries a grade id from "gradelist".
            classes.push_back(
                {{"school", one.schoolName},
                 {"gradename", edited ? profileText(kept, "gradeid", "1") : (one.id == "31" ? "1" : "2")},
                 {"classid", one.id},
                 {"classname", edited ? profileText(kept, "classname", one.name) : one.name},
                 {"role", one.id == "31" ? 1 : 0},
                 {"subject", edited ? profileText(kept, "subject", "1") : "1"}});
        }
    }
    // The codes used in the class sections must exist in the three lists sent here, since the
    // sections carry ids and these lists give their texts. The phone falls back to the account's
    // login, not to a phone field of its own.
    return ServerReply::encrypted({{"result", "1"},
                                   {"ret", "0"},
                                   {"msg", "成功"},
                                   {"username", profileText(kept, "name", account->name)},
                                   {"tel", profileText(kept, "phone", account->account)},
                                   {"gradelist", json::array({{{"gradeid", "1"}, {"gradename", "一年级"}},
                                                              {{"gradeid", "2"}, {"gradename", "二年级"}},
                                                              {{"gradeid", "3"}, {"gradename", "三年级"}}})},
                                   {"subjects", json::array({{{"subjectid", "1"}, {"subject", "语文"}},
                                                             {{"subjectid", "2"}, {"subject", "数学"}},
                                                             {{"subjectid", "3"}, {"subject", "英语"}}})},
                                   {"usercall", json::array({{{"callid", "1"}, {"called", "爸爸"}},
                                                             {{"callid", "2"}, {"called", "妈妈"}},
                                                             {{"callid", "3"}, {"called", "爷爷"}},
                                                             {{"callid", "4"}, {"called", "奶奶"}}})},
                                   {"classinfo", std::move(classes)}});
}

// The class network's free minutes this month; a parent's are shared out per child.
ServerReply profileLatticeUsage(const StackRequest& request) {
    const auto& store = request.school.store;
    json reply{{"result", "1"}, {"ret", "0"}, {"totaltime", kProfileFreeMinutes}, {"usedtime", 85}};
    // The request's own "type" field decides this, not the stored account type that the settings
    // go by.
    if (request.call.field("type") == "3") {
        json children = json::array();
        // Made-up usage that differs by child: 40 for the first, 105 for the second, 170 for the
        // third. It follows the store's order of children, not their ids.
        int used = 40;
        for (const auto& child : store.childrenOf(request.userId)) {
            std::string className;
            for (const auto& one : store.classesOf(request.userId)) {
                className = one.id == child.classId ? one.name : className;
            }
            children.push_back({{"childname", child.name},
                                {"childschool", "实验小学"},
                                {"childless", className},
                                {"usedtime", std::to_string(used)},
                                {"totaltime", std::to_string(kProfileFreeMinutes)}});
            used += 65;
        }
        // Added only for type "3", so other callers get a reply without this member rather than an
        // empty list.
        reply["childusedlist"] = std::move(children);
    }
    return ServerReply::encrypted(std::move(reply));
}

}  // namespace

// The list's name is the link to the rows, which repeat it as text, so it must change in all
// places together. "/list" points at the entries inside the seed, which is a whole reply. The
// fresh part gives "kindred" because the adding row maps no request field to it.
std::vector<StackKeptList> stackProfileKeptLists() {
    return {{.name = "student archives",
             .seed = kProfileArchives,
             .seedAt = "/list",
             .fresh = R"json({"kindred":""})json"}};
}

// The two settings rows look bare, but profileSettings finds the saves by exactly these names, so
// renaming one would lose the user's edits. The archive rows share both list and scope, so that an
// added student belongs with those read. Field pairs run from request to entry: "studentno" is
// stored as "mid". The initializers must follow the order in which StackRow declares its members,
// as C++ requires.
std::vector<StackRow> stackProfileRows() {
    using enum StackKept::Change;
    return {
        {.name = "findUserMassge", .reply = profileDetails, .reads = {"/data/name", "/data/sex"}},
        {.name = "getUserSetting",
         .reply = profileSettings,
         .reads = {"/username", "/tel", "/gradelist", "/subjects", "/usercall", "/classinfo"}},
        {.name = "updateUserSettingNew"},
        {.name = "updateUserSetting"},
        {.name = "getVClassSurplus", .reply = profileLatticeUsage, .reads = {"/totaltime", "/usedtime"}},
        {.name = "uploadFile", .reply = schoolFileUpload, .reads = {"/path"}},
        {.name = "getShareInfo",
         .reads = {"/title", "/content", "/imageurl", "/httpurl"},
         .content = R"json({"result":"1","ret":"0","title":"邀请您加入我们的班级",
             "content":"王老师邀请您加入实验小学的班级群##一起关注孩子的成长",
             "imageurl":"{art}share-class.png","httpurl":"{art}share-class-page.png",
             "desc":"邀请短信已发出"})json"},
        {.name = "recordUserAction"},
        {.name = "getBnList",
         .reads = {"/list"},
         .content = R"json({"result":"1","ret":"0","list":[{"userid":"6002"}]})json"},
        {.name = "sendSmsToContacts",
         .reads = {"/number"},
         .content = R"json({"result":"1","ret":"0","msg":"祝福已发送","number":"1"})json",
         .keeps = true},
        // The search's reply and the public-phone change's carry no code: their clients read them whole.
        {.name = "searchContacts",
         .reads = {"/list"},
         .content = R"json({"list":[
             {"userid":"6001","name":"李妈妈","tel":"13800000011","type":"1","classname":"一年级1班"},
             {"userid":"6002","name":"张爸爸","tel":"13800000012","type":"1","classname":"一年级1班"},
             {"userid":"5002","name":"赵老师","tel":"13800000020","type":"2","classname":"二年级2班"}]})json",
         .keeps = true},
        {.name = "getStudentsArchives",
         .reads = {"/list"},
         .content = kProfileArchives,
         .kept = {.list = "student archives", .scope = "clazzid"}},
        // Answered without a code, as the archive form reads it whole.
        {.name = "addStudentsArchives",
         .content = R"json({"msg":"添加成功"})json",
         .kept = {.list = "student archives",
                  .change = Add,
                  .scope = "clazzid",
                  .fields = {{"studentname", "name", true},
                             {"studentno", "mid"},
                             {"parenttel", "parents"},
                             {"parentname", "parentName"}}}},
        {.name = "isOpenPhone", .content = R"json({"msg":"设置成功"})json", .keeps = true},
    };
}

}  // namespace lumesca::localstack
