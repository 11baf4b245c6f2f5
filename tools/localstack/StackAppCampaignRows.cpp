/*
 * Answers the app centre's ordering requests and the shake campaign with fixed JSON. No row has a
 * reply function, so the answers hold no state of their own: a shake does not lower the chances in
 * getActivityTimeNew, and getWningInfo names the same prize again. Rows that give just a name fall
 * back on StackRow's defaults.
 */
#include "StackAppCampaignRows.h"

namespace lumesca::localstack {

// The prize in getWningInfo is also the first entry of getinfopraiseshare, with the same name and
// picture, and its "wining_price" of "10" agrees with the 10 in the prize name. Change them
// together.
std::vector<StackRow> stackAppCampaignRows() {
    // The paths in `reads` must match the keys of `content` letter for letter, including spellings
    // such as "wining_price". Numbers in these texts are quoted strings, "5" chances for instance,
    // so a new value should keep that form.
    return {
        // Ordering an app.
        {.name = "getAppURL",
         .reads = {"/appurl"},
         .content = R"json({"result":"1","ret":"0","appurl":"{art}app-page.png"})json",
         .keeps = true},
        {.name = "appGrant",
         .content = R"json({"result":"1","ret":"0","msg":"授权成功","token":"app-grant-5001"})json",
         .keeps = true},
        {.name = "appSimpleGrant",
         .content = R"json({"result":"1","ret":"0","msg":"授权成功","token":"app-grant-5001"})json",
         .keeps = true},
        {.name = "companyAppGrant",
         .content = R"json({"result":"1","ret":"0","msg":"订购成功"})json",
         .keeps = true},
        {.name = "companyAppGrantNew",
         .content = R"json({"result":"1","ret":"0","msg":"订购成功"})json",
         .keeps = true},
        {.name = "sendPayCode",
         .content = R"json({"result":"1","ret":"0","msg":"验证码已发送"})json",
         .keeps = true},
        {.name = "appPay", .content = R"json({"result":"1","ret":"0","msg":"支付成功"})json", .keeps = true},
        {.name = "apiList",
         .reads = {"/data"},
         .content =
             R"json({"result":"1","ret":"0","data":[{"name":"getUserInfo","desc":"读取用户的姓名和班级"},
             {"name":"getClassList","desc":"读取用户所在的班级"}]})json"},

        // The shake campaign, running all winter: chances to shake, the prize, sign-in and shares.
        {.name = "getActivityTimeNew",
         .reads = {"/type", "/lottery_number", "/lottery_sdate", "/lottery_edate"},
         .content =
             R"json({"result":"1","ret":"0","msg":"成功","type":"2","hasLottery":"1","lottery_number":"5",
             "lottery_sharenum":"1","lottery_bnnum":"1","lottery_bbnnum":"1","lottery_num":"2","iscode":"0",
             "lottery_sdate":"2026-12-01","lottery_edate":"2027-02-28","starttime":"0","endtime":"24","isshare":"0",
             "newhuodong":{"content":"冬日摇一摇，话费流量天天送！"}})json"},
        {.name = "getWningInfo",
         .reads = {"/type", "/wining_price"},
         .content = R"json({"result":"1","ret":"0","msg":"恭喜您摇中10元话费","type":"1","wining_price":"10",
             "prize_name":"10元话费","prize_img":"{art}prize-phone-credit.png"})json",
         .keeps = true},
        {.name = "getinfopraiseshare", .reads = {"/data"}, .content = R"json({"result":"1","ret":"0","data":[
             {"prize_name":"10元话费","prize_img":"{art}prize-phone-credit.png","num":"120"},
             {"prize_name":"500M流量","prize_img":"{art}prize-data.png","num":"300"},
             {"prize_name":"儿童绘本","prize_img":"{art}prize-book.png","num":"20"}]})json"},
        {.name = "saveTurntableShare"},
        {.name = "shareClassspace"},
        {.name = "sendTelCode",
         .content = R"json({"result":"1","ret":"0","msg":"验证码已发送"})json",
         .keeps = true},
        {.name = "signIn",
         .content = R"json({"result":"1","ret":"0","msg":"签到成功","number":"1"})json",
         .keeps = true},
    };
}

}  // namespace lumesca::localstack
