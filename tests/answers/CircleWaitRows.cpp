// The circle post composer's photo upload, sent behind a waiting view that covers the composer, navigation
// bar included, from the press of "发表" to the post's reply; and a post page's comment, behind the page's
// waiting view until its answer.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "circles/CircleSecondViewController.h"
#include "circles/PostDetailViewController.h"
#include "circles/PostViewController.h"
#include "circles/TopicCommentView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The teacher opens circle 7, presses its publish button, writes a post (with a photo from the album where
// asked) and presses "发表".
WaitingPage circlePost(ChangeAnswerFixture& stage, bool withPhoto) {
    ChangeAnswerFixture::logInAs("1");
    const auto none = [](const ServerCall&) { return json{{"result", "1"}, {"data", json::array()}}; };
    stage.answer("getCards", none);
    stage.answer("getLabels", none);
    const auto circle = ui::make<CircleSecondViewController>();
    circle->topicID = "7";
    circle->topicTitle = "亲子阅读";
    stage.push(circle);
    // The list's own waiting view covers the publish bar until the posts came.
    EXPECT_TRUE(stage.waitForEveryReply());
    stage.driver->advance(1.0);
    EXPECT_TRUE(stage.driver->tap(circle->publicButton()));
    stage.driver->advance(1.0);  // the push's animation
    const auto composer =
        std::dynamic_pointer_cast<PostViewController>(stage.navigation->topViewController());
    if (!composer) {
        ADD_FAILURE() << "no composer opened";
        return {};
    }
    EXPECT_TRUE(stage.driver->type(composer->titleField(), "春游"));
    EXPECT_TRUE(stage.driver->type(composer->descField(), "今天去公园"));
    if (withPhoto) {
        EXPECT_TRUE(stage.driver->tap(composer->btnPic()));
        EXPECT_TRUE(stage.driver->answerAlert("相册"));
        EXPECT_TRUE(pickAlbumPhoto(stage, *composer));
    }
    const auto post = stage.driver->findByText("发表");
    EXPECT_TRUE(stage.driver->tap(post));
    return {composer, {labelledView(composer->view(), "返回"), post}};
}

// The teacher opens circle 7, opens its one post and sends a comment from the post page's bar.
WaitingPage circlePostComment(ChangeAnswerFixture& stage) {
    ChangeAnswerFixture::logInAs("1");
    const auto posts = [](const ServerCall&) {
        return json{{"result", "1"},
                    {"data", json::array({{{"id", 900},
                                           {"name", "帖"},
                                           {"nick", "王老师"},
                                           {"publish_time", "2026-05-10 08:00"},
                                           {"content", "春游"},
                                           {"comment_num", 2},
                                           {"zan_num", 4}}})}};
    };
    const auto none = [](const ServerCall&) { return json{{"result", "1"}, {"data", json::array()}}; };
    stage.answer("getCards", posts);
    stage.answer("getLabels", none);
    stage.answer("getComments", none);
    stage.answer("getCardDetail", [](const ServerCall&) {
        return json{{"result", "1"},     {"id", 900},        {"name", "帖"}, {"nick", "王老师"},
                    {"content", "春游"}, {"comment_num", 2}, {"zan_num", 4}, {"is_zan", 0}};
    });
    const auto circle = ui::make<CircleSecondViewController>();
    circle->topicID = "7";
    circle->topicTitle = "亲子阅读";
    stage.push(circle);
    EXPECT_TRUE(stage.waitUntil([&] { return circle->posts().size() == 1; }));
    circle->didSelectRow(*circle->tableView(), {0, 0});
    stage.driver->advance(1.0);  // the push's animation
    const auto page =
        std::dynamic_pointer_cast<PostDetailViewController>(stage.navigation->topViewController());
    if (!page) {
        ADD_FAILURE() << "no post page opened";
        return {};
    }
    EXPECT_TRUE(stage.waitUntil([&] { return page->detailDict().has_value(); }));
    EXPECT_TRUE(stage.waitForEveryReply());
    stage.driver->advance(1.0);
    page->topicCommentViewCommit("新评论");
    return {page, {labelledView(page->view(), "返回"), page->commentView()->commitButton()}};
}

}  // namespace

std::vector<WaitRow> circleWaitRows() {
    return {
        {"CirclePost", "pushCard", [](ChangeAnswerFixture& stage) { return circlePost(stage, false); }},
        {"CirclePostPhoto", "sendcardattachment",
         [](ChangeAnswerFixture& stage) { return circlePost(stage, true); }},
        {"CirclePostComment", "pushComment", circlePostComment},
    };
}

}  // namespace lumesca::test
