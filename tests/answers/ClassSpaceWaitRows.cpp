// The class space's changes sent behind a waiting view: the discussion composer's picture and voice
// discussion, the feed's photo and voice posts, and the praise of the feed's post page.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "chat/InputAndUploadView.h"
#include "classspace/AddDiscussViewController.h"
#include "classspace/AddPictureTopicViewController.h"
#include "classspace/AddVoiceViewController.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "classspace/ClassSpaceViewController.h"
#include "classspace/DiscussMainView.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "classspace/MainClassSpaceViewController.h"
#include "classspace/TopicDetailViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LocalImageHelper.h"
#include "platform/img/Bitmap.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "widgets/ImageContentView.h"
#include "widgets/RemoteImageViewEx.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

enum class DiscussionUpload { Picture, Voice };
enum class FeedPost { Photo, Voice };

std::shared_ptr<ADTIMGroup> classSpaceWaitClass() {
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strId = "5001";
    group->m_strGroupName = "三年二班";
    return group;
}

// Holds the button down for two seconds of the clock and lets go on it: a recording long enough to send.
void classSpaceWaitHoldToTalk(ChangeAnswerFixture& stage, ui::Button& button) {
    const ui::Point inside{button.bounds().size.width / 2, button.bounds().size.height / 2};
    button.touchDown(inside);
    stage.driver->runPending();
    stage.driver->advance(2.0);
    button.touchUp(inside);
    stage.driver->runPending();
}

// The teacher opens class 5001's discussions, writes a new one with "发表", and attaches a picture from the
// album or holds to talk.
WaitingPage discussionUpload(ChangeAnswerFixture& stage, DiscussionUpload upload) {
    ChangeAnswerFixture::logInAs("1");
    // The composers keep their pictures and recordings in the account's upload folder.
    LocalImageHelper::createUploadFileInDocument();
    stage.answer("getdiscusslist", [](const ServerCall&) {
        return json{{"result", "1"}, {"msglist", json::array()}};
    });
    const auto list = ui::make<ClassSpaceViewController>();
    list->initWithGroup(classSpaceWaitClass());
    stage.push(list);
    EXPECT_TRUE(stage.driver->tap(labelledView(list->view(), "发表")));
    stage.driver->runPending();
    const auto composer =
        std::dynamic_pointer_cast<AddDiscussViewController>(stage.navigation->topViewController());
    if (!composer) {
        ADD_FAILURE() << "no composer opened";
        return {};
    }
    const auto& bar = *composer->m_mainView()->m_input();
    if (upload == DiscussionUpload::Picture) {
        EXPECT_TRUE(stage.driver->tap(labelledView(composer->view(), "更多")));
        EXPECT_TRUE(stage.driver->tap(labelledView(composer->view(), "照片")));
        // The panel reports its button once the button has flashed.
        stage.driver->advance(1.0);
        const auto picker =
            std::dynamic_pointer_cast<sdk::ImagePickerController>(composer->presentedViewController());
        img::Bitmap bitmap(60, 40);
        EXPECT_TRUE(picker && picker->pick(ui::Image::withBitmap(
                                  std::make_shared<const img::Bitmap>(std::move(bitmap)))));
        stage.driver->runPending();
    } else {
        EXPECT_TRUE(stage.driver->tap(bar.m_audio()));
        classSpaceWaitHoldToTalk(stage, *bar.m_speakBtn());
    }
    return {composer, {composer->m_mainView()->backButton()}};
}

// The teacher opens class 5001's feed, chooses the photo or the voice post from its menu, and posts a photo
// from the album or holds to talk.
WaitingPage feedPost(ChangeAnswerFixture& stage, FeedPost post) {
    ChangeAnswerFixture::logInAs("1");
    // The composers keep their pictures and recordings in the account's upload folder.
    LocalImageHelper::createUploadFileInDocument();
    stage.answer("getClassSpaceListnew", [](const ServerCall&) {
        return json{{"ret", "0"}, {"list", json::array()}};
    });
    const auto screen = ui::ClassRegistry::shared().createController("MainClassSpaceViewController");
    std::dynamic_pointer_cast<ClassSpaceScreenEntry>(screen)->initWithGroup_withSelected(
        classSpaceWaitClass(), 0);
    const auto feed = std::dynamic_pointer_cast<MainClassSpaceViewController>(screen);
    stage.push(feed);
    EXPECT_TRUE(stage.driver->tap(feed->menuButton()));
    stage.driver->advance(0.5);
    feed->press_index(post == FeedPost::Photo ? 1 : 2);
    stage.driver->advance(1.0);
    const auto composer =
        std::dynamic_pointer_cast<BaseViewController>(stage.navigation->topViewController());
    if (post == FeedPost::Photo) {
        const auto photos = std::dynamic_pointer_cast<AddPictureTopicViewController>(composer);
        if (!photos) {
            ADD_FAILURE() << "no photo composer opened";
            return {};
        }
        EXPECT_TRUE(stage.driver->tap(photos->imageContView()->slots().front()));
        EXPECT_TRUE(stage.driver->answerAlert("相册"));
        EXPECT_TRUE(pickAlbumPhoto(stage, *photos));
        EXPECT_TRUE(stage.driver->tapText("发送"));
    } else {
        const auto voice = std::dynamic_pointer_cast<AddVoiceViewController>(composer);
        if (!voice) {
            ADD_FAILURE() << "no voice composer opened";
            return {};
        }
        classSpaceWaitHoldToTalk(stage, *voice->btnSpeaker());
    }
    return {composer, {labelledView(composer->view(), "返回")}};
}

// The teacher opens class 5001's feed, which lists one post of another teacher's.
std::shared_ptr<MainClassSpaceViewController> feedOfOnePost(ChangeAnswerFixture& stage) {
    ChangeAnswerFixture::logInAs("1");
    stage.answer("getClassSpaceListnew", [](const ServerCall&) {
        return json{{"ret", "0"},
                    {"list", json::array({{{"dynamic_id", "77"},
                                           {"name", "王老师"},
                                           {"userid", "3003"},
                                           {"time", "2026-05-10 08:00:00"},
                                           {"content", "春游"},
                                           {"content_type", 1},
                                           {"type", 0},
                                           {"ispriased", -1},
                                           {"praisednum", 0},
                                           {"commentnum", 0},
                                           {"commentlist", json::array()}}})}};
    });
    const auto screen = ui::ClassRegistry::shared().createController("MainClassSpaceViewController");
    std::dynamic_pointer_cast<ClassSpaceScreenEntry>(screen)->initWithGroup_withSelected(
        classSpaceWaitClass(), 0);
    const auto feed = std::dynamic_pointer_cast<MainClassSpaceViewController>(screen);
    stage.push(feed);
    EXPECT_TRUE(stage.waitUntil([&] { return feed->posts().size() == 1; }));
    EXPECT_TRUE(stage.waitForEveryReply());
    stage.driver->advance(1.0);
    return feed;
}

// The teacher presses the praise of the feed's post.
WaitingPage feedPraise(ChangeAnswerFixture& stage) {
    const auto feed = feedOfOnePost(stage);
    feed->tableView()->layoutIfNeeded();
    const auto cell =
        std::dynamic_pointer_cast<MainClassSpaceTableViewCell>(feed->tableView()->cellForRow({0, 0}));
    if (!cell) {
        ADD_FAILURE() << "the feed shows no post";
        return {};
    }
    EXPECT_TRUE(stage.driver->tap(cell->loveButton)) << stage.driver->dump();
    return {feed, {labelledView(feed->view(), "返回"), feed->menuButton()}};
}

// The teacher opens the feed's post and presses its praise.
WaitingPage postPagePraise(ChangeAnswerFixture& stage) {
    const auto feed = feedOfOnePost(stage);
    feed->didSelectRow(*feed->tableView(), {0, 0});
    stage.driver->advance(1.0);  // the push's animation
    const auto page =
        std::dynamic_pointer_cast<TopicDetailViewController>(stage.navigation->topViewController());
    if (!page) {
        ADD_FAILURE() << "no post page opened";
        return {};
    }
    EXPECT_TRUE(stage.driver->tap(page->loveButton())) << stage.driver->dump();
    return {page, {labelledView(page->view(), "返回"), page->loveButton()}};
}

}  // namespace

std::vector<WaitRow> classSpaceWaitRows() {
    return {
        {"DiscussionPicture", "discusspic",
         [](ChangeAnswerFixture& stage) { return discussionUpload(stage, DiscussionUpload::Picture); }},
        {"DiscussionVoice", "adddiscussfile",
         [](ChangeAnswerFixture& stage) { return discussionUpload(stage, DiscussionUpload::Voice); }},
        {"FeedPhotoPost", "senddynamicattachment",
         [](ChangeAnswerFixture& stage) { return feedPost(stage, FeedPost::Photo); }},
        {"FeedVoicePost", "senddynamicattachment",
         [](ChangeAnswerFixture& stage) { return feedPost(stage, FeedPost::Voice); }},
        {"FeedPraise", "praisedynamicnew", feedPraise},
        {"PostPagePraise", "praisedynamicnew", postPagePraise},
    };
}

}  // namespace lumesca::test
