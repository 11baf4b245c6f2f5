#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClassFeed.h"
#include "SchoolFiles.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "ScriptedDayFixture.h"

namespace lumesca::test {
namespace {

using localstack::SchoolMessage;

constexpr const char* kTeacherDayNotice = "明天上午十点开家长会，请准时参加。";
constexpr const char* kTeacherDayComment = "孩子们今天表现很好！";

class TeacherDayTest : public ScriptedDayFixture {
  protected:
    std::unique_ptr<localstack::SchoolStore> school() const {
        std::string error;
        auto store = localstack::SchoolStore::open(data(), false, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // The notices the teacher sent that carry a photo and a voice note: only a scripted day makes those.
    std::vector<SchoolMessage> noticesWithAttachments() const {
        std::vector<SchoolMessage> found;
        if (const auto store = school()) {
            for (auto& message : store->messagesFor(localstack::kSeedTeacherId, "2", 1, 100)) {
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

TEST_F(TeacherDayTest, TheShippedDayEndsWellAndWhatItSentOutlivesARestartOfTheStack) {
    startStack();
    const auto day = runScriptFile(example("teacher-day.script"), "teacher");
    ASSERT_EQ(day.status, 0) << day.output;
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

    // Started again on the same folder, the stack keeps the day: its store, and what the client reads from
    // the class feed.
    startStack();
    EXPECT_EQ(noticesWithAttachments().size(), 1u);
    const auto again = runScriptText(R"(swipe left
swipe left
swipe left
wait-for 登录 30
focus Lumesca(原Skolva)帐号/手机号码
type 13800000001
tap 下一步
wait-for 如果不知道密码，请获取密码 30
focus 如果不知道密码，请获取密码
type 123456
tap 登录
wait-for 首页 30
tap 消息
wait-for 班级空间 30
tap 班级空间
wait-for 赞 30
swipe up
wait-for 孩子们今天表现很好！ 30
quit
)",
                                     "teacher-again");
    // The finger opens the same class's feed as in the day, whose latest post now shows the comment.
    EXPECT_EQ(again.status, 0) << again.output;
}

}  // namespace
}  // namespace lumesca::test
