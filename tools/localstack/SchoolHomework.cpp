/*
 * Answers what teachers and families do around home-school messages: subject lists, a teacher's
 * own message templates, a message's details, read and reply marks, and the counters for new
 * messages. It owns the subject, template and receipt tables, while messages, children and classes
 * are read from the same store. Who a message reached is not stored: it is worked out on each
 * request from the class and parent ids in the message, and receipts are matched against that
 * list. Each handler first finds the message through an ownership or reach check, and only then
 * reads or changes anything about it.
 */
#include "SchoolHomework.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolMessageExtras.h"
#include "SchoolReplies.h"
#include "SchoolRows.h"
#include "SchoolTables.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "foundation/DatabaseStatements.h"
#include "platform/db/SqliteConnection.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

// A receipt row appears only once a family has acted, so a missing row means neither read nor
// replied. Its two-part primary key allows one row per message and child, which the upsert in
// mark() depends on. Nothing ties receipts to messages in the schema, so deleteMessage() has to
// clear them itself.
constexpr std::string_view kHomeworkSchema = R"sql(
CREATE TABLE IF NOT EXISTS subjects(id TEXT PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS templates(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,
    type TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS receipts(message_id INTEGER NOT NULL, child_id TEXT NOT NULL,
    read INTEGER NOT NULL DEFAULT 0, replied INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(message_id, child_id));
)sql";

// Used when the call gives no page size of its own.
constexpr int kHomeworkTemplatePageSize = 10;
// The template kinds are the message kinds: homework, notice, remark, office SMS.
constexpr std::array<std::string_view, 4> kHomeworkTemplateTypes{"14", "2", "3", "1"};
// The counters of "getNewNotice": home-school messages, the class space's two, and "0" for a class the client
// has seen nothing of yet.
constexpr std::string_view kHomeworkMessagesCounter = "1";
constexpr std::string_view kHomeworkUnseenClassCounter = "0";
// Bounds the work of one getNewNotice call, as each entry may run its own query over the messages.
// A list of 64 is answered; one of 65 is refused whole.
constexpr std::size_t kHomeworkMostCounters = 64;

struct SeedSubject {
    std::string_view id;
    std::string_view name;
};

// Seeded rows skip the checks in saveTemplate(), so the type here must be one of
// kHomeworkTemplateTypes and the text must not be empty.
struct SeedTemplate {
    std::string_view type;
    std::string_view title;
    std::string_view text;
};

constexpr std::array kHomeworkSeedSubjects{
    SeedSubject{"1", "语文"}, SeedSubject{"2", "数学"}, SeedSubject{"3", "英语"},
    SeedSubject{"4", "科学"}, SeedSubject{"5", "音乐"},
};

constexpr std::array kHomeworkSeedTemplates{
    SeedTemplate{"14", "背诵课文", "请背诵今天学习的课文，明天抽查。"},
    SeedTemplate{"14", "口算练习", "完成口算练习20道，家长签字。"},
    SeedTemplate{"2", "家长会", "本周五下午三点召开家长会，请家长准时参加。"},
    SeedTemplate{"2", "放假通知", "学校放假三天，请注意孩子的安全。"},
    SeedTemplate{"3", "表扬", "孩子本周表现很好，继续加油！"},
    SeedTemplate{"1", "教研活动", "周三下午教研活动，请各位老师准时参加。"},
};

// Which seeded children's families already read or replied to which seeded messages (ids from 1).
struct SeedReceipt {
    std::int64_t messageId;
    std::string_view childId;
    // There is no field for "read" because seeding writes it as 1 for each row. False here means
    // read but not replied, as for child 7003 and message 2.
    bool replied;
};

constexpr std::array kHomeworkSeedReceipts{
    SeedReceipt{1, "7003", true},
    SeedReceipt{2, "7003", false},
    SeedReceipt{4, "7004", true},
};

struct HomeworkTemplate {
    std::int64_t id = 0;
    std::string title;
    std::string text;
};

// Reads by position, so each query that uses it must select id, title, text in this order.
HomeworkTemplate homeworkTemplateOf(const SqliteStatement& row) {
    return {row.integer(0), row.text(1), row.text(2)};
}

// Expects id, name, parent_id, class_id in that order. Three of these are ids or names of the same
// text type, so a swapped column would compile and quietly mix up parents and classes.
SchoolChild homeworkChildOf(const SqliteStatement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3)};
}

// What one family did with one message for one child. The two flags are also picked by member
// pointer, which lets the same counting and listing code serve both "read" and "replied".
struct HomeworkReceipt {
    std::string childId;
    bool read = false;
    bool replied = false;
};

HomeworkReceipt homeworkReceiptOf(const SqliteStatement& row) {
    return {row.text(0), row.integer(1) != 0, row.integer(2) != 0};
}

std::int64_t homeworkIntegerOf(const SqliteStatement& row) {
    return row.integer(0);
}

// Whether a comma-separated list holds the item as a whole. Wrapping both in commas keeps "700"
// from matching "7003,7004". The empty item is ruled out first because ",," would otherwise be
// found in an empty list, and a child with no class would count as reached.
bool homeworkListHas(const std::string& list, const std::string& item) {
    return !item.empty() && ("," + list + ",").find("," + item + ",") != std::string::npos;
}

// Folds a missing field and text that is no message id into the same empty result, so callers have
// one case to refuse.
std::optional<std::int64_t> homeworkIdOf(const std::optional<std::string>& text) {
    return text ? database::messageIdOfText(*text) : std::nullopt;
}

json homeworkTemplatesReply(const std::vector<HomeworkTemplate>& templates) {
    json rows = json::array();
    for (const auto& one : templates) {
        rows.push_back({{"id", std::to_string(one.id)}, {"title", one.title}, {"text", one.text}});
    }
    return {{"result", "1"}, {"ret", "0"}, {"data", rows}};
}

// Keeps no state but the reference to the store, so the rows can build one for each request.
class SchoolHomework {
  public:
    explicit SchoolHomework(SchoolStore& store) : store_(store) {}

    ServerReply subjects() const {
        json rows = json::array();
        // Ids are stored as text, and the cast orders them as numbers: without it "10" would come
        // before "2". The plus sign turns the lambda into a plain function pointer for rowsOf.
        for (const auto& [id, name] : store_.rowsOf(
                 "SELECT id, name FROM subjects ORDER BY CAST(id AS INTEGER)",
                 +[](const SqliteStatement& row) {
                     return std::pair{row.text(0), row.text(1)};
                 })) {
            rows.push_back({{"id", id}, {"name", name}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", rows}});
    }

    ServerReply templates(const std::string& userId, const ServerCall& call) const {
        const auto type = call.field("type").value_or("");
        const auto page = schoolPage(call);
        const auto pageSize = schoolPageSize(call, "pageSize", kHomeworkTemplatePageSize, 100);
        // Newest first, as ids only grow. Pages count from 1, so page 3 at 10 rows skips 20. The
        // page is widened to 64 bits before it is multiplied, so a very large page number does not
        // overflow an int.
        return ServerReply::encrypted(homeworkTemplatesReply(store_.rowsOf(
            "SELECT id, title, text FROM templates WHERE user_id = ? AND type = ? ORDER BY id DESC LIMIT ? "
            "OFFSET ?",
            homeworkTemplateOf, userId, type, pageSize, static_cast<std::int64_t>(page - 1) * pageSize)));
    }

    ServerReply searchTemplates(const std::string& userId, const ServerCall& call) const {
        const auto type = call.field("type").value_or("");
        const auto pattern = database::containsPattern(call.field("keyword").value_or(""));
        const auto page = schoolPage(call);
        const auto pageSize = schoolPageSize(call, "pageSize", kHomeworkTemplatePageSize, 100);
        // The numbered parameters let one bound pattern serve both title and text. ESCAPE makes a
        // backslash in the pattern turn the next sign into plain text, which is how a "%" or "_"
        // typed by the user can be matched literally.
        return ServerReply::encrypted(homeworkTemplatesReply(store_.rowsOf(
            "SELECT id, title, text FROM templates WHERE user_id = ?1 AND type = ?2 AND "
            "(title LIKE ?3 ESCAPE '\\' OR text LIKE ?3 ESCAPE '\\') ORDER BY id DESC LIMIT ?4 OFFSET ?5",
            homeworkTemplateOf, userId, type, pattern, pageSize,
            static_cast<std::int64_t>(page - 1) * pageSize)));
    }

    ServerReply saveTemplate(const std::string& userId, const ServerCall& call) const {
        const auto type = call.field("type").value_or("");
        const auto title = call.field("title").value_or("");
        const auto text = call.field("text").value_or("");
        // The lists select by exact type, so a row with an unknown type would be stored but not
        // show up under any of the known kinds. An empty title is accepted; an empty text is not.
        if (std::ranges::find(kHomeworkTemplateTypes, type) == kHomeworkTemplateTypes.end()) {
            return schoolRefusal("模板类型错误");
        }
        if (text.empty()) {
            return schoolRefusal("模板内容不能为空");
        }
        std::optional<std::int64_t> id;
        const bool saved = store_.transaction([&](SqliteConnection& connection) {
            if (!connection.run("INSERT INTO templates(user_id, type, title, text) VALUES(?, ?, ?, ?)",
                                userId, type, title, text)) {
                return false;
            }
            // Read on the same connection inside the same transaction, before another insert can
            // change what the last id is. A missing id fails the transaction, so a successful save
            // guarantees that the id below is set.
            id = schoolLastInsertedId(connection);
            return id.has_value();
        });
        if (!saved) {
            return ServerReply::httpError(500);
        }
        return ServerReply::encrypted({{"result", "1"}, {"ret", "0"}, {"id", std::to_string(*id)}});
    }

    ServerReply deleteTemplate(const std::string& userId, const ServerCall& call) const {
        const auto id = homeworkIdOf(call.field("id"));
        // Set inside the transaction and read after it, to tell "no such template" from a database
        // failure; the transaction's own result cannot show the difference.
        bool found = false;
        const bool done = id && store_.transaction([&](SqliteConnection& connection) {
            found = !schoolRowsIn(connection, "SELECT id FROM templates WHERE id = ? AND user_id = ?", *id,
                                  userId)
                         .empty();
            // Finding nothing counts as success here, so it leads to the refusal below and not to
            // a 500. Both statements name the user, so another teacher's template looks the same
            // as one that does not exist.
            return !found ||
                   connection.run("DELETE FROM templates WHERE id = ? AND user_id = ?", *id, userId);
        });
        // An unreadable id, or a completed search that found nothing, is refused. What remains is
        // a finished delete or a failed one, and only the latter answers 500.
        if (!id || (done && !found)) {
            return schoolRefusal("模板不存在");
        }
        return done ? schoolDone() : ServerReply::httpError(500);
    }

    ServerReply detail(const std::string& userId, const ServerCall& call) const {
        const auto message = reachableMessage(userId, call);
        if (!message) {
            return schoolRefusal("消息不存在");
        }
        const auto recipients = recipientsOf(*message);
        const auto receipts = receiptsOf(message->id);
        // Counts the receipts carrying the given mark, leaving out children the message no longer
        // reaches, for instance after a change of class. There is at most one receipt per child,
        // so the count cannot exceed the recipients and the differences below cannot go negative:
        // 30 recipients with 12 reads give 18 unread.
        const auto count = [&](bool HomeworkReceipt::*mark) {
            return std::ranges::count_if(receipts, [&](const HomeworkReceipt& receipt) {
                return receipt.*mark &&
                       std::ranges::find(recipients, receipt.childId, &SchoolChild::id) != recipients.end();
            });
        };
        const auto read = count(&HomeworkReceipt::read);
        const auto replied = count(&HomeworkReceipt::replied);
        const auto all = static_cast<std::int64_t>(recipients.size());
        const auto delivered = deliveredCount(message->id, recipients, kSchoolDeliveryDelivered);
        const auto failed = deliveredCount(message->id, recipients, kSchoolDeliveryFailed);
        json attachments = json::array();
        // One attachment of type "0" for each picture, in the order they were sent. The voice
        // note, type "1", follows them and is the only one with a duration.
        for (const auto& picture : listItems(message->pictureUrls)) {
            attachments.push_back({{"attachmentType", "0"}, {"attachmentUrl", picture}, {"voiceTime", ""}});
        }
        if (!message->voiceUrl.empty()) {
            attachments.push_back(
                {{"attachmentType", "1"},
                 {"attachmentUrl", message->voiceUrl},
                 {"voiceTime", std::to_string(schoolMessageVoiceSeconds(store_, message->id))}});
        }
        // The viewer's own children among the recipients, passed on so that the vote is looked up
        // for them. For a sender with no child in the class the list is empty.
        std::vector<std::string> viewerChildren;
        for (const auto& child : store_.childrenOf(userId)) {
            if (std::ranges::find(recipients, child.id, &SchoolChild::id) != recipients.end()) {
                viewerChildren.push_back(child.id);
            }
        }
        const SchoolVote vote = schoolMessageVote(store_, message->id, viewerChildren);
        // The sender's name comes from the message itself, but the phone needs the account. If
        // that is gone, the phone is left empty and the rest still shows.
        const auto sender = store_.accountOfUser(message->senderId);
        return ServerReply::encrypted({{"result", "1"},
                                       {"data",
                                        {{"subject", ""},
                                         {"sendName", message->senderName},
                                         {"sendPhone", sender ? sender->account : ""},
                                         {"sendUserId", message->senderId},
                                         {"recvName", classNames(*message)},
                                         {"msgContent", message->content},
                                         {"sendTime", message->sentAt},
                                         {"presendTime", ""},
                                         {"readNum", std::to_string(read)},
                                         {"unReadNum", std::to_string(all - read)},
                                         {"replyNum", std::to_string(replied)},
                                         {"unReplyNum", std::to_string(all - replied)},
                                         {"totalNum", std::to_string(all)},
                                         {"successNum", std::to_string(delivered)},
                                         {"failNum", std::to_string(failed)},
                                         {"voteStatus", vote.status},
                                         {"msgAttachment", attachments},
                                         {"voteJson", vote.options}}}});
    }

    // A family marks a message read or replied for one of its children.
    ServerReply mark(const std::string& userId, const ServerCall& call, bool replied) const {
        const auto message = reachableMessage(userId, call);
        // A message the user may open is not enough: a teacher can open what they sent, yet has no
        // child it reached and is refused. Without a "studentid", or with "0", the first of the
        // parent's children that the message reached gets the mark.
        const auto child =
            message ? reachedChild(userId, *message, call.field("studentid").value_or("")) : std::nullopt;
        if (!child) {
            return schoolRefusal("消息不存在");
        }
        const bool done = store_.transaction([&](SqliteConnection& connection) {
            // Repeating a mark is harmless, and a reply is not undone by a later read: with
            // replied stored as 1 and ?3 as 0, MAX keeps 1. A reply without an earlier read also
            // sets read, so replied never stands without it.
            return connection.run(
                "INSERT INTO receipts(message_id, child_id, read, replied) VALUES(?1, ?2, 1, ?3) "
                "ON CONFLICT(message_id, child_id) DO UPDATE SET read = 1, "
                "replied = MAX(replied, ?3)",
                message->id, child->id, replied);
        });
        return done ? schoolDone() : ServerReply::httpError(500);
    }

    // A teacher takes back a message of their own; what families did with it goes with it.
    ServerReply deleteMessage(const std::string& userId, const ServerCall& call) const {
        const auto message = ownMessage(userId, call);
        if (!message) {
            return schoolRefusal("消息不存在");
        }
        // Both deletes share one transaction, and the second runs only if the first worked, so a
        // message does not lose its receipts and then stay behind. The sender is named again in
        // the statement itself, repeating the ownership check at the point of change.
        const bool done = store_.transaction([&](SqliteConnection& connection) {
            return connection.run("DELETE FROM receipts WHERE message_id = ?", message->id) &&
                   connection.run("DELETE FROM messages WHERE id = ? AND sender_id = ?", message->id, userId);
        });
        return done ? schoolDone() : ServerReply::httpError(500);
    }

    // The members a teacher's message reached, each flagged "1" when its family read (or replied to) it.
    ServerReply members(const std::string& userId, const ServerCall& call,
                        bool HomeworkReceipt::*mark) const {
        const auto message = ownMessage(userId, call);
        if (!message) {
            return schoolRefusal("消息不存在");
        }
        // Read once and searched for each child below, so the query is not repeated for every
        // recipient.
        const auto receipts = receiptsOf(message->id);
        json rows = json::array();
        for (const auto& child : recipientsOf(*message)) {
            const auto receipt = std::ranges::find(receipts, child.id, &HomeworkReceipt::childId);
            const auto parent = store_.accountOfUser(child.parentId);
            // The id and phone are the parent's but the name is the child's. A parent with two
            // children reached therefore gets two rows with the same "userId". Members without the
            // mark are listed too, with "0"; a child with no receipt falls in that group.
            rows.push_back({{"userId", child.parentId},
                            {"userName", child.name},
                            {"picture", ""},
                            {"phone", parent ? parent->account : ""},
                            {"flag", receipt != receipts.end() && (*receipt).*mark ? "1" : "0"}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", rows}});
    }

    // How the texts of a teacher's message went, one row per child it reached, with whether the family read
    // it in the app.
    ServerReply deliveries(const std::string& userId, const ServerCall& call) const {
        const auto message = ownMessage(userId, call);
        if (!message) {
            return schoolRefusal("消息不存在");
        }
        const auto receipts = receiptsOf(message->id);
        json rows = json::array();
        for (const auto& child : recipientsOf(*message)) {
            const auto receipt = std::ranges::find(receipts, child.id, &HomeworkReceipt::childId);
            // Here "flag" is a JSON boolean and not the "1" or "0" text that members() sends, so
            // the two replies need different reading. The end check comes first because a child
            // whose family did nothing has no receipt to look into.
            rows.push_back({{"userId", child.parentId},
                            {"userName", child.name},
                            {"stutas", schoolMessageDelivery(store_, message->id, child.id)},
                            {"flag", receipt != receipts.end() && receipt->read}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", rows}});
    }

    // The counters of the user's classes: how many home-school messages reached each class after the newest
    // one the client saw; the class space's counters stay as the client sent them.
    ServerReply newNotices(const std::string& userId, const ServerCall& call) const {
        json asked;
        try {
            // The field holds JSON text with a key of the same name inside it, such as
            // {"last_notice":[{"id":"5","classid":"12","type":"1"}]}. A missing field is parsed as
            // empty text and throws, as does a missing key or a value that is not an object; all
            // three end in the same refusal.
            asked = json::parse(call.field("last_notice").value_or("")).at("last_notice");
        } catch (const json::exception&) {
            return schoolRefusal("参数错误");
        }
        if (!asked.is_array() || asked.size() > kHomeworkMostCounters) {
            return schoolRefusal("参数错误");
        }
        const auto classes = store_.classesOf(userId);
        json counters = json::array();
        for (const auto& entry : asked) {
            // Clients may send ids as text or as numbers: "12" and 12 both come out as "12". A
            // missing key, or an entry that is not an object, gives empty text, which then fails
            // the class check below.
            const auto text = [&entry](const char* key) {
                const auto found = entry.is_object() ? entry.find(key) : entry.end();
                if (found == entry.end()) {
                    return std::string();
                }
                return found->is_string() ? found->get<std::string>() : found->dump();
            };
            const auto classId = text("classid");
            const auto type = text("type");
            // A class the user does not belong to is dropped without an error, so the reply can
            // hold fewer counters than were asked for, and its entries must be matched by class
            // and not by position.
            if (std::ranges::find(classes, classId, &SchoolClass::id) == classes.end()) {
                continue;
            }
            if (type != kHomeworkMessagesCounter && type != kHomeworkUnseenClassCounter) {
                counters.push_back({{"id", text("id")}, {"classid", classId}, {"type", type}, {"num", 0}});
                continue;
            }
            // An id that cannot be read counts as 0, so each message of the class is new. For a
            // seen id of 5 and messages 3, 5, 8 and 9, newest ends at 9 and fresh at 2.
            const auto seen = database::messageIdOfText(text("id")).value_or(0);
            // Starts from the id the client sent, not from 0, so the counter does not move
            // backwards when the newest messages have since been deleted.
            std::int64_t newest = seen;
            int fresh = 0;
            for (const auto messageId : messagesOfClass(classId)) {
                newest = std::max(newest, messageId);
                fresh += messageId > seen ? 1 : 0;
            }
            // An entry of type "0" comes back as type "1" with a real id, which the client can
            // send next time as an ordinary message counter.
            counters.push_back({{"id", std::to_string(newest)},
                                {"classid", classId},
                                {"type", std::string(kHomeworkMessagesCounter)},
                                {"num", fresh}});
        }
        return ServerReply::encrypted({{"result", "1"}, {"list", counters}});
    }

  private:
    template <class... Values>
    static std::vector<std::int64_t> schoolRowsIn(SqliteConnection& connection, std::string_view sql,
                                                  const Values&... values) {
        // Runs on the connection it is handed, so that a check and the change that depends on it
        // belong to the same transaction. It collects the first column only, and the statement
        // must select an integer there.
        std::vector<std::int64_t> ids;
        connection.query(
            sql,
            [&ids](const SqliteStatement& row) {
                ids.push_back(row.integer(0));
                return true;
            },
            values...);
        return ids;
    }

    // Splits at commas and leaves out empty items: "a.png,,b.png" gives two entries, and an empty
    // list gives none, so a message without pictures gets no blank attachment.
    static std::vector<std::string> listItems(const std::string& list) {
        std::vector<std::string> items;
        std::size_t start = 0;
        while (start <= list.size()) {
            const auto end = std::min(list.find(',', start), list.size());
            if (end > start) {
                items.push_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
        return items;
    }

    std::vector<std::int64_t> messagesOfClass(const std::string& classId) const {
        // Commas are put around the stored list and the id, so class "2" does not match a message
        // sent to "12,15". Only class ids are searched: a message addressed to a parent alone does
        // not raise the class's counter.
        return store_.rowsOf(
            "SELECT id FROM messages WHERE ',' || class_ids || ',' LIKE ? ESCAPE '\\' ORDER BY id",
            homeworkIntegerOf, database::containsPattern("," + classId + ","));
    }

    // The children a message reached: those in its classes and those of the parents it names.
    // The message the call's "id" names, when `userId` sent it: a teacher sees and changes only their own.
    std::optional<SchoolMessage> ownMessage(const std::string& userId, const ServerCall& call) const {
        const auto id = homeworkIdOf(call.field("id"));
        auto message = id ? store_.message(*id) : std::nullopt;
        // Someone else's message is returned as nothing, just like one that does not exist, so
        // callers refuse both in the same words and do not reveal that the id is in use.
        if (message && message->senderId != userId) {
            return std::nullopt;
        }
        return message;
    }

    // Works from the children's present classes, so a child who joins a class later counts as a
    // recipient of its older messages. A child reached both by class and through its parent is
    // listed once, which keeps the totals in detail() right.
    std::vector<SchoolChild> recipientsOf(const SchoolMessage& message) const {
        std::vector<SchoolChild> reached;
        for (auto& child : store_.rowsOf("SELECT id, name, parent_id, class_id FROM children ORDER BY id",
                                         homeworkChildOf)) {
            if (homeworkListHas(message.classIds, child.classId) ||
                homeworkListHas(message.userIds, child.parentId)) {
                reached.push_back(std::move(child));
            }
        }
        return reached;
    }

    std::int64_t deliveredCount(std::int64_t messageId, const std::vector<SchoolChild>& recipients,
                                int state) const {
        // Compares for one exact state, so a child in any state other than the two that detail()
        // asks for is in neither total, and delivered and failed need not add up to all.
        return std::ranges::count_if(recipients, [&](const SchoolChild& child) {
            return schoolMessageDelivery(store_, messageId, child.id) == state;
        });
    }

    std::vector<HomeworkReceipt> receiptsOf(std::int64_t messageId) const {
        // The rows come in no set order, so callers look children up by id and must not rely on
        // position.
        return store_.rowsOf("SELECT child_id, read, replied FROM receipts WHERE message_id = ?",
                             homeworkReceiptOf, messageId);
    }

    // The parent's child the message reached: the one named (any of them for "0" or nothing).
    std::optional<SchoolChild> reachedChild(const std::string& parentId, const SchoolMessage& message,
                                            const std::string& childId) const {
        const bool anyChild = childId.empty() || childId == "0";
        for (auto& child : store_.childrenOf(parentId)) {
            // Parents are named in the message by their own id, so a message addressed to a parent
            // reaches each of their children, whatever class they are in.
            const bool reached = homeworkListHas(message.classIds, child.classId) ||
                                 homeworkListHas(message.userIds, parentId);
            if (reached && (anyChild || child.id == childId)) {
                // The child is a reference into the loop's temporary list, so it is moved out
                // before that list goes away; a plain return would copy it.
                return std::move(child);
            }
        }
        return std::nullopt;
    }

    // The message of the call's id when the user sent it, when it named the user (a teacher's inbox), or
    // when it reached the user's child.
    std::optional<SchoolMessage> reachableMessage(const std::string& userId, const ServerCall& call) const {
        const auto id = homeworkIdOf(call.field("id"));
        auto message = id ? store_.message(*id) : std::nullopt;
        if (!message) {
            return std::nullopt;
        }
        // The checks that need no further query come first. The children are read only for someone
        // who neither sent the message nor is named in it, and then a "studentid" in the call
        // narrows the answer to that child: naming one the message did not reach is refused even
        // if a sibling was reached.
        if (message->senderId == userId || homeworkListHas(message->userIds, userId) ||
            reachedChild(userId, *message, call.field("studentid").value_or("")).has_value()) {
            return message;
        }
        return std::nullopt;
    }

    std::string classNames(const SchoolMessage& message) const {
        std::string names;
        // Only classes the sender still belongs to are named, in the order the store gives them
        // and joined by ";". A message sent to parents alone has an empty receiver name.
        for (const auto& schoolClass : store_.classesOf(message.senderId)) {
            if (homeworkListHas(message.classIds, schoolClass.id)) {
                names += (names.empty() ? "" : ";") + schoolClass.name;
            }
        }
        return names;
    }

    SchoolStore& store_;
};

// Meant for empty tables: these are plain inserts, so a second run would fail on the subjects'
// primary key. The first failed insert stops it and returns false.
bool seedSchoolHomework(SqliteConnection& connection) {
    for (const auto& subject : kHomeworkSeedSubjects) {
        if (!connection.run("INSERT INTO subjects(id, name) VALUES(?, ?)", subject.id, subject.name)) {
            return false;
        }
    }
    for (const auto& one : kHomeworkSeedTemplates) {
        if (!connection.run("INSERT INTO templates(user_id, type, title, text) VALUES(?, ?, ?, ?)",
                            kSeedTeacherId, one.type, one.title, one.text)) {
            return false;
        }
    }
    for (const auto& receipt : kHomeworkSeedReceipts) {
        // Binds read as a fixed 1 and replied from the seed, keeping the rule of mark() that a
        // reply implies a read.
        if (!connection.run("INSERT INTO receipts(message_id, child_id, read, replied) VALUES(?, ?, 1, ?)",
                            receipt.messageId, receipt.childId, receipt.replied)) {
            return false;
        }
    }
    return true;
}

}  // namespace

SchoolTableSet schoolHomeworkTables() {
    // The named tables are the ones the schema above creates and the seeder fills, so a new table
    // has to be added to both the list and the schema. The messages and children that the queries
    // also read are not part of this set.
    return {"the homework host", {"subjects", "templates", "receipts"}, kHomeworkSchema, seedSchoolHomework};
}

std::vector<StackRow> schoolHomeworkRows() {
    // The user passed to each handler is r.userId, not a field of the call, and the ownership
    // checks rest on that. getMessageDetail and getMessageNewDetail share one handler, so a change
    // to its reply reaches both commands.
    return {
        {.name = "getSubjectList",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).subjects(); },
         .reads = {"/data"}},
        {.name = "userTemplateList",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).templates(r.userId, r.call); },
         .reads = {"/data"}},
        {.name = "userTemplateSearch",
         .reply =
             [](const StackRequest& r) { return SchoolHomework(r.school.store).searchTemplates(r.userId, r.call); },
         .reads = {"/data"}},
        {.name = "userTemplateSave",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).saveTemplate(r.userId, r.call); }},
        {.name = "userTemplateDelete",
         .reply =
             [](const StackRequest& r) { return SchoolHomework(r.school.store).deleteTemplate(r.userId, r.call); }},
        {.name = "getMessageDetail",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).detail(r.userId, r.call); }},
        {.name = "getMessageNewDetail",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).detail(r.userId, r.call); }},
        {.name = "deleteMessage",
         .reply =
             [](const StackRequest& r) { return SchoolHomework(r.school.store).deleteMessage(r.userId, r.call); }},
        {.name = "messageRead",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).mark(r.userId, r.call, false); }},
        {.name = "messageReplied",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).mark(r.userId, r.call, true); }},
        {.name = "getMessageUnreadList",
         .reply =
             [](const StackRequest& r) {
                 // The member pointer is the only difference between the unread and unreplied
                 // lists; despite the command's name, the reply holds all recipients with a flag
                 // for each.
                 return SchoolHomework(r.school.store).members(r.userId, r.call, &HomeworkReceipt::read);
             },
         .reads = {"/data"}},
        {.name = "getMessageUnRePlyList",
         .reply =
             [](const StackRequest& r) {
                 return SchoolHomework(r.school.store).members(r.userId, r.call, &HomeworkReceipt::replied);
             },
         .reads = {"/data"}},
        {.name = "getMessageStutasList",
         .reply =
             [](const StackRequest& r) {
                 return SchoolHomework(r.school.store).deliveries(r.userId, r.call);
             },
         .reads = {"/data"}},
        {.name = "getNewNotice",
         .reply = [](const StackRequest& r) { return SchoolHomework(r.school.store).newNotices(r.userId, r.call); },
         .reads = {"/list"}},
    };
}

}  // namespace lumesca::localstack
