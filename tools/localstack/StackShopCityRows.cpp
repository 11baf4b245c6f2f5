/*
 * Answers the course shop and the city channel: its resources, topics and activities. The resource
 * replies share one text, which is filled in for the school and parsed at each request, then
 * wrapped as each request expects. Topics, activities and their comments are kept lists, seeded
 * from the texts here, and the rows say whether a request reads, adds to or edits such a list.
 * What a user sends and what is later shown thus meet in the list a row names, not in code of this
 * area.
 */
#include "StackShopCityRows.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "StackContent.h"

namespace lumesca::localstack {
namespace {

// Resources of the city channel, as every resource list carries them.
constexpr std::string_view kShopCityResources = R"json([
    {"id":"r1","img":"{art}res-poem.png","name":"古诗词朗读精选","price":"0","order_num":"326",
     "recourse_type":"-1","isinbag":"0","isbuy":"1","review_file_path":"{art}res-poem-video.png"},
    {"id":"r2","img":"{art}res-math.png","name":"一年级口算练习册","price":"5","order_num":"148",
     "recourse_type":"1","isinbag":"0","isbuy":"0","review_file_path":"{art}res-math-file.png"},
    {"id":"r3","img":"{art}res-english.png","name":"英语自然拼读","price":"12","order_num":"89",
     "recourse_type":"-1","isinbag":"1","isbuy":"0","review_file_path":"{art}res-english-video.png"}])json";

// The markers such as "{art}" are replaced in the text before it is parsed, so the JSON already
// holds the school's own addresses. They stand inside quoted strings, so whatever replaces them
// must be valid there.
nlohmann::json shopCityResources(const StackRequest& request) {
    return nlohmann::json::parse(stackContentText(kShopCityResources, request.school));
}

// Both subjects carry the same three resources, so the choice of subject does not change what is
// listed. The resources sit one level deeper here than in the next two replies, at
// "/subject/0/recourse".
test::ServerReply shopCityResourceList(const StackRequest& request) {
    return test::ServerReply::encrypted(
        {{"result", "1"},
         {"ret", "0"},
         {"subject", nlohmann::json::array(
                         {{{"name", "语文"}, {"id", "1"}, {"recourse", shopCityResources(request)}},
                          {{"name", "数学"}, {"id", "2"}, {"recourse", shopCityResources(request)}}})}});
}

// The same entries directly under "recourse", which is the member the row says is read.
test::ServerReply shopCityNewResources(const StackRequest& request) {
    return test::ServerReply::encrypted(
        {{"result", "1"}, {"ret", "0"}, {"recourse", shopCityResources(request)}});
}

// The search does not look at the words asked for: it gives all three resources, under "data"
// instead of "recourse".
test::ServerReply shopCityFoundResources(const StackRequest& request) {
    return test::ServerReply::encrypted(
        {{"result", "1"}, {"ret", "0"}, {"data", shopCityResources(request)}});
}

// The counts are strings, like the other values of an entry. The ids matter beyond display, since
// "sendTopicClick" picks its entry by "id".
constexpr std::string_view kShopCityTopics = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"t1","title":"寒假去哪儿玩？","content":"城区新开的科技馆周末有亲子专场。","img":"{art}topic-museum.png",
     "click_num":"356","comment_num":"12","time":"2026-12-10 09:00:00"},
    {"id":"t2","title":"冬季孩子怎样预防感冒","content":"多喝水、勤洗手、注意开窗通风。","img":"{art}topic-health.png",
     "click_num":"210","comment_num":"7","time":"2026-12-08 14:30:00"}]})json";

// Seeds two separate lists, the topics' comments and the activities', so both start with the same
// two entries. Each entry gives the writer's name, picture and time under two member names each,
// with equal values, and a fresh comment must do the same to look like a seeded one.
constexpr std::string_view kShopCityComments = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"c1","userid":"6001","name":"李妈妈","nick":"李妈妈","avatar":"{art}avatar-6001.png","face":"{art}avatar-6001.png",
     "content":"周六去过了，孩子很喜欢。","time":"2026-12-12 20:10:00","publish_time":"2026-12-12 20:10:00"},
    {"id":"c2","userid":"6003","name":"陈妈妈","nick":"陈妈妈","avatar":"{art}avatar-6003.png","face":"{art}avatar-6003.png",
     "content":"要提前预约吗？","time":"2026-12-13 08:45:00","publish_time":"2026-12-13 08:45:00"}]})json";

// Each activity as the list and its detail show it.
constexpr std::string_view kShopCityActivities = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"ac1","title":"亲子冬季长跑","name":"亲子冬季长跑","img":"{art}activity-run.png","address":"人民公园",
     "content":"全家一起跑三公里，完赛发奖牌，请穿运动鞋。","start_time":"2026-12-20 09:00",
     "end_time":"2026-12-20 11:30","join_num":"48","isjoin":"0","praise_num":"15","state":"1"},
    {"id":"ac2","title":"少儿书法比赛","name":"少儿书法比赛","img":"{art}activity-calligraphy.png","address":"市图书馆",
     "content":"软笔、硬笔两组，作品在图书馆展出一周。","start_time":"2026-11-15 14:00",
     "end_time":"2026-11-15 17:00","join_num":"63","isjoin":"0","praise_num":"22","state":"2"}]})json";

// What a comment the client sends carries beside its text.
constexpr std::string_view kShopCityFreshComment =
    R"json({"userid":"{userId}","name":"{userName}","nick":"{userName}","avatar":"{art}avatar-{userId}.png",
    "face":"{art}avatar-{userId}.png","time":"{now}","publish_time":"{now}"})json";

}  // namespace

// The names are what the rows refer to, so a spelling changed here must change there too. The two
// comment lists share seed and fresh part but remain apart, so a comment on a topic does not turn
// up under an activity. The topic and activity lists have no fresh part, as the rows below only
// read or edit them; they carry a text for an entry that is not found instead.
std::vector<StackKeptList> stackShopCityKeptLists() {
    return {
        {.name = "city topics", .seed = kShopCityTopics, .missing = "话题不存在"},
        {.name = "topic comments", .seed = kShopCityComments, .fresh = kShopCityFreshComment},
        {.name = "city activities", .seed = kShopCityActivities, .missing = "活动不存在"},
        {.name = "activity comments", .seed = kShopCityComments, .fresh = kShopCityFreshComment},
    };
}

// Reading and sending rows of a comment list must name the same scope, "cityid" for topics and
// "id" for activities, or a sent comment would be filed apart from those shown. Both activity list
// requests read one list, so a join or praise reaches either. "getActivityDetails" reads its entry
// from that list too, its own content having only an empty "data". "getTopicDetails" is fixed text
// instead: it shows topic "t1" whatever id is asked, and its "356" clicks do not follow
// "sendTopicClick".
std::vector<StackRow> stackShopCityRows() {
    using enum StackKept::Change;
    // Shared by the two rows that add comments: the request's "content" becomes the entry's
    // "content". The writer and the time come from the list's fresh part, so they are not mapped
    // here. In "joinActivity", by contrast, the source "=1" is a fixed value for "isjoin" rather
    // than the name of a request field.
    const std::vector<StackKeptField> content{{"content", "content", true}};
    return {
        // The course shop.
        {.name = "gettrylist",
         .reads = {"/count", "/trylist"},
         .content = R"json({"result":"1","ret":"0","count":"2","trylist":[
             {"res_id":"c101","title":"数一数（试看）","path":"{art}try-1.png","img":"{art}course-math.png","author":"王老师"},
             {"res_id":"c102","title":"拼音入门（试看）","path":"{art}try-2.png","img":"{art}course-pinyin.png","author":"李老师"}]})json"},
        {.name = "search",
         .reads = {"/list"},
         .content = R"json({"result":"1","ret":"0","list":[
             {"id":"c101","title":"一年级数学思维训练","pic_path":"{art}course-math.png","author":"王老师","combo":"0",
              "parentid":"","video_path":"{art}course-math-1.png"},
             {"id":"c102","title":"拼音入门","pic_path":"{art}course-pinyin.png","author":"李老师","combo":"0",
              "parentid":"","video_path":"{art}course-pinyin-1.png"}]})json",
         .keeps = true},
        {.name = "refreshScore"},

        // The city channel's resources.
        {.name = "getResourceType", .reads = {"/grade"}, .content = R"json({"result":"1","ret":"0","grade":[
             {"name":"一年级","id":"1","subject":[{"name":"语文","id":"1"},{"name":"数学","id":"2"}]},
             {"name":"二年级","id":"2","subject":[{"name":"语文","id":"1"},{"name":"英语","id":"3"}]}]})json"},
        {.name = "getResourceList", .reply = shopCityResourceList, .reads = {"/subject/0/recourse"}},
        {.name = "getNewResourceList", .reply = shopCityNewResources, .reads = {"/recourse"}},
        {.name = "searchResource", .reply = shopCityFoundResources, .reads = {"/data"}},

        // The city channel's topics and activities.
        {.name = "getTopicList",
         .reads = {"/data"},
         .content = kShopCityTopics,
         .kept = {.list = "city topics"}},
        {.name = "getTopicDetails",
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","msg":"成功","data":{"id":"t1","title":"寒假去哪儿玩？",
             "content":"城区新开的科技馆周末有亲子专场，机器人表演和天文课都很受欢迎。","img":"{art}topic-museum.png",
             "click_num":"356","comment_num":"12","time":"2026-12-10 09:00:00"}})json"},
        {.name = "getTopicCommentList",
         .reads = {"/data"},
         .content = kShopCityComments,
         .kept = {.list = "topic comments", .scope = "cityid"}},
        {.name = "sendTopicComment",
         .kept = {.list = "topic comments", .change = Add, .scope = "cityid", .fields = content}},
        {.name = "sendTopicClick",
         .kept = {.list = "city topics", .change = Edit, .entry = "id", .counter = "click_num"}},
        {.name = "shareTopicToClass"},
        {.name = "getActivityList",
         .reads = {"/data"},
         .content = kShopCityActivities,
         .kept = {.list = "city activities"}},
        {.name = "getOldLocalActivity",
         .reads = {"/data"},
         .content = kShopCityActivities,
         .kept = {.list = "city activities"}},
        {.name = "getActivityDetails",
         .reads = {"/data"},
         .content = R"json({"result":"1","ret":"0","msg":"成功","data":{}})json",
         .kept = {.list = "city activities", .change = ReadOne, .entry = "id"}},
        {.name = "getActivityCommentList",
         .reads = {"/data"},
         .content = kShopCityComments,
         .kept = {.list = "activity comments", .scope = "id"}},
        {.name = "joinActivity",
         .kept = {.list = "city activities",
                  .change = Edit,
                  .entry = "id",
                  .fields = {{"=1", "isjoin"}},
                  .counter = "join_num"}},
        {.name = "sendActivityComment",
         .kept = {.list = "activity comments", .change = Add, .scope = "id", .fields = content}},
        {.name = "sendActivityPraise",
         .kept = {.list = "city activities", .change = Edit, .entry = "id", .counter = "praise_num"}},
    };
}

}  // namespace lumesca::localstack
