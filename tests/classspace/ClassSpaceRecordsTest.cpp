/*
 * Checks the data side of a class feed: a post decoded from JSON, how many of its comments are
 * shown, the addresses built for its pictures and files, and the text made from its time. The
 * record tests pass JSON built in place to CSDynamicItem::initWithDic and read the fields of the
 * result, so they share no state. The address tests need server settings and the time test needs a
 * fixed clock, which is why those two run on fixtures.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpaceImageURL.h"
#include "classspace/ClassSpacePostTime.h"
#include "foundation/LocalTimeUtil.h"
#include "support/ManualClockFixture.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

// Starting from an explicit array makes a count of 0 give an empty list rather than a JSON null.
// Ids differ per entry: a count of 2 yields c_id 100 and 101.
nlohmann::json commentsJson(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"user_id", "u" + std::to_string(i)}, {"user_name", "N" + std::to_string(i)},
                        {"c_id", std::to_string(100 + i)}, {"content", "c"}});
    }
    return list;
}

TEST(ClassSpaceRecordsTest, APostDecodesEveryKeyLetterForLetter) {
    // Numbers arrive here both as JSON numbers and as text (praisednum is 2, commentnum is "1"),
    // and the decoder has to accept either form. The keys, including the spelling ispriased, must
    // match exactly, or the field reads as missing.
    const auto post = CSDynamicItem::initWithDic({
        {"dynamic_id", "77"}, {"avatar", "a/b.jpg"}, {"name", "王老师"}, {"userid", "9"}, {"role", "1"},
        {"subject", "数学"}, {"time", "2026-05-10 08:00:00"}, {"content", "hi(#微笑)"}, {"content_type", 2},
        {"type", "4"}, {"theme", "t"}, {"praisednum", 2}, {"commentnum", "1"}, {"ispriased", "-1"},
        {"imagelist", {{{"i_image", "p1_small.jpg"}}, {{"other", "x"}}, {{"i_image", "p2_small.jpg"}}}},
        {"praisedlist", {{{"user_id", 42}, {"user_name", "李"}}, {{"user_id", "43"}, {"user_name", "赵"}}}},
        {"commentlist",
         {{{"user_id", "5"}, {"user_name", "甲"}, {"c_id", "c1"}, {"content", "好"},
           {"ocommentlist",
            {{{"oc_id", "c1"}, {"ouser_id", "5"}, {"ouser_name", "甲"}, {"c_id", "r1"}, {"user_id", "6"},
              {"user_name", "乙"}, {"content", "谢"}}}}}}},
    });
    EXPECT_EQ(post.strId, "77");
    EXPECT_EQ(post.strAvatar, "a/b.jpg");
    EXPECT_EQ(post.strUserId, "9");
    EXPECT_EQ(post.iRole, 1);
    EXPECT_EQ(post.iContentType, 2);
    EXPECT_EQ(post.iType, 4);
    EXPECT_EQ(post.iPraisedNum, 2);
    EXPECT_EQ(post.iCommentNum, 1);
    EXPECT_EQ(post.iIsPraised, -1);
    EXPECT_FALSE(post.isPraised());
    EXPECT_EQ(post.arrImageList, (std::vector<std::string>{"p1_small.jpg", "p2_small.jpg"}))
        << "an entry without i_image is skipped";
    ASSERT_EQ(post.arrPraisedList.size(), 2u);
    EXPECT_EQ(post.arrPraisedList[0].strUserId, "42") << "a numeric user id keeps its decimal text";
    ASSERT_EQ(post.arrCommentList.size(), 1u);
    const auto& comment = post.arrCommentList[0];
    EXPECT_EQ(comment.strCommentId, "c1");
    ASSERT_EQ(comment.arrOCommentList.size(), 1u);
    // A reply carries two identities: the ouser_ and oc_ keys describe the comment being answered,
    // while user_name and c_id describe the reply itself. Mixing them up would swap 甲 and 乙 here.
    const auto& reply = comment.arrOCommentList[0];
    EXPECT_EQ(reply.strOCommentId, "c1");
    EXPECT_EQ(reply.strOUserId, "5");
    EXPECT_EQ(reply.strOUserName, "甲");
    EXPECT_EQ(reply.strReplyId, "r1");
    EXPECT_EQ(reply.strReplyUserName, "乙");
    EXPECT_EQ(reply.strReplyContent, "谢");
    EXPECT_EQ(post.iShowCommentNum, 1);
}

TEST(ClassSpaceRecordsTest, MissingKeysGiveEmptyFieldsAndAPostWithoutPraiseStateReadsPraised) {
    // A null value and a value of the wrong kind count as missing: the number falls back to 0 and
    // the list stays empty. Since -1 is what marks a post as not praised, that fallback of 0 reads
    // as praised.
    const auto post = CSDynamicItem::initWithDic({{"ispriased", nullptr}, {"imagelist", "not a list"}});
    EXPECT_EQ(post.strId, "");
    EXPECT_EQ(post.iIsPraised, 0);
    EXPECT_TRUE(post.isPraised());
    EXPECT_TRUE(post.arrImageList.empty());
    EXPECT_TRUE(post.arrPraisedList.empty());
    EXPECT_TRUE(post.arrCommentList.empty());
    EXPECT_EQ(post.iShowCommentNum, 0);
    EXPECT_EQ(CSDynamicItem::initWithDic({{"ispriased", -1}}).iIsPraised, -1);
}

// One post of a feed page with an absurd number must not end the feed: no 64-bit integer holds it, so the
// field reads as a missing one.
TEST(ClassSpaceRecordsTest, NumbersBeyondSixtyFourBitsReadAsZero) {
    // The last value is 2^63, one more than the largest signed 64-bit integer, so it fits an
    // unsigned JSON number but not the field. The words inf and nan are given as text because JSON
    // has no such numbers.
    const nlohmann::json absurd[] = {1e300, -1e300, "1e300", "inf", "nan", 9223372036854775808ULL};
    for (const auto& value : absurd) {
        const auto post = CSDynamicItem::initWithDic({{"dynamic_id", "77"}, {"role", value},
                                                      {"content_type", value}, {"type", value},
                                                      {"praisednum", value}, {"commentnum", value},
                                                      {"ispriased", value}, {"commentlist", commentsJson(2)}});
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(post.strId, "77");
        EXPECT_EQ(post.iRole, 0);
        EXPECT_EQ(post.iContentType, 0);
        EXPECT_EQ(post.iType, 0);
        EXPECT_EQ(post.iPraisedNum, 0);
        EXPECT_EQ(post.iCommentNum, 0);
        EXPECT_EQ(post.iIsPraised, 0);
        // The reported count fell back to 0, yet the two comments carried still count, so one bad
        // number does not hide them.
        EXPECT_EQ(post.iShowCommentNum, 2);
    }
}

TEST(ClassSpaceRecordsTest, ShownCommentsNeverReachPastTheCommentsCarried) {
    struct Case {
        int reported;
        int carried;
        // The value of iShowCommentNum right after decoding. It may be larger than the number of
        // comments carried, so it is no index bound by itself; shownCommentCount() gives the
        // bounded value.
        std::int64_t showNumber;
        std::size_t shown;
        std::int64_t afterCollapse;
        std::size_t shownAfterCollapse;
    };
    // With 7 reported and 3 carried, the show number is 5 but just 3 comments can be shown. With 3
    // reported and 2 carried, decoding gives 2, and collapsing sets the number to the reported 3
    // while the shown count stays 2. With 12 and 7, both values are 5 before and after.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0}, {3, 2, 2, 2, 3, 2}, {3, 3, 3, 3, 3, 3},
        {12, 7, 5, 5, 5, 5}, {7, 3, 5, 3, 5, 3},  // the server counts more than it sends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reported) + " reported, " + std::to_string(c.carried) + " carried");
        auto post = CSDynamicItem::initWithDic({{"commentnum", c.reported}, {"commentlist", commentsJson(c.carried)}});
        EXPECT_EQ(post.iShowCommentNum, c.showNumber);
        EXPECT_EQ(post.shownCommentCount(), c.shown);
        // Collapsing changes the post in place, so the values from decoding have to be checked
        // before this call.
        post.collapseComments();
        EXPECT_EQ(post.iShowCommentNum, c.afterCollapse);
        EXPECT_EQ(post.shownCommentCount(), c.shownAfterCollapse);
    }
}

class ClassSpaceAddressTest : public ::testing::Test {
  protected:
    // A new fixture object is built for each test, so the settings are in place before the body
    // runs. The gateway entry includes a port and the media entry does not, yet the media
    // addresses expected below carry :8080 too.
    test::ScopedConfig config{{{"servers",
                                {{"terminalGateway", "gw.test:8080"}, {"classSpaceMedia", "media.test"}}}}};
};

TEST_F(ClassSpaceAddressTest, EachUseFollowsTheClassSpaceImageRule) {
    using enum ClassSpaceImageSize;
    struct Case {
        std::string path;
        std::int64_t type;
        ClassSpaceImageSize size;
        std::string url;
    };
    const Case cases[] = {
        {"http://cdn.test/a_small.jpg", 2, Full, "http://cdn.test/a_big.jpg"},
        {"http://cdn.test/a_small.jpg", 2, Thumbnail, "http://cdn.test/a_small.jpg"},
        {"http://cdn.test/a_small.jpg", 4, Thumbnail, "http://cdn.test/a_small.jpg"},
        {"up/a_small.jpg", 4, Thumbnail, "http://media.test:8080/quinta/up/a_small.jpg"},
        {"up/a_small.jpg", 4, Full, "http://media.test:8080/quinta/up/a_big.jpg"},
        {"up/a_small.jpg", 2, Thumbnail, "http://gw.test:8080/Tarnwell_share/up/a_small.jpg"},
        {"up/small/x_small.jpg", 0, Full, "http://gw.test:8080/Tarnwell_share/up/big/x_big.jpg"},
        {"up/http://x.jpg", 2, Thumbnail, "http://gw.test:8080/Tarnwell_share/up/http://x.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveClassSpaceImageURL(c.path, c.type, c.size), c.url) << c.path << " type " << c.type;
    }
    EXPECT_EQ(classSpaceSharedFileURL("http://x/a_small.jpg"), "http://gw.test:8080/Tarnwell_share/http://x/a_small.jpg")
        << "avatars, voices and the header picture are always joined";
}

class ClassSpacePostTimeTest : public test::ManualClockFixture {};

TEST_F(ClassSpacePostTimeTest, TodayYesterdayAndOlderPosts) {
    // Half past midnight separates calendar days from elapsed hours: 23:59 on the 9th is just 31
    // minutes earlier but must already read as yesterday.
    clock().set(*LocalTimeUtil::dateFrom("2026-05-10 00:30:00"));
    EXPECT_EQ(classSpacePostTimeText("2026-05-10 00:05:09"), "今天 00:05");
    EXPECT_EQ(classSpacePostTimeText("2026-05-09 23:59:00"), "昨天 23:59");
    EXPECT_EQ(classSpacePostTimeText("2026-05-08 23:59:00"), "2026-05-08");
    // Text that can't be read as a time comes back unchanged instead of as an empty string.
    EXPECT_EQ(classSpacePostTimeText("not a time"), "not a time");
}

}  // namespace
}  // namespace lumesca
