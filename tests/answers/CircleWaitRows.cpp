// The circle post composer's photo upload, sent behind a waiting view that covers the composer, navigation
// bar included, from the press of "发表" to the post's reply.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "circles/CircleSecondViewController.h"
#include "circles/PostViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The teacher opens circle 7, presses its publish button, writes a post with a photo from the album and
// presses "发表".
WaitingPage circlePostWithPhoto(ChangeAnswerFixture& stage) {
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
    stage.driver->runPending();
    const auto composer =
        std::dynamic_pointer_cast<PostViewController>(stage.navigation->topViewController());
    if (!composer) {
        ADD_FAILURE() << "no composer opened";
        return {};
    }
    EXPECT_TRUE(stage.driver->type(composer->titleField(), "春游"));
    EXPECT_TRUE(stage.driver->type(composer->descField(), "今天去公园"));
    EXPECT_TRUE(stage.driver->tap(composer->btnPic()));
    EXPECT_TRUE(stage.driver->answerAlert("相册"));
    EXPECT_TRUE(pickAlbumPhoto(stage, *composer));
    const auto post = stage.driver->findByText("发表");
    EXPECT_TRUE(stage.driver->tap(post));
    return {composer, {labelledView(composer->view(), "返回"), post}};
}

}  // namespace

std::vector<WaitRow> circleWaitRows() {
    return {
        {"CirclePostPhoto", "sendcardattachment", circlePostWithPhoto},
    };
}

}  // namespace lumesca::test
