/*
 * Takes the side menu's avatar change from the tap to the stored result. The delegate call opens
 * an action sheet, the chosen source opens a picker, and a picked photo leads to a findUserMassge
 * request whose reply fills the other fields of the updateUserInfo upload. SetUp scripts a
 * successful reply for both commands, so a test replaces only the one it is about. openPicker
 * brings a test as far as the picker, and uploadedPicture decodes the JPEG the gateway received.
 * Outcomes are read from the recorded calls, the standard user defaults and the texts on screen.
 */
#include <gtest/gtest.h>

#include "MainTabBarFixture.h"
#include "foundation/LoginUserUtil.h"
#include "frame/SideslipView.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

class SideslipViewControllerAvatarTest : public MainTabBarFixture {
  protected:
    void SetUp() override {
        MainTabBarFixture::SetUp();
        // The login and both replies are in place before the container is shown, so a request it
        // makes while loading already finds them.
        storeLogin("1");
        // The reply and the upload name the same details differently: name goes out as nickName,
        // brith as birthday and email as mail. The spelling brith is the key the app reads.
        answerOnGateway(
            "findUserMassge",
            {{"result", "1"},
             {"data",
              {{"name", "王老师"}, {"sex", "1"}, {"brith", "1990-01-02"}, {"email", "wang@school.test"}}}});
        // On success data is the new avatar's address, which ends up in the user defaults, and msg
        // is the tip shown to the user.
        answerOnGateway(
            "updateUserInfo",
            {{"result", "1"}, {"data", "https://files.test/avatar-new.png"}, {"msg", "保存成功"}});
        auto shown = showSideslipContainer();
        root = std::move(shown.root);
        container = std::move(shown.container);
    }

    // The bitmap is never drawn on: the tests look at sizes, not at what the picture shows.
    static ui::ImagePtr photo(int width, int height) {
        return ui::Image::withBitmap(std::make_shared<img::Bitmap>(width, height));
    }

    // The picker the avatar button leads to, after choosing `source` on the sheet.
    std::shared_ptr<sdk::ImagePickerController> openPicker(const char* source) {
        // The button exists only for the length of this helper, so the container cannot rely on it
        // once the picker is up.
        ui::Button avatarButton;
        container->changeImageBtnActionSideslipViewDelegate(avatarButton);
        const auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(driver.visibleAlert());
        EXPECT_TRUE(sheet);
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns
        // one; the expectation records the failure and the null stops the caller at its own
        // ASSERT.
        if (!sheet) {
            return nullptr;
        }
        EXPECT_EQ(sheet->title(), "选择更改头像方式");
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"拍照", "相册", "取消"}));
        EXPECT_TRUE(driver.answerAlert(source));
        // The picker is presented by work the answer leaves pending. If nothing, or something
        // other than a picker, is presented, the cast gives null.
        runPending();
        return std::dynamic_pointer_cast<sdk::ImagePickerController>(root->presentedViewController());
    }

    static std::optional<img::Bitmap> uploadedPicture(const ServerCall& call) {
        const auto* part = call.request.part("fileupload");
        // A request without the file part gives nullopt, which the caller asserts on before it
        // reads the width.
        if (!part) {
            return std::nullopt;
        }
        const std::vector<std::uint8_t> bytes(part->content.begin(), part->content.end());
        return img::decodeJpeg(bytes);
    }

    std::shared_ptr<XTNavigationController> root;
    std::shared_ptr<SideslipViewController> container;
};

TEST_F(SideslipViewControllerAvatarTest, AVisitorIsToldTheFeatureIsForPlanUsers) {
    // The flag is set after the container is up, so the refusal has to come from a check made at
    // the moment the avatar is tapped.
    LoginUserUtil::setIsVisitor(true);
    ui::Button avatarButton;
    container->changeImageBtnActionSideslipViewDelegate(avatarButton);
    EXPECT_FALSE(driver.visibleAlert());
    ASSERT_TRUE(driver.find<CommonAlertView>());
    EXPECT_TRUE(driver.findByText(SideslipView::kNotForVisitorsText));
    ASSERT_TRUE(driver.tapText("确认"));
    EXPECT_FALSE(driver.find<CommonAlertView>());
}

// One picked photo and the width expected of the uploaded picture; the uploaded height is not
// compared.
struct AvatarPickCase {
    const char* name;
    int width;
    int height;
    int uploadedSide;
};

TEST_F(SideslipViewControllerAvatarTest, APickedPhotoIsUploadedWithTheUsersDetailsAndBecomesTheAvatar) {
    // The limit is 120: a width of 640 comes down to 120, 100 stays 100, and 121, one pixel over,
    // becomes 120.
    const AvatarPickCase cases[] = {{"large photo scaled", 640, 480, 120},
                                    {"small photo as it is", 100, 100, 100},
                                    {"just above the limit", 121, 120, 120}};
    for (const auto& pick : cases) {
        SCOPED_TRACE(pick.name);
        // The counters start from zero for each photo, so exactly one of each notification is
        // expected per upload.
        int imageUpdates = 0;
        int contactRefreshes = 0;
        auto& center = os::NotificationCenter::defaultCenter();
        auto imageToken = center.observe("UpdateUseImage", [&](const os::Notification&) { ++imageUpdates; });
        auto contactsToken =
            center.observe("KEY_REFRESH_CONTACTS", [&](const os::Notification&) { ++contactRefreshes; });
        // The address stored for the previous photo would satisfy the wait further down at once,
        // before this upload has been answered.
        os::UserDefaults::standard()->removeObjectForKey(SideslipViewController::kHeadImageUrlKey);
        // The gateway's count runs on across the cases, so each one waits for one call more than
        // it found.
        const auto uploads = gatewayCalls("updateUserInfo");

        const auto picker = openPicker("相册");
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->sourceType(), sdk::ImagePickerSourceType::PhotoLibrary);
        EXPECT_TRUE(picker->allowsEditing());
        EXPECT_EQ(picker->modalTransitionStyle(), sdk::ModalTransitionStyle::FlipHorizontal);
        ASSERT_TRUE(picker->pick(photo(pick.width, pick.height)));
        advance(1.0);
        EXPECT_FALSE(root->presentedViewController());

        ASSERT_TRUE(waitForGatewayCalls("updateUserInfo", uploads + 1));
        EXPECT_EQ(servers.gateway.lastCall("findUserMassge")->field("userId"), "5001");
        const auto upload = *servers.gateway.lastCall("updateUserInfo");
        EXPECT_TRUE(upload.signatureValid);
        EXPECT_EQ(upload.field("nickName"), "王老师");
        EXPECT_EQ(upload.field("sex"), "1");
        EXPECT_EQ(upload.field("birthday"), "1990-01-02");
        EXPECT_EQ(upload.field("mail"), "wang@school.test");
        const auto picture = uploadedPicture(upload);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), pick.uploadedSide);

        // The gateway having seen the upload does not mean the app has handled the reply, so the
        // stored address is waited for as well.
        ASSERT_TRUE(waitUntil([] {
            return os::UserDefaults::standard()
                ->stringForKey(SideslipViewController::kHeadImageUrlKey)
                .has_value();
        }));
        EXPECT_EQ(os::UserDefaults::standard()->stringForKey(SideslipViewController::kHeadImageUrlKey),
                  "https://files.test/avatar-new.png");
        EXPECT_EQ(imageUpdates, 1);
        EXPECT_EQ(contactRefreshes, 1);
        EXPECT_TRUE(driver.findByText("保存成功"));
        // This checks the address given to the menu's avatar view, not that a picture was fetched
        // from it.
        const auto& loading = container->leftView()->avatarImageView()->classIconView()->imageURL();
        ASSERT_TRUE(loading);
        EXPECT_EQ(loading->absoluteString(), "https://files.test/avatar-new.png");
        // The next case looks for the same tip text, so time moves on before it starts.
        advance(5.0);
    }
}

TEST_F(SideslipViewControllerAvatarTest, AFemaleUserIsSentWithTheOtherSexCode) {
    // This reply takes the place of the one from SetUp and has neither brith nor email. The code 2
    // must reach the upload unchanged.
    answerOnGateway("findUserMassge", {{"result", "1"}, {"data", {{"name", "李老师"}, {"sex", "2"}}}});
    const auto picker = openPicker("拍照");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), sdk::ImagePickerSourceType::Camera);
    ASSERT_TRUE(picker->pick(photo(50, 50)));
    ASSERT_TRUE(waitForGatewayCalls("updateUserInfo", 1));
    EXPECT_EQ(servers.gateway.lastCall("updateUserInfo")->field("sex"), "2");
    EXPECT_EQ(servers.gateway.lastCall("updateUserInfo")->field("nickName"), "李老师");
}

// The side menu shares the tab's upload: a record without a sex goes back without one.
TEST_F(SideslipViewControllerAvatarTest, ARecordWithoutASexSendsTheSexEmpty) {
    // Only the sex is checked as empty; the mail and the file part must still go out, so one
    // absent detail does not stop the upload.
    answerOnGateway("findUserMassge", {{"result", "1"}, {"data", {{"name", "李老师"}, {"email", "li@school.test"}}}});
    const auto picker = openPicker("相册");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->pick(photo(50, 50)));
    ASSERT_TRUE(waitForGatewayCalls("updateUserInfo", 1));
    const auto upload = *servers.gateway.lastCall("updateUserInfo");
    EXPECT_EQ(upload.field("sex"), "");
    EXPECT_EQ(upload.field("mail"), "li@school.test");
    EXPECT_TRUE(upload.request.part("fileupload"));
}

// detailsReply answers findUserMassge and saveReply answers updateUserInfo; tip is the text the
// user must then see.
struct AvatarFailureCase {
    const char* name;
    ServerReply detailsReply;
    ServerReply saveReply;
    const char* tip;
};

TEST_F(SideslipViewControllerAvatarTest, FailuresAreToldAndLeaveTheAvatarAlone) {
    // Where the details fail, the save would succeed, so an upload sent regardless would store an
    // address and be noticed. Refused details show a fixed text instead of the server's "x", while
    // a refused save shows the server's own message.
    const AvatarFailureCase cases[] = {
        {"details refused", ServerReply::encrypted({{"result", "0"}, {"msg", "x"}}),
         ServerReply::encrypted({{"result", "1"}, {"data", "https://a.test/1.png"}}), "更新失败"},
        {"details unreachable", ServerReply::httpError(502),
         ServerReply::encrypted({{"result", "1"}, {"data", "https://a.test/1.png"}}), "请求失败"},
        {"save refused", ServerReply::encrypted({{"result", "1"}, {"data", {{"name", "王老师"}}}}),
         ServerReply::encrypted({{"result", "0"}, {"msg", "头像太大"}}), "头像太大"},
        {"save unreachable", ServerReply::encrypted({{"result", "1"}, {"data", {{"name", "王老师"}}}}),
         ServerReply::httpError(502), "保存失败"},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        // The handlers capture a reference to an element of cases, not to a copy that ends with
        // the round, so it holds while the loop runs.
        servers.gateway.onCommand("findUserMassge",
                                  [&failure](const ServerCall&) { return failure.detailsReply; });
        servers.gateway.onCommand("updateUserInfo",
                                  [&failure](const ServerCall&) { return failure.saveReply; });
        const auto picker = openPicker("相册");
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->pick(photo(200, 200)));
        // The picker goes away first; the tip shows on the container beneath it.
        advance(ui::ViewController::kTransitionDuration);
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(failure.tip) != nullptr; }));
        // The key is not cleared between the cases, so an address stored by one of them would fail
        // the later ones too.
        EXPECT_FALSE(os::UserDefaults::standard()->stringForKey(SideslipViewController::kHeadImageUrlKey));
        advance(5.0);
    }
}

TEST_F(SideslipViewControllerAvatarTest, APhoneWithoutACameraOpensNoPickerAndCancelLeavesNothingBehind) {
    // Availability belongs to the class and not to one picker, so it is reset below. openPicker
    // only uses expectations, so the reset is reached even when one of them fails.
    sdk::ImagePickerController::setSourceTypeAvailable(sdk::ImagePickerSourceType::Camera, false);
    EXPECT_FALSE(openPicker("拍照"));
    sdk::ImagePickerController::resetAvailability();

    const auto picker = openPicker("相册");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->cancel());
    advance(1.0);
    EXPECT_FALSE(root->presentedViewController());
    // The count covers both halves: neither the absent camera nor the cancelled picker gets as far
    // as asking for the user's details.
    EXPECT_EQ(gatewayCalls("findUserMassge"), 0u);
}

}  // namespace
}  // namespace lumesca::test
