#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClassFeed.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "ScriptedDayFixture.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/Files.h"
#include "support/DatabaseIntegrity.h"
#include "support/HttpLibraryWords.h"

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
// A seed under which examples/timeouts.rates.json holds the home tab's first news request ("articles") 63 s
// halfway through its reply, past the client's 60 s time-out, while the requests a user cannot get round from
// the screen (the login, the class list, the recipients, the sends, the feed, the chat login) fail at none of
// their first four tries and meet no pause. The rest meet a refusal (the hot fix), cuts (a statistics batch,
// an avatar), a reset (a web page) and a short stall (the theme). Few seeds give this: about one in
// half a million, found by replaying the day's requests against the fault plan.
constexpr const char* kTimeOutDaySeed = "820185";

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

    // What every day under faults must end with, however its requests fared: the notice, the comment and the
    // chat line kept once each (none lost, none sent twice), and every database of the stack and the client
    // whole.
    void expectTheDaysWorkKeptOnceAndEveryDatabaseWhole() const {
        EXPECT_EQ(noticesReading(kFaultyDayNotice), 1u);
        EXPECT_EQ(teacherCommentsReading(kFaultyDayComment), 1u);
        EXPECT_EQ(keptChatMessagesCarrying(scratch() / "teacher", kFaultyDayChatLine), 1u);

        const auto problems = sqliteIntegrityProblemsUnder(scratch());
        EXPECT_TRUE(problems.empty()) << problems;
    }

    // The longest pause of a delay or a stall the stack named on its log, in milliseconds.
    static long longestPauseIn(const std::string& output) {
        long longest = 0;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("fault: delay ") && !line.starts_with("fault: stall ")) {
                continue;
            }
            const auto end = line.rfind(" ms");
            const auto start = line.rfind(' ', end - 1);
            if (end != std::string::npos && start != std::string::npos) {
                longest = std::max(longest, std::stol(line.substr(start + 1, end - start - 1)));
            }
        }
        return longest;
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
    EXPECT_EQ(day.status, 0) << day.exitReport;

    const auto kinds = faultKindsIn(stoppedStackOutput());
    for (const char* kind : {"delay", "stall", "cut", "reset", "refuse"}) {
        EXPECT_TRUE(kinds.contains(kind)) << kind << " never happened:\n" << stoppedStackOutput();
    }

    expectTheDaysWorkKeptOnceAndEveryDatabaseWhole();
}

TEST_F(FaultyTeacherDayTest, AReplyPastTheClientsTimeOutIsToldInTheAppsWordsAndTheDayStillEndsWell) {
    startStack({"--faults", kTimeOutDaySeed, "--fault-rates", example("timeouts.rates.json").string()});
    allowFailedRequests();
    failOn({kHttpLibraryWords.begin(), kHttpLibraryWords.end()});
    // The shipped day, waiting on the home tab for the tip its stalled news request ends in. The tip takes
    // touches for its second, as a phone's does: a person reads it, then goes on.
    auto day = os::readFile(example("teacher-day.script")).value_or("");
    const auto loggedIn = day.find("wait-for 首页 ");
    ASSERT_NE(loggedIn, std::string::npos);
    day.insert(day.find('\n', loggedIn) + 1, "wait-for 网络异常 150\nwait 2\n");
    const auto run = runScriptText(day, "teacher");
    ASSERT_TRUE(stopStack());
    EXPECT_EQ(run.status, 0) << run.exitReport;

    EXPECT_GT(longestPauseIn(stoppedStackOutput()), 60'000) << "no reply outlasted the client's time-out:\n"
                                                            << stoppedStackOutput();
    expectTheDaysWorkKeptOnceAndEveryDatabaseWhole();
}

}  // namespace
}  // namespace lumesca::test
