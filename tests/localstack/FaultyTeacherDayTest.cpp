#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "ClassFeed.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "ScriptedDayFixture.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"
#include "support/DatabaseIntegrity.h"

namespace lumesca::test {
namespace {

// What the teacher types in the shipped day.
constexpr const char* kFaultyDayNotice = "本周五下午三点开家长会，请准时参加。";
constexpr const char* kFaultyDayComment = "孩子们今天表现很好！";
constexpr const char* kFaultyDayChatLine = "李小明今天作业完成得很好。";
// A seed under which every kind of fault meets the day (sends delayed, feed pages and badges stalled,
// pictures, articles and badges cut, reset and refused), while the requests a user cannot get round from the
// screen (the login, the sends, the lists the day waits for) fail at none of their first four tries. The
// stack's "fault:" lines name where each fault fell, for choosing again when the day's requests change.
constexpr const char* kFaultyDaySeed = "9377";

// The teacher's day against a stack that misbehaves from a fixed seed.
class FaultyTeacherDayTest : public ScriptedDayFixture {
  protected:
    // The notices the teacher's outbox keeps with that text.
    std::size_t noticesReading(const std::string& text) const {
        const auto store = school();
        if (!store) {
            return 0;
        }
        const auto sent = store->messagesFor(localstack::kSeedTeacherId, {.kinds = "2", .pageSize = 100});
        return static_cast<std::size_t>(
            std::ranges::count_if(sent, [&text](const auto& message) { return message.content == text; }));
    }

    // The teacher's comments with that text, on any post of her classes.
    std::size_t teacherCommentsReading(const std::string& text) const {
        const auto store = school();
        if (!store) {
            return 0;
        }
        const localstack::ClassFeed feed(*store);
        std::size_t found = 0;
        for (const auto& schoolClass : store->classesOf(localstack::kSeedTeacherId)) {
            for (const auto& post : feed.page(schoolClass.id, 0, 100)) {
                found += static_cast<std::size_t>(
                    std::ranges::count_if(post.comments, [&text](const auto& comment) {
                        return comment.content == text && comment.userId == localstack::kSeedTeacherId;
                    }));
            }
        }
        return found;
    }

    // The chat messages kept in the client's chat stores under `home` that carry the text.
    static std::size_t keptChatMessagesCarrying(const std::filesystem::path& home, const std::string& text) {
        std::size_t found = 0;
        std::error_code error;
        for (auto entry = std::filesystem::recursive_directory_iterator(home, error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            if (entry->path().extension() != ".db") {
                continue;
            }
            std::string failure;
            const auto store = SqliteConnection::open(entry->path(), failure);
            if (!store) {
                continue;
            }
            store->query(
                "SELECT count(*) FROM message_v30 WHERE instr(data, CAST(? AS BLOB)) > 0",
                [&found](const SqliteStatement& row) {
                    found += static_cast<std::size_t>(row.integer(0));
                    return true;
                },
                text);
        }
        return found;
    }

    // The kinds of fault the stack named on its log.
    static std::set<std::string> faultKindsIn(const std::string& output) {
        std::set<std::string> kinds;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("fault: ")) {
                kinds.insert(line.substr(7, line.find(' ', 7) - 7));
            }
        }
        return kinds;
    }
};

TEST_F(FaultyTeacherDayTest, TheDayGetsThroughAFaultMixWithNothingLostOrSentTwiceAndEveryDatabaseWhole) {
    startStack({"--faults", kFaultyDaySeed});
    // A request that fails under a fault says so on the screen; the day goes on, and must end well.
    allowFailedRequests();
    const auto day = runScriptFile(example("teacher-day.script"), "teacher");
    ASSERT_TRUE(stopStack());
    EXPECT_EQ(day.status, 0) << day.output;

    const auto kinds = faultKindsIn(stoppedStackOutput());
    for (const char* kind : {"delay", "stall", "cut", "reset", "refuse"}) {
        EXPECT_TRUE(kinds.contains(kind)) << kind << " never happened:\n" << stoppedStackOutput();
    }

    EXPECT_EQ(noticesReading(kFaultyDayNotice), 1u);
    EXPECT_EQ(teacherCommentsReading(kFaultyDayComment), 1u);
    EXPECT_EQ(keptChatMessagesCarrying(scratch() / "teacher", kFaultyDayChatLine), 1u);

    const auto problems = sqliteIntegrityProblemsUnder(scratch());
    EXPECT_TRUE(problems.empty()) << problems;
}

}  // namespace
}  // namespace lumesca::test
