/*
 * Checks the change of the profile picture from the tap on the avatar to the saved link. The app
 * first fetches the user's details, then sends them back with the scaled photo in one save, and on
 * success stores the new address, posts "UpdateUseImage" and loads the picture. SetUp makes the
 * save succeed, so a test adds the details before it picks a photo. The last test changes accounts
 * at three points of this chain and expects no trace of the old user's picture.
 */
#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "profile/MyViewComtroller.h"
#include "profile/ProfileAvatarChange.h"
#include "support/ReplyFence.h"
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

class ProfileAvatarChangeTest : public ProfileScreenFixture {
  protected:
    void SetUp() override {
        ProfileScreenFixture::SetUp();
        storeUser("1");
        // This answer stands until a test sets another for the same command.
        answerOnGateway("updateUserInfo",
                        {{"result", "1"}, {"data", "https://files.test/avatar-new.png"}, {"msg", "保存成功"}});
        tab = std::dynamic_pointer_cast<MyViewComtroller>(
            ui::ClassRegistry::shared().createController("MyViewComtroller"));
        ASSERT_TRUE(tab);
        show(tab);
    }

    void answerDetails(const nlohmann::json& data) {
        answerOnGateway("findUserMassge", {{"result", "1"}, {"data", data}});
    }

    // Taps the avatar, chooses the album and picks a photo of that size; the picker's dismissal finishes, so
    // that the tab is on screen again when the server answers.
    bool pickPhoto(int width, int height) {
        if (!driver.tap(tab->iconHead())) {
            return false;
        }
        const auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(driver.visibleAlert());
        // A missing sheet or button returns false at once, so the caller's ASSERT stops the test
        // before it waits for a request that was not sent.
        if (!sheet || sheet->title() != "选择更改头像方式" || !driver.answerAlert("相册")) {
            return false;
        }
        // The picker is looked for only after pending work has run, as the answer to the sheet
        // does not put it up at once.
        runPending();
        const auto picker = std::dynamic_pointer_cast<sdk::ImagePickerController>(navigation->presentedViewController());
        if (!picker || !picker->pick(ui::Image::withBitmap(std::make_shared<img::Bitmap>(width, height)))) {
            return false;
        }
        advance(1.0);
        return !navigation->presentedViewController();
    }

    // The user who changed the avatar has left and the next person has logged in.
    static void nextPersonLogsIn() {
        // The old account ends before the new user is stored, so a late reply finds its own
        // account no longer current.
        AccountScope::end();
        storeUser("3", {{"userId", "6001"}, {"token", "token-6001"}, {"userName", "李家长"}});
    }

    std::shared_ptr<MyViewComtroller> tab;
};

TEST_F(ProfileAvatarChangeTest, ANewAvatarIsSentWithTheUsersOwnDetailsScaledDown) {
    answerDetails({{"name", "王老师"}, {"sex", "1"}, {"brith", "1990-01-02"}, {"email", "wang@school.test"}});
    int imageUpdates = 0;
    auto token = os::NotificationCenter::defaultCenter().observe("UpdateUseImage",
                                                                 [&](const os::Notification&) { ++imageUpdates; });
    ASSERT_TRUE(pickPhoto(640, 640));
    // The save is sent only after the details have come back, so this wait covers both requests.
    ASSERT_TRUE(waitForGatewayCalls("updateUserInfo", 1));
    EXPECT_EQ(servers.gateway.lastCall("findUserMassge")->field("userId"), "5001");
    // The details go back under other names: "name" as nickName, "brith" as birthday and "email"
    // as mail. They must come through unchanged, because the save carries them along with the
    // picture.
    const auto upload = *servers.gateway.lastCall("updateUserInfo");
    EXPECT_EQ(upload.field("nickName"), "王老师");
    EXPECT_EQ(upload.field("sex"), "1");
    EXPECT_EQ(upload.field("birthday"), "1990-01-02");
    EXPECT_EQ(upload.field("mail"), "wang@school.test");
    const auto* part = upload.request.part("fileupload");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->fileName, "pic.jpg");
    EXPECT_EQ(part->contentType, "image/jpg");
    const std::vector<std::uint8_t> bytes(part->content.begin(), part->content.end());
    const auto picture = img::decodeJpeg(bytes);
    ASSERT_TRUE(picture);
    // The photo of 640 by 640 is sent as 120 by 120; the size is read from the uploaded JPEG
    // itself.
    EXPECT_EQ(picture->width(), 120);
    EXPECT_EQ(picture->height(), 120);

    // A request counted at the server says nothing about its reply, so the stored link is checked
    // only after the notification has come.
    ASSERT_TRUE(waitUntil([&] { return imageUpdates == 1; }));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(ProfileAvatarChange::kHeadImageUrlKey),
              "https://files.test/avatar-new.png");
    const auto& loading = tab->iconHead()->imageURL();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->absoluteString(), "https://files.test/avatar-new.png");
    EXPECT_TRUE(driver.findByText("保存成功"));
}

// A save answered as done whose reply names no place for the picture has put it nowhere: it is told as failed,
// and the avatar and its stored link stay as they were.
TEST_F(ProfileAvatarChangeTest, ASaveWhoseReplyNamesNoPlaceForThePictureIsToldAsFailed) {
    const struct {
        const char* name;
        nlohmann::json reply;
    } cases[] = {
        {"no place", {{"result", "1"}, {"msg", "保存成功"}}},
        {"an empty place", {{"result", "1"}, {"data", ""}, {"msg", "保存成功"}}},
        {"a null place", {{"result", "1"}, {"data", nullptr}, {"msg", "保存成功"}}},
    };
    answerDetails({{"name", "王老师"}});
    // The link is remembered as it was, set or not, and each round compares with it.
    const auto linkBefore = os::UserDefaults::standard()->stringForKey(ProfileAvatarChange::kHeadImageUrlKey);
    int imageUpdates = 0;
    auto token = os::NotificationCenter::defaultCenter().observe("UpdateUseImage",
                                                                 [&](const os::Notification&) { ++imageUpdates; });
    for (const auto& save : cases) {
        SCOPED_TRACE(save.name);
        // Replaces the successful answer from SetUp. All three replies have result "1" and a
        // success message, so only the missing address can make the save fail.
        answerOnGateway("updateUserInfo", save.reply);
        // The count runs on through the rounds, so each one waits for one call more than it
        // started with.
        const std::size_t before = gatewayCalls("updateUserInfo");
        ASSERT_TRUE(pickPhoto(100, 100));
        ASSERT_TRUE(waitForGatewayCalls("updateUserInfo", before + 1));
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(ProfileAvatarChange::kSaveFailedTip) != nullptr; }));
        EXPECT_FALSE(driver.findByText("保存成功"));
        EXPECT_EQ(imageUpdates, 0);
        EXPECT_EQ(os::UserDefaults::standard()->stringForKey(ProfileAvatarChange::kHeadImageUrlKey), linkBefore);
        // Time passes before the next round, since a failure tip still on screen would satisfy
        // that round's wait before its own save was answered.
        advance(2.0);
    }
}

// A record without a sex used to go back as "2", so a new avatar made the user female.
TEST_F(ProfileAvatarChangeTest, ARecordWithoutASexSendsTheSexEmpty) {
    // The details leave out the sex, and the rest of the record must still be sent with the photo.
    answerDetails({{"name", "王老师"}, {"brith", "1990-01-02"}});
    ASSERT_TRUE(pickPhoto(100, 100));
    ASSERT_TRUE(waitForGatewayCalls("updateUserInfo", 1));
    const auto upload = *servers.gateway.lastCall("updateUserInfo");
    EXPECT_EQ(upload.field("sex"), "");
    EXPECT_EQ(upload.field("nickName"), "王老师");
    EXPECT_EQ(upload.field("birthday"), "1990-01-02");
    ASSERT_TRUE(upload.request.part("fileupload"));
}

TEST_F(ProfileAvatarChangeTest, SexWordsBecomeTheirCodes) {
    // These codes fit the words that PersonalDetailModel gives: "1" is read as 男 and goes back as
    // "1". An empty word stays empty and does not become a code.
    EXPECT_EQ(ProfileAvatarChange::sexCodeOf("男"), "1");
    EXPECT_EQ(ProfileAvatarChange::sexCodeOf("女"), "2");
    EXPECT_EQ(ProfileAvatarChange::sexCodeOf(""), "");
}

TEST_F(ProfileAvatarChangeTest, AVisitorIsRefusedWithoutASheet) {
    // The flag is set after the tab is already on screen, so the refusal must be decided at the
    // tap.
    LoginUserUtil::setIsVisitor(true);
    ASSERT_TRUE(driver.tap(tab->iconHead()));
    EXPECT_FALSE(driver.visibleAlert());
    EXPECT_TRUE(driver.findByText(ProfileAvatarChange::kNotForVisitorsText));
}

TEST_F(ProfileAvatarChangeTest, AnAvatarChangeOfTheUserWhoLeftChangesNothingForTheNextPerson) {
    struct Case {
        const char* name;
        const char* heldCommand;  // null: every answer comes in time
        // How many saves may reach the server in the round. It is 0 when the details are held
        // back, because the save needs them first; in the other cases the save has gone out before
        // the switch.
        std::size_t savesSent;
    };
    const Case cases[] = {
        {"the details come after the switch", "findUserMassge", 0},
        {"the save's answer comes after the switch", "updateUserInfo", 1},
        {"the save's answer came, the cache lets go after the switch", nullptr, 1},
    };
    const nlohmann::json details{{"name", "王老师"}, {"brith", "1990-01-02"}, {"email", "wang@school.test"}};
    const nlohmann::json saved{
        {"result", "1"}, {"data", "https://files.test/avatar-new.png"}, {"msg", "保存成功"}};
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        // The round before ended with the next person logged in, so the first user is stored
        // again.
        storeUser("1");
        ReplyFence fence;
        answerDetails(details);
        answerOnGateway("updateUserInfo", saved);
        const auto gate = std::make_shared<ReplyGate>();
        if (change.heldCommand) {
            const nlohmann::json body = std::string(change.heldCommand) == "findUserMassge"
                                            ? nlohmann::json{{"result", "1"}, {"data", details}}
                                            : saved;
            // Replaces the plain answer for the held command only. The gate and the body are
            // captured by value because the handler stays with the server and may run after this
            // block has ended.
            servers.gateway.onCommand(change.heldCommand, [gate, body](const ServerCall&) {
                auto reply = ServerReply::encrypted(body);
                reply.gate = gate;
                return reply;
            });
        }
        int imageUpdates = 0;
        auto token = os::NotificationCenter::defaultCenter().observe(
            "UpdateUseImage", [&](const os::Notification&) { ++imageUpdates; });
        // Both counts are taken before the photo is picked, because calls from earlier rounds are
        // still included.
        const std::size_t savesBefore = gatewayCalls("updateUserInfo");
        const std::size_t heldBefore = change.heldCommand ? gatewayCalls(change.heldCommand) : 0;

        ASSERT_TRUE(pickPhoto(640, 640));
        if (change.heldCommand) {
            // The server has the request but its reply waits at the gate, so the switch below
            // surely falls between the two.
            ASSERT_TRUE(waitForGatewayCalls(change.heldCommand, heldBefore + 1));
        } else {
            // Nothing is held here: the success tip shows that the save's answer has been handled,
            // and the switch follows straight after.
            ASSERT_TRUE(waitUntil([&] { return driver.findByText("保存成功") != nullptr; }));
        }
        nextPersonLogsIn();
        // Opened only after the switch, so a held reply reaches an app that already belongs to the
        // next person. In the third case no reply waits on it.
        gate->open();
        // The checks below are about things that must not happen. Made before all replies were in,
        // they could pass just because nothing had arrived yet.
        ASSERT_TRUE(fence.waitForEveryReply());

        EXPECT_EQ(gatewayCalls("updateUserInfo"), savesBefore + change.savesSent)
            << "nothing is saved under the next person's session";
        EXPECT_FALSE(os::UserDefaults::standard()->object(ProfileAvatarChange::kHeadImageUrlKey))
            << "the earlier user's picture is not the next person's";
        EXPECT_EQ(imageUpdates, 0);
    }
}

}  // namespace
}  // namespace lumesca::test
