#include "SchoolSeed.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>

#include "SchoolReplies.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

struct SeedAccount {
    std::string_view account;
    std::string_view userId;
    std::string_view userType;
    std::string_view name;
};

struct SeedClass {
    std::string_view id;
    std::string_view name;
    std::string_view schoolName;
    std::string_view gradeId;
    bool taughtBySeedTeacher = true;
};

struct SeedChild {
    std::string_view id;
    std::string_view name;
    std::string_view parentId;
    std::string_view classId;
};

// What 王老师 sent to the classes, oldest first. Dated like the inbox below, so that the lists, which open
// on the current month and show the month they ask for, show them whenever the school is seeded.
struct SeedMessage {
    std::string_view kind;
    std::string_view classIds;
    std::string_view content;
    int hoursBefore;
};

constexpr std::array kSeedAccounts{
    SeedAccount{kSeedTeacherAccount, kSeedTeacherId, "1", "王老师"},
    SeedAccount{kSeedParentAccount, kSeedParentId, "3", "李妈妈"},
    SeedAccount{"13800000012", "6002", "3", "张爸爸"},
    SeedAccount{"13800000013", "6003", "3", "陈妈妈"},
    // Both a teacher and a parent: the login asks which role to log in as.
    SeedAccount{kSeedBothRolesAccount, "5002", "0", "赵老师"},
    // Has never logged in and set no password: the login offers to set one first.
    SeedAccount{kSeedNewcomerAccount, "6004", "3", "刘爸爸"},
    // A child old enough for the course shop, which opens from a grade the primary classes are below.
    SeedAccount{kSeedSeniorParentAccount, "6005", "3", "周妈妈"},
};

constexpr std::array kSeedClasses{
    SeedClass{"31", "一年级1班", "实验小学", "1"},
    SeedClass{"32", "二年级2班", "实验小学", "2"},
    SeedClass{"33", "高二1班", "实验中学", "11", false},
};

constexpr std::array kSeedChildren{
    SeedChild{"7001", "李小明", kSeedParentId, "31"}, SeedChild{"7002", "李小红", kSeedParentId, "31"},
    SeedChild{"7003", "张小军", "6002", "31"},        SeedChild{"7004", "陈小雨", "6003", "32"},
    SeedChild{"7011", "赵小宝", "5002", "32"},        SeedChild{"7012", "刘小天", "6004", "32"},
    SeedChild{"7013", "周小雅", "6005", "33"},
};

constexpr std::array kSeedMessages{
    SeedMessage{"2", "31", "明天上午十点开家长会，请准时参加。", 106},
    SeedMessage{"14", "31", "语文：背诵第三课，完成练习册第10页。", 80},
    SeedMessage{"3", "31", "本周同学们课堂表现很好。", 55},
    SeedMessage{"2", "32", "周五下午组织春游，请带好水和帽子。", 33},
    SeedMessage{"14", "32", "数学：完成第二单元测试卷。", 9},
};

// What the school's office (赵老师) sent to 王老师 by name: the teacher's inbox. Dated hours before the
// school is seeded, within the month, so that the inbox, which opens on the current month, shows them.
struct SeedReceivedMessage {
    std::string_view kind;
    std::string_view content;
    int hoursBefore;
};

constexpr std::array kSeedReceivedMessages{
    SeedReceivedMessage{"2", "本周五下午三点在会议室召开班主任工作会议，请准时参加。", 26},
    SeedReceivedMessage{"2", "请各班主任在本周内提交学生寒假安全责任书回执。", 3},
};

// "yyyy-MM-dd HH:mm:ss" of `hours` before now, but not before the current month began, on the app's clock.
std::string seedTimeBefore(int hours) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string monthStart = schoolTimeText(now).substr(0, std::string_view("yyyy-MM-").size()) + "01 00:00:00";
    return std::max(schoolTimeText(now - std::chrono::hours(hours)), monthStart);
}

bool seedSchoolPeople(SqliteConnection& connection) {
    const std::string digest = SkolvaEncrypt::Skolvamd5(kSeedPassword);
    for (const auto& person : kSeedAccounts) {
        if (!connection.run("INSERT INTO accounts(account, password_digest, user_id, user_type, name) "
                            "VALUES(?, ?, ?, ?, ?)",
                            person.account, person.account == kSeedNewcomerAccount ? std::string() : digest,
                            person.userId, person.userType, person.name)) {
            return false;
        }
    }
    if (!connection.run("INSERT INTO teaching(user_id, class_id) VALUES('5002', '32')")) {
        return false;
    }
    for (const auto& schoolClass : kSeedClasses) {
        if (!connection.run("INSERT INTO classes(id, name, school_name) VALUES(?, ?, ?)", schoolClass.id,
                            schoolClass.name, schoolClass.schoolName) ||
            (schoolClass.taughtBySeedTeacher &&
             !connection.run("INSERT INTO teaching(user_id, class_id) VALUES(?, ?)", kSeedTeacherId,
                             schoolClass.id))) {
            return false;
        }
    }
    for (const auto& child : kSeedChildren) {
        if (!connection.run("INSERT INTO children(id, name, parent_id, class_id) VALUES(?, ?, ?, ?)", child.id,
                            child.name, child.parentId, child.classId)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string seedGradeOfClass(std::string_view classId) {
    const auto seeded = std::ranges::find(kSeedClasses, classId, &SeedClass::id);
    return seeded != kSeedClasses.end() ? std::string(seeded->gradeId) : std::string();
}

SeedChildGrade seedChildGradeOfClass(std::string_view classId) {
    // The phone's list counts on from the kindergarten years: the first school grade is its fifth entry.
    constexpr int kFirstGradeEntry = 5;
    constexpr std::array<std::string_view, 12> kGradeNames{"一年级", "二年级", "三年级", "四年级",
                                                           "五年级", "六年级", "初一",   "初二",
                                                           "初三",   "高一",   "高二",   "高三"};
    const std::string grade = seedGradeOfClass(classId);
    int number = 0;
    const auto [end, error] = std::from_chars(grade.data(), grade.data() + grade.size(), number);
    if (error != std::errc{} || end != grade.data() + grade.size() || number < 1 ||
        number > static_cast<int>(kGradeNames.size())) {
        return {};
    }
    return {std::to_string(kFirstGradeEntry + number - 1), std::string(kGradeNames[number - 1])};
}

bool seedSchool(SqliteConnection& connection) {
    if (!seedSchoolPeople(connection)) {
        return false;
    }
    for (const auto& message : kSeedMessages) {
        if (!connection.run("INSERT INTO messages(sender_id, sender_name, kind, class_ids, user_ids, content, "
                            "picture_urls, voice_url, sent_at) VALUES(?, '王老师', ?, ?, '', ?, '', '', ?)",
                            kSeedTeacherId, message.kind, message.classIds, message.content,
                            seedTimeBefore(message.hoursBefore))) {
            return false;
        }
    }
    for (const auto& message : kSeedReceivedMessages) {
        if (!connection.run(
                "INSERT INTO messages(sender_id, sender_name, kind, class_ids, user_ids, content, "
                "picture_urls, voice_url, sent_at) VALUES('5002', '赵老师', ?, '', ?, ?, '', '', ?)",
                message.kind, kSeedTeacherId, message.content, seedTimeBefore(message.hoursBefore))) {
            return false;
        }
    }
    return true;
}

}  // namespace lumesca::localstack
