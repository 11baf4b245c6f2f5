#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StackFixture.h"
#include "api/ReplyStatus.h"

namespace lumesca::test {
namespace {

constexpr const char* kFeedTabsAll = "0";
constexpr const char* kFeedTabsAlbum = "1";
constexpr const char* kFeedTabsNotices = "2";

// The class feed's three tabs ask for one list each: the whole feed, the album and the notices.
class StackClassFeedTabsTest : public StackFixture {
  protected:
    std::vector<std::string> contentsOf(const char* tab) {
        Outcome outcome;
        client().getClassSpaceList_itemId_itemType_successBlock_failedBolck("31", std::nullopt, std::string(tab),
                                                                            outcome.success(), outcome.failure());
        EXPECT_TRUE(waitFor(outcome));
        std::vector<std::string> contents;
        if (!outcome.reply || !outcome.reply->contains("list")) {
            ADD_FAILURE() << "no list for tab " << tab;
            return contents;
        }
        for (const auto& post : outcome.reply->at("list")) {
            contents.push_back(post.value("content", ""));
            if (std::string(tab) == kFeedTabsAlbum) {
                EXPECT_FALSE(post.at("imagelist").empty()) << "the album shows pictures: " << post.dump();
            }
        }
        return contents;
    }

    void post(const std::string& content, const std::optional<std::string>& pictures, const char* photoSync,
              const char* noticeSync) {
        Outcome outcome;
        client()
            .sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
                std::nullopt, "31", std::nullopt, pictures ? "2" : "1", "1", content, pictures,
                std::string(photoSync), std::string(noticeSync), outcome.success(), outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.reply && isReplySuccess(*outcome.reply));
    }

    static bool holds(const std::vector<std::string>& contents, const std::string& content) {
        return std::ranges::find(contents, content) != contents.end();
    }
};

// The seeded class shows a text post, picture posts and notices each in their own tabs only.
TEST_F(StackClassFeedTabsTest, TheSeededPostsShowInTheirOwnTabs) {
    const auto all = contentsOf(kFeedTabsAll);
    const auto album = contentsOf(kFeedTabsAlbum);
    const auto notices = contentsOf(kFeedTabsNotices);
    EXPECT_TRUE(holds(all, "谢谢老师们的照顾，孩子每天都很开心。"));
    EXPECT_TRUE(holds(all, "今天的美术课，同学们画了秋天的树叶。"));
    EXPECT_EQ(album, std::vector<std::string>{"今天的美术课，同学们画了秋天的树叶。"});
    EXPECT_EQ(notices, std::vector<std::string>{"今天的升旗仪式，一年级1班表现很棒！"});
}

// What a post goes to follows the flags it was sent with ("0" on, "-1" off): a text never reaches the album,
// a picture post only with the album flag, and any post the notices only with the notice flag.
TEST_F(StackClassFeedTabsTest, ANewPostGoesToTheTabsItsFlagsName) {
    struct Case {
        std::string content;
        std::optional<std::string> pictures;
        const char* photoSync;
        const char* noticeSync;
        bool inAlbum;
        bool inNotices;
    };
    const std::vector<Case> cases{
        {"只是一段文字。", std::nullopt, "-1", "-1", false, false},
        {"一段文字，也是公告。", std::nullopt, "-1", "0", false, true},
        {"一张照片，放进相册。", "/Tarnwell_share/files/a.jpg", "0", "-1", true, false},
        {"一张照片，不进相册。", "/Tarnwell_share/files/b.jpg", "-1", "-1", false, false},
        {"一张照片，也是公告。", "/Tarnwell_share/files/c.jpg", "0", "0", true, true},
    };
    for (const Case& one : cases) {
        post(one.content, one.pictures, one.photoSync, one.noticeSync);
    }
    const auto all = contentsOf(kFeedTabsAll);
    const auto album = contentsOf(kFeedTabsAlbum);
    const auto notices = contentsOf(kFeedTabsNotices);
    for (const Case& one : cases) {
        SCOPED_TRACE(one.content);
        EXPECT_TRUE(holds(all, one.content));
        EXPECT_EQ(holds(album, one.content), one.inAlbum);
        EXPECT_EQ(holds(notices, one.content), one.inNotices);
    }
}

}  // namespace
}  // namespace lumesca::test
