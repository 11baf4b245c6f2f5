// The contacts tab's hot paths against plain code doing the same work in the same run, over a real SQLite
// file holding 50 classes of 60 members (pinyin stored): a list load (the store read, the class-bar names and
// the grouping of the current class), a class switch, a filter typed in five keystrokes, the grouping of all
// 3,000 members, and the local search's grouping of all of them by the initial of their names. The raw side
// reads the same rows with prepared statements, groups into 27 plain buckets and searches with
// std::string::find. Its list load reads what the tab keeps of each class and member (every stored column,
// into plain structs) and keeps the classes that list the user in the user's own role, as the store's read
// does.

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <nlohmann/json.hpp>

#include "contacts/ContactGrouping.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SortByFirstChat.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Sandbox.h"
#include "support/RatioReporter.h"

namespace {

using lumesca::ContactGrouping;
using lumesca::Contacters;
using lumesca::sqliteADO;
using lumesca::SqliteDataManager;
using nlohmann::json;

// With kMembersPerClass this gives the 3,000 stored members (50 × 60) that the whole-store
// groupings run over.
constexpr int kClasses = 50;
// Has to stay at 100 or below: seed() spaces ids and phone numbers by 100 per class, so with 101
// members the last phone number of class 0 would equal the first one of class 1.
constexpr int kMembersPerClass = 60;
// The same id appears as the number 1001 in seed(). The two must agree, because rawLoadClasses
// keeps only classes that list this user, and the raw queries select rows by it.
constexpr const char* kUserId = "1001";
constexpr std::array<const char*, 5> kKeystrokes{"z", "zh", "zha", "zhan", "zhang"};

// The raw side's copy of one member row.
struct RawMember {
    std::string groupId;
    std::string name;
    // Empty when the stored column is NULL; rawGroup then files the member in the last bucket.
    std::string pinyin;
    // "1" marks a parent, which rawGroup puts in a letter bucket; every other value goes to the
    // teachers' list.
    std::string type;
};

// The raw side's copy of one stored member, every column the tab keeps.
struct RawStoredMember {
    std::string groupId;
    std::string userId;
    std::string name;
    std::string mid;
    std::string remoteId;
    std::string type;
    std::string role;
    std::string dn;
    std::string shortDn;
    std::string loginType;
    std::string studentId;
    std::string studentName;
    std::string studentRelation;
    bool phoneOpen = false;
    std::string pinyin;
};

// The raw side's copy of one stored class with its members.
struct RawClass {
    std::string groupId;
    std::string id;
    std::string name;
    bool hasShortDn = false;
    std::string schoolName;
    std::string role;
    std::string type;
    std::string newClassId;
    std::string studentNum;
    // Owned here. BM_ListLoad_raw groups pointers into this vector, so it must not grow or move
    // while they are in use.
    std::vector<RawStoredMember> members;
};

// One temporary sandbox shared by all the benchmarks. It is filled through the app's own save
// calls, then opened a second time as a plain SQLite handle, so both sides read the same file.
class ContactsBenchDatabase {
  public:
    // The first call builds and seeds the database, and later calls only return it. Benchmarks
    // call it ahead of their timed loop so that seeding is never measured.
    static ContactsBenchDatabase& shared() {
        static ContactsBenchDatabase database;
        return database;
    }
    sqlite3* raw() const { return raw_; }
    // A copy would close the same handle and delete the same directory a second time.
    ContactsBenchDatabase(const ContactsBenchDatabase&) = delete;
    ContactsBenchDatabase& operator=(const ContactsBenchDatabase&) = delete;
    ~ContactsBenchDatabase() {
        // Both users of the file let go before its directory is removed. Closing a null handle is
        // a harmless no-op in SQLite.
        sqlite3_close_v2(raw_);
        SqliteDataManager::resetSharedInstance();
        // The error_code overload reports failure instead of throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

  private:
    ContactsBenchDatabase() {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string. Each run gets a directory of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumesca-contacts-bench-XXXXXX").string();
        home_ = mkdtemp(pattern.data());
        // The order matters: the home directory decides where the database file lives, and the
        // login comes before any save because the raw queries look for rows whose loginUserId is
        // kUserId.
        os::Sandbox::setHome(home_);
        lumesca::LoginUserUtil::writeDictionaryToPlist({{"userId", kUserId}, {"userType", "1"}});
        sqliteADO::initDatabase();
        seed();
        // Opened after seeding, when the file exists. Without SQLITE_OPEN_CREATE a wrong path
        // makes the open fail rather than leave a new empty database behind.
        sqlite3_open_v2((os::Sandbox::documents() / "v1lumesca.db").c_str(), &raw_, SQLITE_OPEN_READWRITE, nullptr);
    }

    static void seed() {
        const std::array<const char*, 10> surnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
        const std::array<const char*, 10> given{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋"};
        for (int classIndex = 0; classIndex < kClasses; ++classIndex) {
            json members = json::array();
            for (int index = 0; index < kMembersPerClass; ++index) {
                // Members 0 to 2 are teachers and the other 57 are parents. Member 0 is the
                // logged-in user in every class, which is what lets all 50 classes pass the check
                // in rawLoadClasses.
                const bool teacher = index < 3;
                // Member 5 of class 2 gets id 200000 + 200 + 5 = 200205. Surname and given name
                // both repeat every ten members, so a class has ten distinct names, each used six
                // times; adding classIndex shifts the surnames, so member 3 is 刘敏 in class 0 and
                // 陈敏 in class 1.
                members.push_back({{"userid", teacher && index == 0 ? 1001 : 200000 + classIndex * 100 + index},
                                   {"remoteid", 300000 + index},
                                   {"name", std::string(surnames[(classIndex + index) % 10]) + given[index % 10]},
                                   {"type", teacher ? "2" : "1"},
                                   {"dn", fmt::format("138{:08}", classIndex * 100 + index)},
                                   {"short_dn", fmt::format("66{:02}", index)},
                                   {"login_type", "2"}});
            }
            // Class 0 becomes "1034700" and class 49 "1034749". BM_ClassSwitch_raw builds the same
            // strings to find its rows, so a change here has to be made there too.
            const std::string groupId = fmt::format("1034{}", 700 + classIndex);
            sqliteADO::saveContactToDB_withGroupID(members, groupId);
            sqliteADO::saveGroupToDB({{"classid", 700 + classIndex},
                                      {"name", fmt::format("{}班", classIndex)},
                                      {"school_name", "实验小学"},
                                      {"newclassid", fmt::format("n{}", classIndex)},
                                      {"studentnum", kMembersPerClass}});
        }
    }

    std::filesystem::path home_;
    sqlite3* raw_ = nullptr;
};

// Returns every member of the user's classes in one joined read, classes in insertion order and
// members in insertion order within each. Callers run it before their timed loop, so its cost is
// not part of their figures.
std::vector<RawMember> rawReadAll(sqlite3* database) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database,
                       "SELECT m.groupId, m.name, m.pinyin, m.type, g.schoolname, g.groupName FROM "
                       "contactGroupTable g JOIN contactGroupMemeberTable m ON m.groupId = g.groupId AND "
                       "m.loginUserId = g.loginUserId WHERE g.loginUserId = ? ORDER BY g.rowid, m.rowid",
                       -1, &statement, nullptr);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which is fine for a constant
    // that outlives the statement.
    sqlite3_bind_text(statement, 1, kUserId, -1, SQLITE_STATIC);
    std::vector<RawMember> rows;
    const auto column = [statement](int index) {
        // SQLite returns a null pointer for a NULL column, and building a std::string from null is
        // undefined, hence the test. The text is copied because the pointer is good only until the
        // next step.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return text ? std::string(text) : std::string();
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        rows.push_back({column(0), column(1), column(2), column(3)});
    }
    sqlite3_finalize(statement);
    return rows;
}

std::string rawColumn(sqlite3_stmt* statement, int index) {
    // The text is fetched before its byte count, so the count describes the UTF-8 form. Passing
    // the length also saves a scan for the terminator.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
                : std::string();
}

// Whether a stored chat address ("1034_" and a user id) is the user's.
bool rawIsUser(const std::string& address) {
    const std::string_view user = kUserId;
    // "1001" and "1034_1001" match. "21001" ends with the id too, but the character before it is
    // '2' and not '_', so it is refused.
    return address == user || (address.size() > user.size() && address.ends_with(user) &&
                               address[address.size() - user.size() - 1] == '_');
}

// The user's classes with every member, as the tab keeps them: the classes, then each one's members with one
// statement prepared once; a class that does not list the user as a teacher (the user's role) is left out.
std::vector<RawClass> rawLoadClasses(sqlite3* database) {
    sqlite3_stmt* classes = nullptr;
    sqlite3_prepare_v2(
        database,
        "SELECT groupId, id, groupName, hasshortdn, schoolname, role, type, newclassid, studentnum "
        "FROM contactGroupTable WHERE loginUserId = ? ORDER BY rowid",
        -1, &classes, nullptr);
    sqlite3_stmt* members = nullptr;
    sqlite3_prepare_v2(
        database,
        "SELECT groupId, userId, name, mid, remoteId, type, role, dn, shortdn, loginType, studentid, "
        "studentname, student_relation, isOpen_phone, pinyin FROM contactGroupMemeberTable WHERE "
        "groupId = ? AND loginUserId = ? ORDER BY rowid",
        -1, &members, nullptr);
    sqlite3_bind_text(classes, 1, kUserId, -1, SQLITE_STATIC);
    // Bound once for all classes: sqlite3_reset keeps bindings, so only the group id changes from
    // one class to the next.
    sqlite3_bind_text(members, 2, kUserId, -1, SQLITE_STATIC);
    std::vector<RawClass> loaded;
    while (sqlite3_step(classes) == SQLITE_ROW) {
        RawClass stored{rawColumn(classes, 0), rawColumn(classes, 1),
                        rawColumn(classes, 2), rawColumn(classes, 3) == "1",
                        rawColumn(classes, 4), rawColumn(classes, 5),
                        rawColumn(classes, 6), rawColumn(classes, 7),
                        rawColumn(classes, 8), {}};
        // The statement points into stored.groupId, so stored must stay in place until the member
        // rows have been read. It is moved into the result only after the reset, and the next
        // class binds its own id before stepping.
        sqlite3_bind_text(members, 1, stored.groupId.c_str(), static_cast<int>(stored.groupId.size()),
                          SQLITE_STATIC);
        bool listsUser = false;
        while (sqlite3_step(members) == SQLITE_ROW) {
            RawStoredMember& member = stored.members.emplace_back();
            member.groupId = rawColumn(members, 0);
            member.userId = rawColumn(members, 1);
            member.name = rawColumn(members, 2);
            member.mid = rawColumn(members, 3);
            member.remoteId = rawColumn(members, 4);
            member.type = rawColumn(members, 5);
            member.role = rawColumn(members, 6);
            member.dn = rawColumn(members, 7);
            member.shortDn = rawColumn(members, 8);
            member.loginType = rawColumn(members, 9);
            member.studentId = rawColumn(members, 10);
            member.studentName = rawColumn(members, 11);
            member.studentRelation = rawColumn(members, 12);
            member.phoneOpen = rawColumn(members, 13) == "1";
            member.pinyin = rawColumn(members, 14);
            // Once true it stays true, so one matching teacher row is enough. The user listed as a
            // parent ("1") does not count.
            listsUser = listsUser || (member.type == "2" && rawIsUser(member.userId));
        }
        // SQLite refuses a new binding on a statement that has been stepped and not reset, so
        // without this the second class could not be bound.
        sqlite3_reset(members);
        if (listsUser) {
            loaded.push_back(std::move(stored));
        }
    }
    sqlite3_finalize(members);
    sqlite3_finalize(classes);
    return loaded;
}

// Teachers in one list, parents in 27 buckets by the pinyin's first letter.
template <class Member>
std::size_t rawGroup(const std::vector<const Member*>& members) {
    // Slots 0 to 25 stand for a to z and slot 26 for everything else. Only pointers are stored, so
    // the members must outlive the call.
    std::array<std::vector<const Member*>, 27> buckets;
    std::vector<const Member*> teachers;
    for (const Member* member : members) {
        if (member->type != "1") {
            teachers.push_back(member);
            continue;
        }
        const char initial = member->pinyin.empty() ? '#' : member->pinyin[0];
        // 'c' goes to slot 2. An empty pinyin, a digit, a capital or a non-Latin first byte goes
        // to slot 26.
        buckets[initial >= 'a' && initial <= 'z' ? initial - 'a' : 26].push_back(member);
    }
    // Starts at 1 for the teachers' section, which is counted even when it is empty.
    std::size_t sections = 1;
    for (const auto& bucket : buckets) {
        sections += bucket.empty() ? 0 : 1;
    }
    // The sum makes the result depend on both lists: 3 teachers and parents under 5 initials give
    // 1 + 5 + 3 = 9.
    return sections + teachers.size();
}

// The returned pointers refer into rows, so rows must stay alive and unchanged while they are
// used. An unknown group id gives an empty list.
std::vector<const RawMember*> rawClass(const std::vector<RawMember>& rows, const std::string& groupId) {
    std::vector<const RawMember*> members;
    for (const auto& row : rows) {
        if (row.groupId == groupId) {
            members.push_back(&row);
        }
    }
    return members;
}

void BM_ListLoad_ours(benchmark::State& state) {
    ContactsBenchDatabase::shared();
    for (auto _ : state) {
        const auto groups = sqliteADO::queryAllGroupFromDB();
        std::vector<std::string> names;
        for (const auto& group : groups) {
            names.push_back(group->m_strSchoolName + group->m_strGroupName);
        }
        // front() needs at least one class, which the seeding provides.
        benchmark::DoNotOptimize(ContactGrouping::group(groups.front()->m_arrMember));
        benchmark::DoNotOptimize(names);
    }
}

void BM_ListLoad_raw(benchmark::State& state) {
    sqlite3* database = ContactsBenchDatabase::shared().raw();
    for (auto _ : state) {
        const auto classes = rawLoadClasses(database);
        std::vector<std::string> names;
        for (const auto& stored : classes) {
            names.push_back(stored.schoolName + stored.name);
        }
        std::vector<const RawStoredMember*> shown;
        for (const auto& member : classes.front().members) {
            shown.push_back(&member);
        }
        benchmark::DoNotOptimize(rawGroup(shown));
        benchmark::DoNotOptimize(names);
    }
}

void BM_ClassSwitch_ours(benchmark::State& state) {
    ContactsBenchDatabase::shared();
    const auto groups = sqliteADO::queryAllGroupFromDB();
    std::size_t index = 0;
    for (auto _ : state) {
        // The index is raised first, so the run starts with the second class and wraps round to
        // the first after the last one.
        benchmark::DoNotOptimize(ContactGrouping::group(groups[++index % groups.size()]->m_arrMember));
    }
}

void BM_ClassSwitch_raw(benchmark::State& state) {
    const auto rows = rawReadAll(ContactsBenchDatabase::shared().raw());
    std::vector<std::vector<const RawMember*>> classes;
    for (int classIndex = 0; classIndex < kClasses; ++classIndex) {
        classes.push_back(rawClass(rows, fmt::format("1034{}", 700 + classIndex)));
    }
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rawGroup(classes[++index % classes.size()]));
    }
}

void BM_FiveKeystrokeFilter_ours(benchmark::State& state) {
    ContactsBenchDatabase::shared();
    const auto groups = sqliteADO::queryAllGroupFromDB();
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            // Each keystroke filters the whole class again rather than the previous result, and
            // the raw side does the same. One iteration covers all five keystrokes.
            benchmark::DoNotOptimize(ContactGrouping::group(ContactGrouping::filter(groups.front()->m_arrMember, typed)));
        }
    }
}

void BM_FiveKeystrokeFilter_raw(benchmark::State& state) {
    const auto rows = rawReadAll(ContactsBenchDatabase::shared().raw());
    // The rows are ordered by class, so the first row names the first stored class.
    const auto members = rawClass(rows, rows.front().groupId);
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            std::vector<const RawMember*> kept;
            for (const RawMember* member : members) {
                // A match anywhere in the name or the pinyin counts, not just at the start, and
                // case matters.
                if (member->name.find(typed) != std::string::npos || member->pinyin.find(typed) != std::string::npos) {
                    kept.push_back(member);
                }
            }
            benchmark::DoNotOptimize(rawGroup(kept));
        }
    }
}

void BM_GroupAllMembers_ours(benchmark::State& state) {
    ContactsBenchDatabase::shared();
    Contacters everyone;
    // Members are gathered before the timed loop, leaving only the grouping to be measured.
    for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
        everyone.insert(everyone.end(), group->m_arrMember.begin(), group->m_arrMember.end());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ContactGrouping::group(everyone));
    }
}

void BM_GroupAllMembers_raw(benchmark::State& state) {
    const auto rows = rawReadAll(ContactsBenchDatabase::shared().raw());
    std::vector<const RawMember*> everyone;
    for (const auto& row : rows) {
        everyone.push_back(&row);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(rawGroup(everyone));
    }
}

// The local contact search: every stored member under the initial of its name, groups in letter order.
void BM_LocalSearchGrouping_ours(benchmark::State& state) {
    // Must run before the data manager is used, since it sets the sandbox home and the login.
    ContactsBenchDatabase::shared();
    const Contacters everyone = SqliteDataManager::sharedInstance().queryAllContact();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ContactGrouping::groupByInitial(everyone));
    }
}

// The same stored contacts in 27 plain buckets by the initial of the name, as the lists a table shows.
void BM_LocalSearchGrouping_raw(benchmark::State& state) {
    ContactsBenchDatabase::shared();
    // Taken from the store just as on the other side, so both group the same contacts and only the
    // grouping differs.
    const Contacters everyone = SqliteDataManager::sharedInstance().queryAllContact();
    for (auto _ : state) {
        std::array<Contacters, 27> buckets;
        for (const auto& contact : everyone) {
            const std::string& name = contact->m_strName;
            std::int32_t offset = 0;
            UChar32 first = 0;
            // U8_NEXT expects at least one byte to read. For an empty name first stays 0 and the
            // contact falls under '#'.
            if (!name.empty()) {
                U8_NEXT(name.data(), offset, static_cast<std::int32_t>(name.size()), first);
            }
            // U8_NEXT yields a negative value for malformed UTF-8, which the lower bound turns
            // away along with 0. The upper bound keeps the cast to char16_t from cutting off a
            // character beyond the 16-bit range.
            const char letter = first > 0 && first <= 0xFFFF
                                    ? lumesca::SortByFirstChat::pinyinFirstLetter(static_cast<char16_t>(u_toupper(first)))
                                    : '#';
            const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
            // After the case is evened out, 'b' and 'B' both land in slot 1; '#' and other
            // characters land in slot 26.
            buckets[upper >= 'A' && upper <= 'Z' ? upper - 'A' : 26].push_back(contact);
        }
        benchmark::DoNotOptimize(buckets);
    }
}

// The two halves of a pair share the name before the slash and the time unit, so their results can
// be set side by side.
BENCHMARK(BM_ListLoad_ours)->Name("ListLoad/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListLoad_raw)->Name("ListLoad/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassSwitch_ours)->Name("ClassSwitch/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassSwitch_raw)->Name("ClassSwitch/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveKeystrokeFilter_ours)->Name("FiveKeystrokeFilter/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveKeystrokeFilter_raw)->Name("FiveKeystrokeFilter/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupAllMembers_ours)->Name("GroupAllMembers/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupAllMembers_raw)->Name("GroupAllMembers/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalSearchGrouping_ours)->Name("LocalSearchGrouping/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalSearchGrouping_raw)->Name("LocalSearchGrouping/raw")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
