/*
 * Runs the topic circles, their cards and the comments on them out of three tables in the school's
 * SQLite file. stackCircleTables() hands the schema and the seeding function to whoever prepares
 * the file, and stackCircleRows() ties request names to the reply functions. A listing reads its
 * rows under the store's lock, then pages them and adds picture addresses after the lock is
 * released; a posting writes through one transaction. Comment totals are counted by the queries
 * rather than stored, so adding a comment needs no second update.
 */
#include "StackCircles.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "SchoolFileHost.h"
#include "SchoolReplies.h"
#include "SchoolRows.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "StackContent.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerReply;

// Circle ids are text, while cards and comments get ascending integers from AUTOINCREMENT. No
// foreign keys tie the tables; the queries match circle_id and card_id themselves.
constexpr std::string_view kCircleSchema = R"sql(
CREATE TABLE IF NOT EXISTS circles(id TEXT PRIMARY KEY, name TEXT NOT NULL, content TEXT NOT NULL,
    labels TEXT NOT NULL, browse_num INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS circle_cards(id INTEGER PRIMARY KEY AUTOINCREMENT, circle_id TEXT NOT NULL,
    user_id TEXT NOT NULL, nick TEXT NOT NULL, title TEXT NOT NULL, content TEXT NOT NULL, images TEXT NOT NULL,
    label TEXT NOT NULL, stick INTEGER NOT NULL, zan_num INTEGER NOT NULL, read_num INTEGER NOT NULL,
    published_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS circle_comments(id INTEGER PRIMARY KEY AUTOINCREMENT, card_id INTEGER NOT NULL,
    user_id TEXT NOT NULL, nick TEXT NOT NULL, content TEXT NOT NULL, published_at TEXT NOT NULL);
)sql";

// Page sizes for the lists of cards and comments; the circles and their labels are sent whole.
constexpr int kCirclePageSize = 10;
constexpr int kCircleLargestPage = 50;

// The seed structs hold views of string literals, which live as long as the program, so the arrays
// can be constexpr.
struct CircleSeed {
    std::string_view id;
    std::string_view name;
    std::string_view content;
    // Comma-separated, as schoolListItems() splits it, so a label cannot contain a comma itself.
    std::string_view labels;
    int browsed;
};

// Has no id field: a card's id comes from its place in kCircleCardSeeds.
struct CircleCardSeed {
    std::string_view circleId;
    std::string_view userId;
    std::string_view nick;
    std::string_view title;
    std::string_view content;
    // Picture names separated by semicolons, not commas; empty for a card without pictures.
    std::string_view images;
    // Must equal one of the circle's labels exactly, since the label filter in circleCards()
    // compares whole strings.
    std::string_view label;
    int stick;
    int zan;
    std::string_view publishedAt;
};

struct CircleCommentSeed {
    int cardIndex;  // from 1, in the order the cards are seeded
    std::string_view userId;
    std::string_view nick;
    std::string_view content;
    std::string_view publishedAt;
};

constexpr std::array kCircleSeeds{
    CircleSeed{"1", "育儿心得", "分享孩子成长路上的点点滴滴", "习惯养成,亲子阅读,情绪管理", 1286},
    CircleSeed{"2", "学习方法", "老师和家长一起聊聊怎么学得更好", "语文,数学,英语", 932},
    CircleSeed{"3", "亲子活动", "周末去哪儿，和孩子一起玩", "户外,手工,科学实验", 641},
};

// The order fixes the ids 1 to 4 that the seeded comments refer to. Add new cards at the end, or
// the comments move to other cards.
constexpr std::array kCircleCardSeeds{
    CircleCardSeed{"1", kSeedParentId, "李妈妈", "每天睡前读二十分钟",
                   "坚持了一个学期，孩子现在会主动拿书了[微笑]", "circle-reading.png", "亲子阅读", 1, 18,
                   "2026-12-08 21:10:00"},
    CircleCardSeed{"1", "6002", "张爸爸", "孩子写作业拖拉怎么办",
                   "试了番茄钟，每二十五分钟休息一次，效果不错。", "", "习惯养成", 0, 6,
                   "2026-12-10 19:30:00"},
    CircleCardSeed{"2", kSeedTeacherId, "王老师", "口算每天五分钟",
                   "一年级的孩子每天练五分钟口算，一个月后速度翻倍。", "circle-math.png;circle-cards.png",
                   "数学", 1, 25, "2026-12-09 08:00:00"},
    CircleCardSeed{"3", "6003", "陈妈妈", "周末带孩子做了火山实验", "小苏打加白醋，孩子玩了一下午[大笑]",
                   "circle-volcano.png", "科学实验", 0, 9, "2026-12-12 16:45:00"},
};

// The first two belong to card 1, the reading card, and the last to card 3, the sums card.
constexpr std::array kCircleCommentSeeds{
    CircleCommentSeed{1, "6003", "陈妈妈", "我们家也在坚持，推荐《猜猜我有多爱你》。", "2026-12-08 21:40:00"},
    CircleCommentSeed{1, kSeedTeacherId, "王老师", "阅读习惯比什么都重要，点赞！", "2026-12-09 07:50:00"},
    CircleCommentSeed{3, kSeedParentId, "李妈妈", "今天就开始练，谢谢王老师。", "2026-12-09 12:05:00"},
};

// Expects empty, newly created tables and runs inside the caller's transaction. The first failed
// insert ends it with false, which prepareSchoolTables() turns into its own failure.
bool seedStackCircles(SqliteConnection& connection) {
    for (const auto& circle : kCircleSeeds) {
        if (!connection.run(
                "INSERT INTO circles(id, name, content, labels, browse_num) VALUES(?, ?, ?, ?, ?)", circle.id,
                circle.name, circle.content, circle.labels, circle.browsed)) {
            return false;
        }
    }
    for (const auto& card : kCircleCardSeeds) {
        // The read count is derived as seven times the likes, so 18 likes become 126 reads.
        if (!connection.run(
                "INSERT INTO circle_cards(circle_id, user_id, nick, title, content, images, label, "
                "stick, zan_num, read_num, published_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                card.circleId, card.userId, card.nick, card.title, card.content, card.images, card.label,
                card.stick, card.zan, card.zan * 7, card.publishedAt)) {
            return false;
        }
    }
    for (const auto& comment : kCircleCommentSeeds) {
        // `cardIndex` is stored directly as card_id. That holds because the tables were just
        // dropped and created, so the card ids count from 1 again.
        if (!connection.run("INSERT INTO circle_comments(card_id, user_id, nick, content, published_at) "
                            "VALUES(?, ?, ?, ?, ?)",
                            comment.cardIndex, comment.userId, comment.nick, comment.content,
                            comment.publishedAt)) {
            return false;
        }
    }
    return true;
}

// circleCardOf() reads these columns by position, 0 to 11, so a change here needs the same change
// there. A query using them must name circle_cards `c`.
constexpr std::string_view kCircleCardColumns =
    "c.id, c.circle_id, c.nick, c.title, c.content, c.images, c.label, c.stick, c.zan_num, c.read_num, "
    "c.published_at, (SELECT COUNT(*) FROM circle_comments m WHERE m.card_id = c.id)";

// The id goes out as a string and the counts as numbers. `is_zan` is fixed at 0 because no table
// records who liked a card.
json circleCardOf(const SqliteStatement& row) {
    return {{"id", std::to_string(row.integer(0))},
            {"topic_id", row.text(1)},
            {"nick", row.text(2)},
            {"name", row.text(3)},
            {"content", row.text(4)},
            {"img", row.text(5)},
            {"label", row.text(6)},
            {"stick", row.integer(7)},
            {"zan_num", row.integer(8)},
            {"read_num", row.integer(9)},
            {"publish_time", row.text(10)},
            {"comment_num", row.integer(11)},
            {"is_zan", 0},
            {"permit_comment", 1}};
}

// Picture names become addresses of the file host's drawn pictures; addresses the client sent stay.
json circleCardWithAddresses(json card, const StackSchool& school) {
    // "circle-math.png;circle-cards.png" becomes two full addresses, again joined by a semicolon;
    // an empty list stays empty.
    std::string images;
    const std::string list = card["img"].get<std::string>();
    for (std::size_t start = 0; start < list.size();) {
        // The last name has no semicolon after it, so find() gives npos, and min() brings that
        // back to the list's size before `end + 1` is taken.
        const auto end = std::min(list.find(';', start), list.size());
        const std::string one = list.substr(start, end - start);
        if (!one.empty()) {
            // A name containing "://" is already an address, as a posted card's pictures may be,
            // and gets no prefix.
            images += (images.empty() ? "" : ";") +
                      (one.find("://") != std::string::npos ? one : stackContentText("{art}", school) + one);
        }
        start = end + 1;
    }
    card["img"] = images;
    // get<std::string>() throws on a JSON number, so this relies on circleCardOf() having written
    // the id as a string.
    card["address"] = school.fileHostBase + "/art/card-" + card["id"].get<std::string>() + ".png";
    return card;
}

// For replies whose payload sits under "data"; circleCardDetail() builds its own, with the card's
// fields at the top level.
ServerReply circleReply(json data) {
    return ServerReply::encrypted(
        {{"result", "1"}, {"ret", "0"}, {"msg", "成功"}, {"data", std::move(data)}});
}

// Both card counts are worked out per circle at the time of the request, so a new card shows up in
// them at once.
ServerReply circleGroups(const StackRequest& request) {
    // The date test compares text: "2026-12-12 16:45:00" sorts after "2026-12-12", so cards from
    // the current day on count. date('now') is the day in UTC. The ids are cast because as text
    // "10" would sort before "2". The plus before the lambda makes it a function pointer, without
    // which rowsOf() could not deduce its Row type.
    const auto rows = request.school.store.rowsOf(
        "SELECT g.id, g.name, g.content, g.browse_num, "
        "(SELECT COUNT(*) FROM circle_cards c WHERE c.circle_id = g.id), "
        "(SELECT COUNT(*) FROM circle_cards c WHERE c.circle_id = g.id AND c.published_at >= date('now')) "
        "FROM circles g ORDER BY CAST(g.id AS INTEGER)",
        +[](const SqliteStatement& row) {
            return json{{"id", row.text(0)},          {"name", row.text(1)},
                        {"content", row.text(2)},     {"browse_num", row.integer(3)},
                        {"card_num", row.integer(4)}, {"today_num", row.integer(5)}};
        });
    json circles = json::array();
    for (auto circle : rows) {
        circle["img"] =
            request.school.fileHostBase + "/art/circle-" + circle["id"].get<std::string>() + ".png";
        circles.push_back(std::move(circle));
    }
    return circleReply(std::move(circles));
}

// An unknown or missing topic id finds no row and is answered with an empty list, not a refusal.
// "语文,数学,英语" gives three objects, each with a "name".
ServerReply circleLabels(const StackRequest& request) {
    const auto labels = request.school.store.firstOf(
        "SELECT labels FROM circles WHERE id = ?", +[](const SqliteStatement& row) { return row.text(0); },
        request.call.field("topic_id").value_or(""));
    json data = json::array();
    for (const auto& label : schoolListItems(labels.value_or(""))) {
        data.push_back({{"name", label}});
    }
    return circleReply(std::move(data));
}

ServerReply circleCards(const StackRequest& request) {
    const auto& call = request.call;
    const int size = schoolPageSize(call, "page_size", kCirclePageSize, kCircleLargestPage);
    // Order "2" puts the card with the newest comment first. MAX() over no comments is NULL, which
    // SQLite sorts last when descending, so uncommented cards follow, newest first. Any other
    // value puts sticky cards first. With the seeded rows, a new comment on card 2 gets id 4 and
    // lifts it above card 1, whose newest is 2, but the default order keeps card 1 on top.
    const std::string order =
        call.field("order_state") == "2"
            ? "(SELECT MAX(m.id) FROM circle_comments m WHERE m.card_id = c.id) DESC, c.id DESC"
            : "c.stick DESC, c.id DESC";
    // An empty label or search text switches its condition off, and the numbered parameters let
    // one bound value serve both halves of the test. instr() takes % and _ as plain characters and
    // minds case. An ORDER BY expression cannot be bound, so `order` is joined in, and it is one
    // of the two fixed texts above.
    const auto rows = request.school.store.rowsOf(
        "SELECT " + std::string(kCircleCardColumns) +
            " FROM circle_cards c WHERE c.circle_id = ?1 AND (?2 = '' OR c.label = ?2) AND "
            "(?3 = '' OR instr(c.title || c.content, ?3) > 0) ORDER BY " +
            order,
        circleCardOf, call.field("topic_id").value_or(""), call.field("label_name").value_or(""),
        call.field("search").value_or(""));
    json data = json::array();
    // The query has no LIMIT: all matching cards are read and the page is cut from them here, so
    // addresses are built just for the cards sent.
    for (auto& card : schoolPageOf(rows, schoolPage(call), size)) {
        data.push_back(circleCardWithAddresses(std::move(card), request.school));
    }
    return circleReply(std::move(data));
}

ServerReply circleCardDetail(const StackRequest& request) {
    // A missing card number becomes 0, which no card has since ids start at 1, so it ends in the
    // refusal below.
    const auto card = request.school.store.firstOf(
        "SELECT " + std::string(kCircleCardColumns) + " FROM circle_cards c WHERE c.id = ?", circleCardOf,
        schoolNumberField(request.call, "card_id").value_or(0));
    if (!card) {
        return schoolRefusal("帖子已删除");
    }
    // The status keys join the card's own fields at the top level, where the getCardDetail row
    // reads "/name" and "/img". A card field called "msg" or "ret" would be overwritten.
    json reply = circleCardWithAddresses(*card, request.school);
    reply["result"] = "1";
    reply["ret"] = "0";
    reply["msg"] = "成功";
    return ServerReply::encrypted(std::move(reply));
}

// Comments come oldest first. Their like fields are constants, as circle_comments has no column
// for likes.
ServerReply circleComments(const StackRequest& request) {
    const auto rows = request.school.store.rowsOf(
        "SELECT id, user_id, nick, content, published_at FROM circle_comments WHERE card_id = ? ORDER BY id",
        +[](const SqliteStatement& row) {
            return json{{"id", std::to_string(row.integer(0))},
                        {"user_id", row.text(1)},
                        {"nick", row.text(2)},
                        {"content", row.text(3)},
                        {"publish_time", row.text(4)},
                        {"is_zan", 0},
                        {"zan_num", 0}};
        },
        schoolNumberField(request.call, "card_id").value_or(0));
    json data = json::array();
    for (auto& comment :
         schoolPageOf(rows, schoolPage(request.call),
                      schoolPageSize(request.call, "page_size", kCirclePageSize, kCircleLargestPage))) {
        // The picture's address is built from the writer's user id, so a writer has the same face
        // on all their comments.
        comment["face"] =
            request.school.fileHostBase + "/art/avatar-" + comment["user_id"].get<std::string>() + ".png";
        data.push_back(std::move(comment));
    }
    return circleReply(std::move(data));
}

// Lists the cards the user wrote, or with `replies` the cards the user commented on, newest card
// first in both cases.
ServerReply circleMine(const StackRequest& request, bool replies) {
    // IN yields a card once even when the user commented on it several times, which a join would
    // repeat. Both texts are fixed, and the user id is bound as ?1.
    const std::string mine =
        replies ? "c.id IN (SELECT card_id FROM circle_comments WHERE user_id = ?1)" : "c.user_id = ?1";
    const auto rows = request.school.store.rowsOf(
        "SELECT " + std::string(kCircleCardColumns) + " FROM circle_cards c WHERE " + mine +
            " AND (?2 = '' OR instr(c.title || c.content, ?2) > 0) ORDER BY c.id DESC",
        circleCardOf, request.userId, request.call.field("search").value_or(""));
    json data = json::array();
    for (auto& card :
         schoolPageOf(rows, schoolPage(request.call),
                      schoolPageSize(request.call, "page_size", kCirclePageSize, kCircleLargestPage))) {
        data.push_back(circleCardWithAddresses(std::move(card), request.school));
    }
    return circleReply(std::move(data));
}

// The name is copied into the row being written, so older cards and comments keep the name they
// were posted under. A user without an account, say 6009, becomes "用户6009".
std::string circleNickOf(const StackRequest& request) {
    const auto account = request.school.store.accountOfUser(request.userId);
    return account ? account->name : std::string("用户") + request.userId;
}

// Either a title or a content is enough; the card is refused when both are empty.
ServerReply circlePushCard(const StackRequest& request) {
    const auto& call = request.call;
    const auto title = call.field("title").value_or("");
    if (title.empty() && call.field("content").value_or("").empty()) {
        return schoolRefusal("请输入内容");
    }
    // The store's lock is held inside the transaction: the writer's name is read before it.
    const std::string nick = circleNickOf(request);
    // The label is stored empty, so a posted card shows in the unfiltered list but under no label.
    // The client's "url" goes into the images column, which circleCardWithAddresses() later splits
    // at semicolons. A failed insert makes the lambda answer false, so nothing is kept and the
    // reply is a 500.
    const bool kept = request.school.store.transaction([&](SqliteConnection& connection) {
        return connection.run(
            "INSERT INTO circle_cards(circle_id, user_id, nick, title, content, images, label, "
            "stick, zan_num, read_num, published_at) VALUES(?, ?, ?, ?, ?, ?, '', 0, 0, 0, ?)",
            call.field("topic_id").value_or(""), request.userId, nick, title,
            call.field("content").value_or(""), call.field("url").value_or(""), schoolNow());
    });
    return kept ? schoolDone() : ServerReply::httpError(500);
}

ServerReply circlePushComment(const StackRequest& request) {
    const auto content = request.call.field("content").value_or("");
    if (content.empty()) {
        return schoolRefusal("输入不能为空");
    }
    // Looked up ahead of the transaction for the same reason as in circlePushCard(): the store's
    // mutex is not recursive, so asking from inside would block on itself.
    const std::string nick = circleNickOf(request);
    const bool kept = request.school.store.transaction([&](SqliteConnection& connection) {
        return connection.run(
            "INSERT INTO circle_comments(card_id, user_id, nick, content, published_at) VALUES(?, ?, ?, ?, "
            "?)",
            schoolNumberField(request.call, "card_id").value_or(0), request.userId, nick, content,
            schoolNow());
    });
    return kept ? schoolDone() : ServerReply::httpError(500);
}

ServerReply circlePushZan(const StackRequest& request) {
    // State "2" takes a like back; any other value, or none, adds one.
    const int change = request.call.field("state") == "2" ? -1 : 1;
    const bool kept = request.school.store.transaction([&](SqliteConnection& connection) {
        // The two-argument MAX keeps the count from going below zero: 0 with a change of -1 stays
        // 0. An id that matches no card changes no row, which SQLite does not treat as an error.
        return connection.run("UPDATE circle_cards SET zan_num = MAX(0, zan_num + ?) WHERE id = ?", change,
                              schoolNumberField(request.call, "id").value_or(0));
    });
    return kept ? schoolDone() : ServerReply::httpError(500);
}

}  // namespace

// "circles" has to stay first, because prepareSchoolTables() looks at the first table to decide on
// seeding. No request here writes to it, whereas cards and comments grow with use.
SchoolTableSet stackCircleTables() {
    return {
        "the topic circles", {"circles", "circle_cards", "circle_comments"}, kCircleSchema, seedStackCircles};
}

// A reply function takes just the request, so the two circleMine() rows wrap it in lambdas that
// fix its flag. The path "/data/0/name" points into the first circle of the list, so getTopicGroup
// needs at least one circle in the table, which the seed provides.
std::vector<StackRow> stackCircleRows() {
    return {
        {.name = "getTopicGroup", .reply = circleGroups, .reads = {"/data/0/name", "/data/0/card_num"}},
        {.name = "getLabels", .reply = circleLabels, .reads = {"/data"}},
        {.name = "getCards", .reply = circleCards, .reads = {"/data"}},
        {.name = "getCardDetail", .reply = circleCardDetail, .reads = {"/name", "/nick", "/content", "/img"}},
        {.name = "getComments", .reply = circleComments, .reads = {"/data"}},
        {.name = "getMyCards",
         .reply = [](const StackRequest& r) { return circleMine(r, false); },
         .reads = {"/data"}},
        {.name = "getMyReplyCards",
         .reply = [](const StackRequest& r) { return circleMine(r, true); },
         .reads = {"/data"}},
        {.name = "pushCard", .reply = circlePushCard},
        {.name = "pushComment", .reply = circlePushComment},
        {.name = "pushZan", .reply = circlePushZan},
        // Answered without a code, as the post composer reads the upload whole.
        {.name = "sendcardattachment", .reply = schoolFileUploadWithoutCode, .reads = {"/path"}},
    };
}

}  // namespace lumesca::localstack
