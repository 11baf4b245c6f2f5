#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClassFeed.h"
#include "SchoolFiles.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "ScriptedDayFixture.h"
#include "platform/db/SqliteStatement.h"
#include "platform/os/Files.h"
#include "support/SecretWalk.h"

namespace lumesca::test {
namespace {

using localstack::SchoolMessage;

constexpr const char* kTeacherDayNotice = "本周五下午三点开家长会，请准时参加。";
constexpr const char* kTeacherDayComment = "孩子们今天表现很好！";

class TeacherDayTest : public ScriptedDayFixture {
  protected:
    // The notices the teacher sent that carry a photo and a voice note: only a scripted day makes those.
    std::vector<SchoolMessage> noticesWithAttachments() const {
        std::vector<SchoolMessage> found;
        if (const auto store = school()) {
            for (auto& message : store->messagesFor(localstack::kSeedTeacherId, {.kinds = "2", .pageSize = 100})) {
                if (!message.pictureUrls.empty() && !message.voiceUrl.empty()) {
                    found.push_back(std::move(message));
                }
            }
        }
        return found;
    }

    // The kept file an attachment's address names ("https://host/files/<name>").
    std::optional<std::string> keptFile(const std::string& url) const {
        const auto slash = url.rfind('/');
        return localstack::SchoolFiles(data()).read(slash == std::string::npos ? url : url.substr(slash + 1));
    }

    // What the days' clients may not keep in clear: the typed password and, once the account is left, every
    // session the stack issued.
    SecretWalk daySecrets(bool accountLeft) const {
        SecretWalk walk{{{"the typed password", localstack::kSeedPassword}},
                        {localstack::kSeedTeacherAccount, localstack::kSeedParentAccount}};
        if (const auto store = accountLeft ? school() : nullptr) {
            store->reading([&walk](SqliteConnection& connection) {
                connection.query("SELECT token FROM sessions", [&walk](const SqliteStatement& row) {
                    walk.secrets.push_back({"a session token", row.text(0)});
                    return true;
                });
            });
        }
        return walk;
    }

    bool classFeedHasComment(const std::string& text) const {
        const auto store = school();
        if (!store) {
            return false;
        }
        const localstack::ClassFeed feed(*store);
        for (const char* classId : {"31", "32"}) {
            for (const auto& post : feed.page(classId, 0, 100)) {
                for (const auto& comment : post.comments) {
                    if (comment.content == text && comment.userId == localstack::kSeedTeacherId) {
                        return true;
                    }
                }
            }
        }
        return false;
    }
};

TEST_F(TeacherDayTest, TheShippedDaysEndWellAndTheTeachersNoticeOutlivesARestartAndReachesTheParent) {
    startStack();
    const auto day = runScriptFile(example("teacher-day.script"), "teacher");
    ASSERT_EQ(day.status, 0) << day.exitReport;
    ASSERT_TRUE(stopStack());

    // The notice went to both classes with the album's photo and the recorded voice, each kept by the stack.
    const auto notices = noticesWithAttachments();
    ASSERT_EQ(notices.size(), 1u);
    const auto& notice = notices.front();
    EXPECT_EQ(notice.content, kTeacherDayNotice);
    EXPECT_EQ(notice.classIds, "31,32");
    const auto photo = keptFile(notice.pictureUrls);
    ASSERT_TRUE(photo) << notice.pictureUrls;
    EXPECT_TRUE(photo->starts_with("\xFF\xD8")) << "a JPEG";
    const auto voice = keptFile(notice.voiceUrl);
    ASSERT_TRUE(voice) << notice.voiceUrl;
    EXPECT_TRUE(voice->starts_with("OggS")) << "an Ogg voice note";
    EXPECT_TRUE(classFeedHasComment(kTeacherDayComment));

    // Started again on the same folder, the stack keeps the day: in its store, and in the teacher's outbox as
    // the client reads it.
    startStack();
    EXPECT_EQ(noticesWithAttachments().size(), 1u);
    // The shipped day's login, then the outbox.
    const auto shipped = os::readFile(example("teacher-day.script")).value_or("");
    const auto loggedIn = shipped.find("wait-for 首页 ");
    ASSERT_NE(loggedIn, std::string::npos);
    const auto again = runScriptText(shipped.substr(0, shipped.find('\n', loggedIn) + 1) +
                                         "tap 家校互动\nwait-for 发件箱 30\ntap 发件箱\nwait-for " + kTeacherDayNotice +
                                         " 30\nquit\n",
                                     "teacher-again");
    EXPECT_EQ(again.status, 0) << again.exitReport;

    // The parent's day on the same stack, whose inbox shows the teacher's notice before it reads a seeded one.
    const auto parentDay = os::readFile(example("parent-day.script")).value_or("");
    const std::string intoInbox = "tap 家校互动\n";
    ASSERT_NE(parentDay.find(intoInbox), std::string::npos);
    const auto parent = runScriptText(std::string(parentDay).insert(parentDay.find(intoInbox) + intoInbox.size(),
                                                                    std::string("wait-for ") + kTeacherDayNotice +
                                                                        " 30\n"),
                                      "parent");
    EXPECT_EQ(parent.status, 0) << parent.exitReport;

    // The days ended by leaving the account: their sandboxes keep no password or session in clear. The outbox
    // run quit logged in, so it keeps its session for the next launch, but not the password. Whatever holds
    // account data is the user's alone.
    ASSERT_TRUE(stopStack());
    const auto left = daySecrets(true);
    EXPECT_GE(left.secrets.size(), 4u) << "a session for each of the three runs besides the password";
    for (const auto& [home, walk] : {std::pair{"teacher", left}, std::pair{"teacher-again", daySecrets(false)},
                                     std::pair{"parent", left}}) {
        const auto findings = walkSandboxForSecrets(scratch() / home, walk);
        EXPECT_TRUE(findings.empty()) << home << ":\n" << describeFindings(findings);
    }
}

}  // namespace
}  // namespace lumesca::test
