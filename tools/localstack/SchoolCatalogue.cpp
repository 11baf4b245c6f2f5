/*
 * Holds the apps, ads, courses, events and news the client browses, and answers its listing calls
 * from them. schoolCatalogueTables supplies the schema and the function that fills it from the
 * constant arrays below; schoolCatalogueRows ties each call name to a lambda that builds a
 * SchoolCatalogue on the request's store and passes its reply through stackPictured. The request
 * methods only read: they select rows, shape them into the JSON names each page expects and wrap
 * them in an encrypted reply. Apps share catalogueAppOf and appsReply, and news of every kind
 * comes from newsPage. Seeding has to come first, or the lists are empty.
 */
#include "SchoolCatalogue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolReplies.h"
#include "SchoolRows.h"
#include "SchoolStore.h"
#include "SchoolTables.h"
#include "StackContent.h"
#include "foundation/DatabaseStatements.h"
#include "platform/db/SqliteConnection.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

// The course shop's bag joins on courses, so its id and subject_id columns serve more than this
// catalogue. An app's price is a number while a course's price is text that goes out as stored.
// News times are text written year first, which lets newsPage sort them as plain strings.
constexpr std::string_view kCatalogueSchema = R"sql(
CREATE TABLE IF NOT EXISTS apps(id INTEGER PRIMARY KEY, name TEXT NOT NULL, author TEXT NOT NULL,
    introduction TEXT NOT NULL, url TEXT NOT NULL, price REAL NOT NULL, hot INTEGER NOT NULL,
    down_num INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ads(id INTEGER PRIMARY KEY, ads_type TEXT NOT NULL, position TEXT NOT NULL,
    title TEXT NOT NULL, url TEXT NOT NULL, action TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS courses(id TEXT PRIMARY KEY, name TEXT NOT NULL, author TEXT NOT NULL,
    picture TEXT NOT NULL, price TEXT NOT NULL, subject_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, type TEXT NOT NULL, name TEXT NOT NULL,
    start_time TEXT NOT NULL, end_time TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS news(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, title TEXT NOT NULL,
    picture TEXT NOT NULL, published_at TEXT NOT NULL, browse_num INTEGER NOT NULL, content TEXT NOT NULL);
)sql";

// Default and upper limit handed to schoolPageSize by each list that takes a page size from the
// call.
constexpr int kCatalogueDefaultPageSize = 10;
constexpr int kCatalogueLargestPage = 50;
// The news kinds: the home tab's featured articles, the city channel's local news and its activities.
constexpr std::string_view kCatalogueFeaturedNews = "featured";
// The kind is matched exactly against the news table's column, so seeding and queries share these
// constants.
constexpr std::string_view kCatalogueLocalNews = "local";
constexpr std::string_view kCatalogueActivity = "activity";
// How many news the city channel's home shows, and how many activities: one large card and two small ones.
constexpr int kCatalogueCityHomeRows = 2;
constexpr int kCatalogueCityHomeActivities = 3;

// One row of the apps table, less its url, which seeding leaves empty. The paid state is not here
// either: catalogueMarkPaid adds it by id when the app is read.
struct SeedApp {
    std::int64_t id;
    std::string_view name;
    std::string_view author;
    std::string_view introduction;
    double price;
    // Puts the app in the reply of hotApps; allApps lists it either way.
    bool hot;
    // Orders allApps, highest first.
    std::int64_t downloads;
};

struct SeedAd {
    std::int64_t id;
    // A single type, compared whole with each entry of the list a carousel asks for.
    std::string_view adsType;
    std::string_view position;
    std::string_view title;
    // Stored in the table's url column and sent to the client as "url".
    std::string_view picture;
    // What a tap opens: "activity" the shake campaign's page, empty the picture's own page.
    std::string_view action = "";
};

struct SeedCourse {
    // The bag's seeded rows refer to courses by this id, so changing one here means changing it
    // there.
    std::string_view id;
    std::string_view name;
    std::string_view author;
    // Text, so it reaches the client exactly as written here.
    std::string_view price;
    std::string_view subjectId;  // one of the homework host's subjects
};

struct SeedEvent {
    std::int64_t id;
    std::string_view type;
    std::string_view name;
    std::string_view start;
    std::string_view end;
};

struct SeedNews {
    std::int64_t id;
    // One of the three kind constants above; a row with another kind would not show in any list.
    std::string_view kind;
    std::string_view title;
    std::string_view publishedAt;
    std::int64_t browsed;
    std::string_view content;
};

// Besides the school's own apps, the partner apps the home grids open by their built-in ids: "家长学堂",
// "妙笔作文" and "同步课堂".
constexpr std::array kCatalogueSeedApps{
    SeedApp{4001, "口算天天练", "实验小学教研组", "每天十分钟口算练习，自动批改。", 0, true, 1280},
    SeedApp{4002, "英语听写", "实验小学教研组", "课本单词听写，发音标准。", 0, true, 860},
    SeedApp{4003, "古诗词", "语文组", "小学必背古诗词，配朗读。", 3, false, 412},
    SeedApp{2242, "家长学堂", "家庭教育研究中心", "名师讲座和家教文章，陪家长一起成长。", 0, false, 2310},
    SeedApp{3001, "妙笔作文", "妙笔教育", "作文范文、写作方法和老师点评，帮孩子写好作文。", 0, false, 1876},
    SeedApp{3181, "同步课堂", "实验小学教研组", "和课本同步的微课视频，课前预习、课后复习。", 0, false, 1502},
    // The paid apps below.
    SeedApp{4101, "错题本", "实验小学教研组", "拍照收集错题，按知识点整理复习。", 10, false, 400},
    SeedApp{4102, "阅读打卡", "语文组", "每日阅读打卡，老师点评读书笔记。", 8, true, 390},
    SeedApp{4103, "口语评测", "英语组", "跟读课文，逐句打分纠音。", 12, true, 380},
};

// Paid apps, one in each state a paid app shows: ordered, not ordered yet, and ordered with the order run
// out (renewable, and marked on the app centre's grid). Ordered through the payment page.
struct SeedPaidApp {
    std::int64_t id;
    int orderMode;  // 1 ordered, 2 not ordered
    // Set to 1 together with orderMode 1 for an order that has run out.
    int overdue;
    std::string_view invalidTime;  // empty: none
};

// Each id has to be in kCatalogueSeedApps as well, because catalogueMarkPaid only marks an app
// that was read from the table.
constexpr std::array kCatalogueSeedPaidApps{
    SeedPaidApp{4101, 1, 0, ""},
    SeedPaidApp{4102, 2, 0, ""},
    SeedPaidApp{4103, 1, 1, "2026-11-30 23:59:59"},
};

// Overwrites the free app's defaults, so it has to run after catalogueAppOf has set them. App 4103
// ends with order_mode 1, overdue 1 and an invalid_time, while 4001 matches nothing and keeps
// inapp_mode 0. The state comes from the constant array, so changes to the apps table do not
// affect it.
void catalogueMarkPaid(json& app) {
    for (const auto& paid : kCatalogueSeedPaidApps) {
        if (app["id"] == paid.id) {
            app["inapp_mode"] = 1;
            app["order_mode"] = paid.orderMode;
            app["source_id"] = 2;
            app["overdue"] = paid.overdue;
            // The member is left out altogether when there is no end time, so a reader must allow
            // for its absence.
            if (!paid.invalidTime.empty()) {
                app["invalid_time"] = paid.invalidTime;
            }
        }
    }
}

// The pictures of an app's preview strip, phone screens in their shape; a picture of the file host each.
std::string catalogueAppPreviews(std::int64_t appId) {
    const std::string id = std::to_string(appId);
    // One text with a comma between the two paths, not a JSON array. Each name carries the app's
    // id and the size of the picture.
    return "{art}preview-" + id + "-1_320x560.png,{art}preview-" + id + "-2_320x560.png";
}

// Ad types, as each carousel asks for them: "2" the teacher's home tab and "5" the parent's, "3" and "6"
// their teaching tabs, "16" and "17" the course shop's big and small ads, "city" the city channel's. Each
// banner is drawn in the shape of the carousel it shows in.
constexpr std::array kCatalogueSeedAds{
    SeedAd{11, "2", "1", "教师节快乐", "{art}ad-11_750x460.png"},
    SeedAd{12, "2", "1", "亲子阅读月", "{art}ad-12_750x460.png"},
    // The parent's only banner stays in view: it opens the shake campaign's page.
    SeedAd{13, "5", "1", "冬日摇一摇", "{art}ad-13_750x460.png", "activity"},
    SeedAd{14, "3", "1", "新学期教学资源", "{art}ad-14_750x330.png"},
    SeedAd{15, "6", "1", "寒假好书推荐", "{art}ad-15_750x330.png"},
    SeedAd{16, "16", "16", "寒假课程上新", "{art}ad-16_750x316.png"},
    SeedAd{17, "17", "17", "名师讲解", "{art}ad-17_750x316.png"},
    SeedAd{18, "city", "1", "城市少儿阅读节", "{art}ad-18_750x316.png"},
};

constexpr std::array kCatalogueSeedCourses{
    SeedCourse{"c101", "三年级数学思维训练", "刘老师", "30", "2"},
    SeedCourse{"c102", "小学英语自然拼读", "Amy", "45", "3"},
    SeedCourse{"c103", "作文入门十讲", "周老师", "25", "1"},
};

// Only an event that is over: a running one would greet every login with its page.
constexpr std::array kCatalogueSeedEvents{
    SeedEvent{801, "2", "秋季签到", "2026-09-01 00:00:00", "2026-09-30 23:59:59"},
};

// Ids do not follow the times: among the activities 702 is the newest and 703 the oldest, so
// newsPage lists them as 702, 701, 703.
constexpr std::array kCatalogueSeedNews{
    SeedNews{501, kCatalogueFeaturedNews, "开学通知：新学期安排", "2026-09-01 08:00:00", 320},
    SeedNews{502, kCatalogueFeaturedNews, "寒假安全提示", "2026-12-01 09:00:00", 150},
    SeedNews{601, kCatalogueLocalNews, "市图书馆开放少儿阅览室", "2026-11-20 10:00:00", 88},
    SeedNews{602, kCatalogueLocalNews, "科技馆周末亲子活动", "2026-11-28 14:30:00", 64},
    SeedNews{603, kCatalogueLocalNews, "全市中小学冬季运动会", "2026-12-05 08:30:00", 41},
    SeedNews{701, kCatalogueActivity, "亲子绘本共读", "2026-12-10 09:00:00", 23,
             "周六上午市图书馆，欢迎报名。"},
    SeedNews{702, kCatalogueActivity, "小小科学家", "2026-12-12 14:00:00", 17,
             "科技馆动手实验，限30组家庭。"},
    SeedNews{703, kCatalogueActivity, "冬季亲子长跑", "2026-12-06 08:00:00", 35,
             "奥体公园五公里亲子跑，完赛有奖牌。"},
};

// Reads by position in the order of kCatalogueAppColumns. An empty price becomes "0" first because
// std::stod throws on empty text. The price, the introduction and the download count each go out
// under two names, the count once as a number and once as text.
json catalogueAppOf(const SqliteStatement& row) {
    json app = {{"id", row.integer(0)},
                {"name", row.text(1)},
                {"author", row.text(2)},
                {"introduction", row.text(3)},
                {"desc", row.text(3)},
                {"url", row.text(4)},
                {"logo", ""},
                {"price", std::stod(row.text(5).empty() ? "0" : row.text(5))},
                {"price_me", std::stod(row.text(5).empty() ? "0" : row.text(5))},
                {"inapp_mode", 0},
                {"order_mode", 2},
                {"source_id", 3},
                {"type", 1},
                {"down_num", row.integer(6)},
                {"order_num", std::to_string(row.integer(6))},
                {"intro_imgs", catalogueAppPreviews(row.integer(0))}};
    // Last, so that the paid state replaces the defaults just written.
    catalogueMarkPaid(app);
    return app;
}

// Shared by the app queries so that they all fit catalogueAppOf; a new column goes at the end, or
// the positions there have to move too.
constexpr std::string_view kCatalogueAppColumns = "id, name, author, introduction, url, price, down_num";

// Holds nothing but the store reference, so building one for each request costs little and carries
// no state from one call to the next.
class SchoolCatalogue {
  public:
    explicit SchoolCatalogue(SchoolStore& store) : store_(store) {}

    // Ads of any of the types asked for ("16,17"), in their order.
    ServerReply rollAds(const ServerCall& call) const {
        // Commas at both ends let a type be matched whole: in ",16,17," the search for ",16,"
        // succeeds and the one for ",6," fails, where a bare "6" would be found inside "16".
        // Spaces are not trimmed, so "16, 17" finds only type 16.
        const auto types = "," + call.field("radsType").value_or("") + ",";
        json ads = json::array();
        // All ads are read and the filter runs here, the type travelling beside the JSON because
        // the reply does not include it. The loop keeps the returned list alive, so its elements
        // can be moved out.
        for (auto& ad : store_.rowsOf(
                 "SELECT id, ads_type, position, title, url, action FROM ads ORDER BY id",
                 +[](const SqliteStatement& row) {
                     return std::pair{row.text(1), json{{"id", std::to_string(row.integer(0))},
                                                        {"position", row.text(2)},
                                                        {"title", row.text(3)},
                                                        {"url", row.text(4)},
                                                        {"action", row.text(5)}}};
                 })) {
            if (types.find("," + ad.first + ",") != std::string::npos) {
                ads.push_back(std::move(ad.second));
            }
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", ads}});
    }

    // Not paged: every app marked hot comes at once, in id order.
    ServerReply hotApps() const {
        return appsReply(store_.rowsOf(
            "SELECT " + std::string(kCatalogueAppColumns) + " FROM apps WHERE hot = 1 ORDER BY id",
            catalogueAppOf));
    }

    ServerReply allApps(const ServerCall& call) const {
        const int page = schoolPage(call);
        const int pageSize =
            schoolPageSize(call, "page_size", kCatalogueDefaultPageSize, kCatalogueLargestPage);
        // The id breaks ties in the download count, so an app keeps its place from one page to the
        // next. With the seeded apps, page 2 of size 4 skips four rows and gives 4002, 4003, 4101
        // and 4102. The offset is worked out in 64 bits so that a large page number does not
        // overflow an int.
        return appsReply(store_.rowsOf("SELECT " + std::string(kCatalogueAppColumns) +
                                           " FROM apps ORDER BY down_num DESC, id LIMIT ? OFFSET ?",
                                       catalogueAppOf, pageSize,
                                       static_cast<std::int64_t>(page - 1) * pageSize));
    }

    ServerReply appDetails(const ServerCall& call) const {
        const auto id = database::messageIdOfText(call.field("id").value_or(""));
        // A text that yields no id skips the query and leaves the list empty, so it meets the same
        // refusal as an id the table does not have.
        const auto apps =
            id ? store_.rowsOf("SELECT " + std::string(kCatalogueAppColumns) + " FROM apps WHERE id = ?",
                               catalogueAppOf, *id)
               : std::vector<json>{};
        if (apps.empty()) {
            return schoolRefusal("应用不存在");
        }
        // The one app still goes out inside an array, in the same shape as the app lists.
        return appsReply(apps);
    }

    // The course shop's recommended courses, and the same courses as the lectures of any year asked for.
    ServerReply courses(const ServerCall& call) const {
        json resources = json::array();
        for (auto& course : store_.rowsOf(
                 "SELECT id, name, author, picture, price FROM courses ORDER BY id",
                 +[](const SqliteStatement& row) {
                     // "inmybag" and "isbuy" are constants here; a user's own state for a course
                     // comes from the course page that SchoolBag answers.
                     return json{{"res_id", row.text(0)},
                                 {"parentId", row.text(0)},
                                 {"res_name", row.text(1)},
                                 {"res_author", row.text(2)},
                                 {"res_pic", row.text(3)},
                                 {"res_price", row.text(4)},
                                 {"res_due", row.text(4)},
                                 {"inmybag", 0},
                                 {"isbuy", 0},
                                 {"purchase_num", 0}};
                 })) {
            resources.push_back(std::move(course));
        }
        // Both members carry the same full list, since no field of the call narrows it.
        json reply{{"result", "1"}, {"recommendations", resources}, {"lastsaies", resources}};
        // The coaching and deciphering pages (types "1" and "3") open on a banner over their subjects, one
        // course each, named by the subject the course shop's settings give an icon.
        const auto type = call.field("type").value_or("");
        // For any other type the reply has neither "pic_path" nor "resources".
        if (type == "1" || type == "3") {
            reply["pic_path"] = "{art}combo-banner-" + type + "_750x300.png";
            reply["resources"] = json::array();
            // Sorted by subject number and then by course id, so the seeded courses come as c103,
            // c101, c102. The left join keeps a course whose subject is unknown and gives it an
            // empty subject name.
            for (auto& subject : store_.rowsOf(
                     "SELECT c.id, c.name, COALESCE(s.name, '') FROM courses c LEFT JOIN subjects s "
                     "ON s.id = c.subject_id ORDER BY CAST(c.subject_id AS INTEGER), c.id",
                     +[](const SqliteStatement& row) {
                         return json{
                             {"res_id", row.text(0)}, {"res_name", row.text(1)}, {"subject", row.text(2)}};
                     })) {
                reply["resources"].push_back(std::move(subject));
            }
        }
        return ServerReply::encrypted(std::move(reply));
    }

    // The home tab's featured articles, a page of `pagesize` from page `pages`.
    ServerReply featuredNews(const ServerCall& call) const {
        json articles = json::array();
        // This call spells its fields "pages" and "pagesize", where the other paged lists use
        // "page_size", so the names have to be passed as they stand.
        for (auto& news :
             newsPage(kCatalogueFeaturedNews, schoolPage(call, "pages"),
                      schoolPageSize(call, "pagesize", kCatalogueDefaultPageSize, kCatalogueLargestPage))) {
            // The client puts the picture's path after the gateway's address: an article without a picture
            // of its own gets one drawn for it in the gateway's shared folder.
            const auto picture = news.at("img").get<std::string>();
            // Renames the members of newsPage to those of this call. Seeded news has no picture,
            // so article 502 gets a path ending in news-502_360x200.png. Reading the id as a
            // string works because newsPage already turned it into text.
            articles.push_back(
                {{"topic_id", news.at("id")},
                 {"topic_title", news.at("name")},
                 {"topic_img", picture.empty() ? "Tarnwell_share/art/news-" +
                                                     news.at("id").get<std::string>() + "_360x200.png"
                                               : picture},
                 {"time", news.at("time")}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"msglist", articles}});
    }

    // Sends the rows of newsPage unchanged; the seeded ones come newest first as 603, 602, 601.
    ServerReply localNews(const ServerCall& call) const {
        return ServerReply::encrypted(
            {{"result", "1"},
             {"data", newsPage(kCatalogueLocalNews, schoolPage(call),
                               schoolPageSize(call, "page_size", kCatalogueDefaultPageSize,
                                              kCatalogueLargestPage))}});
    }

    // Every stored event is sent, finished or not, with its start and end times; no clock is
    // consulted here.
    ServerReply events() const {
        return ServerReply::encrypted(
            {{"result", "1"},
             {"data", store_.rowsOf(
                          "SELECT id, type, name, start_time, end_time FROM events ORDER BY id",
                          +[](const SqliteStatement& row) {
                              return json{{"id", std::to_string(row.integer(0))},
                                          {"type", row.text(1)},
                                          {"name", row.text(2)},
                                          {"start_time", row.text(3)},
                                          {"end_time", row.text(4)},
                                          {"is_play", "0"},
                                          {"url", ""}};
                          })}});
    }

    // The type is fixed in the query, so unlike rollAds this takes nothing from the call. Only ad
    // 18 is seeded with it.
    ServerReply cityAds() const {
        json ads = json::array();
        for (auto& ad : store_.rowsOf(
                 "SELECT id, title, url FROM ads WHERE ads_type = 'city' ORDER BY id",
                 +[](const SqliteStatement& row) {
                     return json{{"id", std::to_string(row.integer(0))},
                                 {"title", row.text(1)},
                                 {"url", row.text(2)},
                                 {"share_url", ""}};
                 })) {
            ads.push_back(std::move(ad));
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", ads}});
    }

    // The city channel's home: its latest news and activities, and the courses as its resources.
    ServerReply cityHome() const {
        json resources = json::array();
        for (auto& course : store_.rowsOf(
                 "SELECT id, name, price FROM courses ORDER BY id", +[](const SqliteStatement& row) {
                     return json{{"id", row.text(0)},
                                 {"name", row.text(1)},
                                 {"price", row.text(2)},
                                 {"order_num", "0"},
                                 {"img", ""}};
                 })) {
            resources.push_back(std::move(course));
        }
        // Both news lists are the first page at a fixed size: with the seeded rows, 603 and 602 as
        // the local news and 702, 701, 703 as the activities. The two resource members hold the
        // same list of all courses.
        return ServerReply::encrypted(
            {{"result", "1"},
             {"local_news", newsPage(kCatalogueLocalNews, 1, kCatalogueCityHomeRows)},
             {"local_activity", newsPage(kCatalogueActivity, 1, kCatalogueCityHomeActivities)},
             {"introduce_resource", resources},
             {"hot_resource", resources}});
    }

    // Only the page size is taken from the call; the page is the first one whatever the call says.
    ServerReply activities(const ServerCall& call) const {
        return ServerReply::encrypted(
            {{"result", "1"},
             {"data", newsPage(kCatalogueActivity, 1,
                               schoolPageSize(call, "page_size", kCatalogueDefaultPageSize,
                                              kCatalogueLargestPage))}});
    }

  private:
    static ServerReply appsReply(const std::vector<json>& apps) {
        return ServerReply::encrypted({{"result", "1"}, {"data", apps}});
    }

    // Pages count from 1, so page 3 of size 10 skips 20 rows, and a page past the end gives an
    // empty list. Comparing the times as text gives time order as long as they keep the fixed
    // year-first form; the id settles equal times, the higher one first. The arguments follow the
    // placeholders: kind, size, offset.
    std::vector<json> newsPage(std::string_view kind, int page, int pageSize) const {
        return store_.rowsOf(
            "SELECT id, title, picture, published_at, browse_num, content FROM news WHERE kind = ? "
            "ORDER BY published_at DESC, id DESC LIMIT ? OFFSET ?",
            +[](const SqliteStatement& row) {
                // The id and the browse count become text here, and featuredNews reads the id back
                // as a string.
                return json{{"id", std::to_string(row.integer(0))},
                            {"name", row.text(1)},
                            {"img", row.text(2)},
                            {"time", row.text(3)},
                            {"browse_num", std::to_string(row.integer(4))},
                            {"content", row.text(5)}};
            },
            kind, pageSize, static_cast<std::int64_t>(page - 1) * pageSize);
    }

    // Not owned; it has to outlive this object, which lasts for one request.
    SchoolStore& store_;
};

// Stops at the first insert that fails and returns false, leaving the later arrays unwritten. The
// rows have fixed primary keys and the inserts are plain, so a second run on filled tables would
// collide with them.
bool seedSchoolCatalogue(SqliteConnection& connection) {
    for (const auto& app : kCatalogueSeedApps) {
        // std::to_string turns a price of 3 into "3.000000"; the column's REAL affinity makes
        // SQLite store that as a number.
        if (!connection.run("INSERT INTO apps(id, name, author, introduction, url, price, hot, down_num) "
                            "VALUES(?, ?, ?, ?, '', ?, ?, ?)",
                            app.id, app.name, app.author, app.introduction, std::to_string(app.price),
                            app.hot, app.downloads)) {
            return false;
        }
    }
    for (const auto& ad : kCatalogueSeedAds) {
        if (!connection.run(
                "INSERT INTO ads(id, ads_type, position, title, url, action) VALUES(?, ?, ?, ?, ?, ?)", ad.id,
                ad.adsType, ad.position, ad.title, ad.picture, ad.action)) {
            return false;
        }
    }
    for (const auto& course : kCatalogueSeedCourses) {
        // The picture is left empty for each seeded course, and the price stays text.
        if (!connection.run(
                "INSERT INTO courses(id, name, author, picture, price, subject_id) VALUES(?, ?, ?, '', ?, ?)",
                course.id, course.name, course.author, course.price, course.subjectId)) {
            return false;
        }
    }
    for (const auto& event : kCatalogueSeedEvents) {
        if (!connection.run("INSERT INTO events(id, type, name, start_time, end_time) VALUES(?, ?, ?, ?, ?)",
                            event.id, event.type, event.name, event.start, event.end)) {
            return false;
        }
    }
    for (const auto& news : kCatalogueSeedNews) {
        // The empty picture is what makes featuredNews fall back to a drawn one.
        if (!connection.run("INSERT INTO news(id, kind, title, picture, published_at, browse_num, content) "
                            "VALUES(?, ?, ?, '', ?, ?, ?)",
                            news.id, news.kind, news.title, news.publishedAt, news.browsed, news.content)) {
            return false;
        }
    }
    return true;
}

}  // namespace

SchoolTableSet schoolCatalogueTables() {
    // The list names every table kCatalogueSchema creates, so a table added to the schema belongs
    // here too.
    return {
        "the catalogue", {"apps", "ads", "courses", "news", "events"}, kCatalogueSchema, seedSchoolCatalogue};
}

// Several call names can share one method: getAllApps, appList and getAppList give the same paged
// list, and getAppDetail and getAppDetails the same single app. A change to such a method reaches
// all its names. The paths in `reads` are top-level members of the replies built above and have to
// be renamed along with them.
std::vector<StackRow> schoolCatalogueRows() {
    return {
        {.name = "getRollAds",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).rollAds(r.call));
             },
         .reads = {"/data"}},
        {.name = "getMyApps",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).hotApps());
             },
         .reads = {"/data"}},
        {.name = "getAllApps",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).allApps(r.call));
             },
         .reads = {"/data"}},
        {.name = "appList",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).allApps(r.call));
             },
         .reads = {"/data"}},
        {.name = "getAppList",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).allApps(r.call));
             },
         .reads = {"/data"}},
        {.name = "getAppDetail",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).appDetails(r.call));
             },
         .reads = {"/data"}},
        {.name = "getAppDetails",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).appDetails(r.call));
             },
         .reads = {"/data"}},
        {.name = "getComboPager",
         .reply =
             [](const StackRequest& r) {
                 // "/resources" and "/pic_path" are in the reply only when the call's type is "1"
                 // or "3".
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).courses(r.call));
             },
         .reads = {"/recommendations", "/lastsaies", "/resources", "/pic_path"}},
        {.name = "articles",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).featuredNews(r.call));
             },
         .reads = {"/msglist"}},
        {.name = "getEvensNew",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).events());
             },
         .reads = {"/data"}},
        {.name = "getCityRollAds",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).cityAds());
             },
         .reads = {"/data"}},
        {.name = "getCityChannelHomeInfo",
         .reply =
             [](const StackRequest& r) {
                 // The reply also carries "introduce_resource", with the same courses as
                 // "hot_resource".
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).cityHome());
             },
         .reads = {"/local_news", "/local_activity", "/hot_resource"}},
        {.name = "getRunningLocalActivity",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).activities(r.call));
             },
         .reads = {"/data"}},
        {.name = "getLocalNews",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolCatalogue(r.school.store).localNews(r.call));
             },
         .reads = {"/data"}},
    };
}

}  // namespace lumesca::localstack
