/*
 * Describes how the local stack answers the account requests, as one table of rows matched by
 * request name or path. A row either names a function that works out the reply, as registration
 * and the password changes do, or carries its JSON text in `content`; a row with neither leaves
 * the reply to the defaults of StackRow. Rows for the API server, the file host, the version
 * lookup and the online chat name their host. The fixed texts repeat the same people and classes,
 * so a change to one of them has to be carried through the others.
 */
#include "StackAccountRows.h"

#include "SchoolPasswords.h"
#include "StackPictures.h"

namespace lumesca::localstack {

// User 6001, for example, appears in the parent's login, the address list, the parent's details
// and the group list, while classes 31 and 32 appear both under "/body/classes" and in the group
// list. Where a row gives both `reads` and `content`, the paths in `reads` point at keys the
// content holds, so renaming a key means changing both. The two `using enum` lines let the rows
// write None, ApiServer or FileHost bare; Form and Match are not opened that way and are spelled
// out in full.
std::vector<StackRow> stackAccountRows() {
    using enum StackRow::Session;
    using enum StackHost;
    // Designated initialisers must follow the order in which StackRow declares its fields, so
    // name, host, reply, session, reads and content keep that sequence here, and a field left out
    // takes its default. resetPassword and setPasswordOffRegister share one reply function, so the
    // two names cannot drift apart. The fixed logins differ in the person they answer with:
    // teacher 5001 with userType 1, or parent 6001 with userType 3, the type being a number in
    // these texts.
    return {
        // Before login: the service's SMS code is taken as given, and a password set is the one a login takes.
        {.name = "register", .reply = schoolRegister, .session = None},
        {.name = "resetPassword", .reply = schoolResetPassword, .session = None},
        {.name = "setPasswordOffRegister", .reply = schoolResetPassword, .session = None},
        {.name = "checkSMSCode", .session = None},
        {.name = "login",
         .session = None,
         .content = R"json({"result":"1","ret":"0","msg":"成功",
             "data":{"userId":"5001","userName":"王老师","userType":1,"token":""}})json",
         .keeps = true},
        {.name = "getSplashPic",
         .session = None,
         .reads = {"/pic_key", "/pic_path"},
         .content = R"json({"result":"1","ret":"0","pic_key":"splash-winter-2026",
             "pic_path":"{art}splash-winter-2026.png"})json"},
        {.name = "/Tarnwellapi/api/advancedLogin",
         .host = ApiServer,
         .session = None,
         .content = R"json({"result":"1","ret":"0","msg":"成功",
             "data":{"userId":"5001","userName":"王老师","userType":1,"token":""}})json",
         .keeps = true},
        {.name = "/Tarnwellapi/api/skolva/login",
         .host = ApiServer,
         .session = None,
         .content = R"json({"result":"1","ret":"0","msg":"成功",
             "data":{"userId":"6001","userName":"李妈妈","userType":3,"token":""}})json",
         .keeps = true},

        // The logged-in user's own account.
        {.name = "updatePassword", .reply = schoolUpdatePassword},
        {.name = "updateUserInfo",
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","msg":"修改成功","data":"{art}avatar-5001.png"})json",
         .keeps = true},
        {.name = "sendMachineRecord", .reads = {"/msg"}},
        {.name = "getAllSchoolList", .reads = {"/data"}, .content = R"json({"result":"1","ret":"0","data":[
             {"id":"101","name":"实验小学","school_name":"实验小学","area":"城关区"},
             {"id":"102","name":"育才小学","school_name":"育才小学","area":"城关区"},
             {"id":"103","name":"第二实验小学","school_name":"第二实验小学","area":"新区"}]})json"},
        {.name = "recordCount"},
        {.name = "saveUserOperations"},

        // The API server's account paths.
        // The class list's older load takes only "ret" as the number 0; its classes come under "body".
        {.name = "/Tarnwellapi/api/user/classes",
         .host = ApiServer,
         .reads = {"/body/classes"},
         .content = R"json({"result":"1","ret":0,"body":{"classes":[
             {"classid":"31","classname":"一年级1班","schoolname":"实验小学"},
             {"classid":"32","classname":"二年级2班","schoolname":"实验小学"}]}})json"},
        {.name = "/Tarnwellapi/api/user/addresslist",
         .host = ApiServer,
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":[
             {"userid":"6001","name":"李妈妈","tel":"13800000011"},
             {"userid":"6002","name":"张爸爸","tel":"13800000012"},
             {"userid":"6003","name":"陈妈妈","tel":"13800000013"}]})json"},
        {.name = "/Tarnwellapi/api/user/getFriends",
         .host = ApiServer,
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":[
             {"userid":"5002","name":"赵老师","avatar":"{art}avatar-5002.png"}]})json"},
        {.name = "/Tarnwellapi/api/user/getInfoOfParent",
         .host = ApiServer,
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":{"name":"李妈妈","tel":"13800000011",
             "children":[{"id":"7001","name":"李小明"},{"id":"7002","name":"李小红"}]}})json"},
        {.name = "/Tarnwellapi/api/user/push/unbind", .host = ApiServer},
        {.name = "/Tarnwellapi/oauth/authorize",
         .host = ApiServer,
         .content = R"json({"result":"1","ret":"0","code":"a1b2c3d4","access_token":"local-app-token"})json",
         .form = StackRow::Form::Plain},
        {.name = "/Tarnwellapi/api/allApplications",
         .host = ApiServer,
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":[
             {"id":"app1","name":"口算天天练","icon":"{art}app-1.png"},
             {"id":"app2","name":"英语绘本","icon":"{art}app-2.png"}]})json"},
        {.name = "/Tarnwellapi/api/code/image/class/",
         .host = ApiServer,
         .reply =
             [](const StackRequest& r) {
                 // The row matches by prefix, so whatever follows "class/" still lands here. The
                 // whole request path goes to stackPicturePng(), and the bytes are answered as an
                 // image rather than as JSON.
                 return test::ServerReply::rawText(stackPicturePng(r.call.request.path), "image/png");
             },
         .session = None,
         .match = StackRow::Match::Prefix},

        // The contacts of the file host, the version lookup and the online host's chat.
        {.name = "/group/grouplist",
         .host = FileHost,
         .session = None,
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","data":[
             {"groupid":"31","groupname":"一年级1班","members":[
                 {"userid":"5001","name":"王老师"},{"userid":"6001","name":"李妈妈"},{"userid":"6002","name":"张爸爸"}]},
             {"groupid":"32","groupname":"二年级2班","members":[
                 {"userid":"5001","name":"王老师"},{"userid":"6003","name":"陈妈妈"}]}]})json"},
        {.name = "/lookup",
         .host = AppStoreLookup,
         .session = None,
         .reads = {"/results"},
         .content = R"json({"resultCount":1,"results":[{"version":"4.2.0","trackViewUrl":"",
             "releaseNotes":"修复了一些问题。"}]})json",
         .form = StackRow::Form::Plain},
        {.name = "olLogin",
         .host = OnlineChat,
         .content = R"json({"result":"1","ret":"0","msg":"成功","sessionid":"ol-5001"})json",
         .keeps = true},
        {.name = "olSendMessage", .host = OnlineChat},
    };
}

}  // namespace lumesca::localstack
