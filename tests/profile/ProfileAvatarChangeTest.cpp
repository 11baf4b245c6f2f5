#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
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
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

class ProfileAvatarChangeTest : public ProfileScreenFixture {
  protected:
    void SetUp() override {
        ProfileScreenFixture::SetUp();
        storeUser("1");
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
        if (!sheet || sheet->title() != "选择更改头像方式" || !driver.answerAlert("相册")) {
            return false;
        }
        runPending();
        const auto picker = std::dynamic_pointer_cast<sdk::ImagePickerController>(navigation->presentedViewController());
        if (!picker || !picker->pick(ui::Image::withBitmap(std::make_shared<img::Bitmap>(width, height)))) {
            return false;
        }
        advance(1.0);
        return !navigation->presentedViewController();
    }

    std::shared_ptr<MyViewComtroller> tab;
};

TEST_F(ProfileAvatarChangeTest, ANewAvatarIsSentWithTheUsersOwnDetailsScaledDown) {
    answerDetails({{"name", "王老师"}, {"sex", "1"}, {"brith", "1990-01-02"}, {"email", "wang@school.test"}});
    int imageUpdates = 0;
    auto token = os::NotificationCenter::defaultCenter().observe("UpdateUseImage",
                                                                 [&](const os::Notification&) { ++imageUpdates; });
    ASSERT_TRUE(pickPhoto(640, 640));
    ASSERT_TRUE(waitForGatewayCalls("updateUserInfo", 1));
    EXPECT_EQ(servers.gateway.lastCall("findUserMassge")->field("userId"), "5001");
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
    EXPECT_EQ(picture->width(), 120);
    EXPECT_EQ(picture->height(), 120);

    ASSERT_TRUE(waitUntil([&] { return imageUpdates == 1; }));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(ProfileAvatarChange::kHeadImageUrlKey),
              "https://files.test/avatar-new.png");
    const auto& loading = tab->iconHead()->imageURL();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->absoluteString(), "https://files.test/avatar-new.png");
    EXPECT_TRUE(driver.findByText("保存成功"));
}

// A record without a sex used to go back as "2", so a new avatar made the user female.
TEST_F(ProfileAvatarChangeTest, ARecordWithoutASexSendsTheSexEmpty) {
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
    EXPECT_EQ(ProfileAvatarChange::sexCodeOf("男"), "1");
    EXPECT_EQ(ProfileAvatarChange::sexCodeOf("女"), "2");
    EXPECT_EQ(ProfileAvatarChange::sexCodeOf(""), "");
}

TEST_F(ProfileAvatarChangeTest, AVisitorIsRefusedWithoutASheet) {
    LoginUserUtil::setIsVisitor(true);
    ASSERT_TRUE(driver.tap(tab->iconHead()));
    EXPECT_FALSE(driver.visibleAlert());
    EXPECT_TRUE(driver.findByText(ProfileAvatarChange::kNotForVisitorsText));
}

}  // namespace
}  // namespace lumesca::test
