/*
 * Keeps each user's shop cart, purchases and course notes in two SQLite tables and answers five
 * client calls from them. schoolBagTables hands over the schema with its seeding function, and
 * schoolBagRows ties call names to lambdas that build a SchoolBag on the request's store for that
 * one call, so state lives in the store alone. Cart and purchases share one table, told apart by a
 * flag, and the listings pass through bagGroups. The queries join the catalogue's courses table
 * and a subjects table, so both must exist before a call arrives. After seeding, only changeCart
 * writes.
 */
#include "SchoolBag.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolReplies.h"
#include "SchoolRows.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "SchoolTables.h"
#include "StackContent.h"
#include "platform/db/SqliteConnection.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

// The primary key allows one row per user and course, so a course is either in the cart or bought,
// never both. changeCart's INSERT OR IGNORE needs that key to skip a course already held, and
// course() needs it to get 0 or 1 from its per-user counts. No foreign key ties course_id to the
// courses table.
constexpr std::string_view kBagSchema = R"sql(
CREATE TABLE IF NOT EXISTS course_bag(user_id TEXT NOT NULL, course_id TEXT NOT NULL, bought INTEGER NOT NULL,
    PRIMARY KEY(user_id, course_id));
CREATE TABLE IF NOT EXISTS course_notes(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,
    course_id TEXT NOT NULL, content TEXT NOT NULL, written_at TEXT NOT NULL);
)sql";

// A course as a row of the bag, with the subject it is grouped under.
struct BagRow {
    // Rows with an equal id land in one group of bagGroups; the group takes its name from the
    // first of them.
    std::string subjectId;
    std::string subjectName;
    json item;
};

struct SeedBagEntry {
    std::string_view userId;
    std::string_view courseId;
    bool bought;
};

// These ids have to be among the catalogue's seeded courses: the listings join on courses, so a
// row with any other id would be stored but not listed.
constexpr std::array kBagSeedEntries{
    SeedBagEntry{kSeedParentId, "c101", true},
    SeedBagEntry{kSeedParentId, "c102", false},
    SeedBagEntry{kSeedParentId, "c103", false},
};

// bagCourseOf reads these by position, 0 for the subject id up to 6 for the price, so a column
// added in the middle shifts the ones after it. COALESCE turns the NULL of a course without a
// matching subject into an empty name.
constexpr std::string_view kBagCourseColumns =
    "c.subject_id, COALESCE(s.name, ''), c.id, c.name, c.author, c.picture, c.price";

// Depends on the order of kBagCourseColumns. The one stored price goes out twice, as the price and
// as the amount due.
BagRow bagCourseOf(const SqliteStatement& row) {
    return {row.text(0),
            row.text(1),
            {{"id", row.text(2)},
             {"title", row.text(3)},
             {"author", row.text(4)},
             {"pic_path", row.text(5)},
             {"price", row.text(6)},
             {"due", row.text(6)},
             {"validity", ""},
             {"video_path", ""},
             {"bought_number", 0},
             {"type", 1}}};
}

// Reads the columns notes() selects, which differ from kBagCourseColumns: position 2 is the note's
// numeric id, while the title and author are those of the course the note belongs to.
BagRow bagNoteOf(const SqliteStatement& row) {
    return {row.text(0),
            row.text(1),
            {{"id", row.integer(2)},
             {"title", row.text(3)},
             {"res_author", row.text(4)},
             {"content", row.text(5)},
             {"date", row.text(6)},
             {"typ", 1},
             {"parentid", 0}}};
}

// The rows grouped by subject, in the order the subjects first come: {"reid", "retitle", `member`: [...]}.
json bagGroups(const std::vector<BagRow>& rows, const char* member) {
    // Made an array at once, so a user without rows gets an empty list; a default json value would
    // go out as null.
    json groups = json::array();
    for (const auto& row : rows) {
        // A search through the groups so far, so rows of one subject need not be adjacent. The
        // seeded parent's cart comes sorted as c103 (subject 1), then c102 (subject 3), and gives
        // two groups of one course each.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&row](const json& one) { return one.at("reid") == row.subjectId; });
        if (group == groups.end()) {
            groups.push_back(
                {{"reid", row.subjectId}, {"retitle", row.subjectName}, {member, json::array()}});
            // The append may move the array's storage, so the iterator is taken anew before the
            // row is added through it.
            group = std::prev(groups.end());
        }
        (*group)[member].push_back(row.item);
    }
    return groups;
}

class SchoolBag {
  public:
    explicit SchoolBag(SchoolStore& store) : store_(store) {}

    // `bought` picks the half of the table to list: false for the cart, true for the purchases.
    ServerReply courses(const std::string& userId, bool bought) const {
        // Subject ids are text, and the cast sorts them as numbers, so "10" follows "2". The inner
        // join drops bag rows whose course is gone, while the left join keeps courses whose
        // subject is unknown. The arguments follow the placeholders: user, then flag.
        const auto rows = store_.rowsOf(
            "SELECT " + std::string(kBagCourseColumns) +
                " FROM course_bag b JOIN courses c ON c.id = b.course_id LEFT JOIN subjects s ON s.id = "
                "c.subject_id "
                "WHERE b.user_id = ? AND b.bought = ? ORDER BY CAST(c.subject_id AS INTEGER), c.id",
            bagCourseOf, userId, bought);
        return ServerReply::encrypted({{"result", "1"}, {"list", bagGroups(rows, "reslist")}});
    }

    // Notes come by subject and then by note id, so within a subject they stand in the order they
    // were inserted, even across different courses.
    ServerReply notes(const std::string& userId) const {
        const auto rows = store_.rowsOf(
            "SELECT c.subject_id, COALESCE(s.name, ''), n.id, c.name, c.author, n.content, n.written_at "
            "FROM course_notes n JOIN courses c ON c.id = n.course_id LEFT JOIN subjects s ON s.id = "
            "c.subject_id "
            "WHERE n.user_id = ? ORDER BY CAST(c.subject_id AS INTEGER), n.id",
            bagNoteOf, userId);
        return ServerReply::encrypted({{"result", "1"}, {"list", bagGroups(rows, "video_note")}});
    }

    // One course's page as the course page reads it: what it is, its price, whether the user has it in the
    // bag or bought it, how many bags hold it, and its lectures. A course the shop does not have is refused.
    ServerReply course(const std::string& userId, const ServerCall& call) const {
        const auto id = call.field("id").value_or("");
        // The three placeholders take the user for the cart count, the user again for the bought
        // count, then the course id. Columns 5, 6 and 7 are all bags holding the course, this
        // user's cart and this user's purchases.
        auto found = store_.firstOf(
            "SELECT c.id, c.name, c.author, c.picture, c.price, "
            "(SELECT COUNT(*) FROM course_bag b WHERE b.course_id = c.id), "
            "(SELECT COUNT(*) FROM course_bag b WHERE b.course_id = c.id AND b.user_id = ? AND b.bought = "
            "0), "
            "(SELECT COUNT(*) FROM course_bag b WHERE b.course_id = c.id AND b.user_id = ? AND b.bought = 1) "
            "FROM courses c WHERE c.id = ?",
            +[](const SqliteStatement& row) {
                // The plus makes the lambda a plain function pointer, which cannot capture;
                // whatever the page needs from the request has to come in through a selected
                // column.
                const std::string courseId = row.text(0);
                json lectures = json::array();
                // Lectures are made up, not stored: c101 gets c101-1 and c101-2, each with a video
                // (-v) and an exercise sheet (-d), and only the first video can be tried. The
                // count of two is repeated in the name's choice of numeral and in "introduce" and
                // "res_num" below, so they change together.
                for (int lecture = 1; lecture <= 2; ++lecture) {
                    const std::string lectureId = courseId + "-" + std::to_string(lecture);
                    lectures.push_back(
                        {{"id", lectureId},
                         {"name", "第" + std::string(lecture == 1 ? "一" : "二") + "讲"},
                         {"isbuy", row.integer(7)},
                         {"attachments", json::array({{{"id", lectureId + "-v"},
                                                       {"name", "课堂视频"},
                                                       {"file_type", -1},
                                                       {"file_path", "{art}lecture-" + lectureId + ".png"},
                                                       {"trysee", lecture == 1 ? 1 : 0},
                                                       {"free_download", 0}},
                                                      {{"id", lectureId + "-d"},
                                                       {"name", "课后练习"},
                                                       {"file_type", 1},
                                                       {"file_path", "{files}lecture-" + lectureId + ".pdf"},
                                                       {"trysee", 0},
                                                       {"free_download", 0}}})}});
                }
                return json{{"result", "1"},
                            {"ret", "0"},
                            {"id", courseId},
                            {"title", row.text(1)},
                            {"author", row.text(2)},
                            {"pic_path", row.text(3)},
                            {"introduce", row.text(1) + "，共两讲，每讲配课后练习。"},
                            {"price", row.text(4)},
                            {"due", row.text(4)},
                            {"isbuy", row.integer(7)},
                            {"inmybag", row.integer(6)},
                            {"mybag_num", std::to_string(row.integer(5))},
                            {"presale", 0},
                            {"purchase_num", "0"},
                            {"res_num", "2"},
                            {"knowledges", lectures}};
            },
            userId, userId, id);
        return found ? ServerReply::encrypted(std::move(*found)) : schoolRefusal("课程不存在");
    }

    // The bag's "deleteNobuy": flag "0" puts the listed courses ("c101,c102") in the user's bag (a course
    // already there or bought stays as it is), any other flag takes them out of the cart (bought courses
    // stay). A course the shop does not have is refused.
    ServerReply changeCart(const std::string& userId, const ServerCall& call) const {
        std::vector<std::string> ids;
        const auto list = call.field("id").value_or("");
        // Running up to and including list.size() lets the last id end at the end of the text. For
        // "c101,c102" the pieces are 0 to 4 and 5 to 9, then start becomes 10 and the loop ends.
        // Empty pieces, as from a doubled comma, are skipped.
        for (std::size_t start = 0; start <= list.size();) {
            const auto end = std::min(list.find(',', start), list.size());
            if (end > start) {
                ids.push_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
        if (ids.empty()) {
            return ServerReply::encrypted({{"result", "0"}, {"desc", "请选择课程"}});
        }
        const bool adding = call.field("flag").value_or("") == "0";
        if (adding) {
            // All ids are checked before the first write, so one unknown course refuses the whole
            // request and adds none of them. Removal skips the check, as deleting an absent row
            // changes nothing.
            for (const auto& id : ids) {
                if (!store_.firstOf(
                        "SELECT id FROM courses WHERE id = ?",
                        +[](const SqliteStatement& row) { return row.text(0); }, id)) {
                    return schoolRefusal("课程不存在");
                }
            }
        }
        // One transaction covers the whole list. An id listed twice does no harm: the second
        // insert is ignored and the second delete finds no row.
        const bool done = store_.transaction([&](SqliteConnection& connection) {
            for (const auto& id : ids) {
                const bool changed =
                    adding ? connection.run(
                                 "INSERT OR IGNORE INTO course_bag(user_id, course_id, bought) "
                                 "VALUES(?, ?, 0)",
                                 userId, id)
                           : connection.run(
                                 "DELETE FROM course_bag WHERE user_id = ? AND course_id = ? AND bought = 0",
                                 userId, id);
                if (!changed) {
                    return false;
                }
            }
            return true;
        });
        // A failed write is a server error, unlike the refusals above, which answer a request that
        // cannot be met.
        return done ? schoolDone() : ServerReply::httpError(500);
    }

  private:
    SchoolStore& store_;
};

// Plain inserts, so these rows can go in once only: a second run would collide with the primary
// key.
bool seedSchoolBag(SqliteConnection& connection) {
    for (const auto& entry : kBagSeedEntries) {
        if (!connection.run("INSERT INTO course_bag(user_id, course_id, bought) VALUES(?, ?, ?)",
                            entry.userId, entry.courseId, entry.bought)) {
            return false;
        }
    }
    // The note belongs to c101, the course seeded as bought.
    return connection.run(
        "INSERT INTO course_notes(user_id, course_id, content, written_at) VALUES(?, 'c101', ?, ?)",
        kSeedParentId, "第二讲的画图法适合孩子。", "2026-12-06 20:15:00");
}

}  // namespace

SchoolTableSet schoolBagTables() {
    return {"the course bags", {"course_bag", "course_notes"}, kBagSchema, seedSchoolBag};
}

// The "/list" paths name the member that courses() and notes() put their groups under, so renaming
// it there means changing it here too.
std::vector<StackRow> schoolBagRows() {
    return {
        {.name = "getNobuyList",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolBag(r.school.store).courses(r.userId, false));
             },
         .reads = {"/list"}},
        {.name = "getBoughtList",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolBag(r.school.store).courses(r.userId, true));
             },
         .reads = {"/list"}},
        {.name = "getNoteList",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolBag(r.school.store).notes(r.userId));
             },
         .reads = {"/list"}},
        {.name = "deleteNobuy",
         .reply =
             [](const StackRequest& r) {
                 return stackPictured(r.school, SchoolBag(r.school.store).changeCart(r.userId, r.call));
             }},
        {.name = "getCombo",
         .reply =
             [](const StackRequest& r) {
                 // The user's id goes along with the call because the page shows that user's own
                 // cart and purchase state.
                 return stackPictured(r.school, SchoolBag(r.school.store).course(r.userId, r.call));
             },
         .reads = {"/title", "/due", "/mybag_num", "/inmybag", "/knowledges"}},
    };
}

}  // namespace lumesca::localstack
