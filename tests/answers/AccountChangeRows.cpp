/*
 * Supplies three rows for a table of server changes, each joining a command and its success answer
 * to a scene that sends that command from a real page and leaves the page early. A scene logs in,
 * seeds the stored data, drives the page through the stage's driver, and later tells from storage
 * or from freshly opened screens whether the change shows. The scenes work on shared user defaults
 * and a shared account database, so the seeding has to come before the page is used.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "account/ChangePwdViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/SqliteDataManager.h"
#include "frame/MainParentViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "profile/EditDetailViewController.h"
#include "profile/MyViewComtroller.h"
#include "profile/ProfileAvatarChange.h"
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The password scene stores this number as the user name of the saved row and later finds the row
// by it.
constexpr const char* kAccountPhone = "13900000001";

// The teacher changes her password and leaves the page before the answer: the saved-accounts table, which
// the login screen's drop-down fills the password row from, holds the digest the server checks.
class PasswordChangeScene : public ChangeScene {
  public:
    explicit PasswordChangeScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override { changeAndGoBack(); }
    // Compares digests, not plain text. The row starts with the digest of old-secret, so this
    // stays false until the row holds the digest of new-secret.
    bool showsChange() override { return savedPassword() == SkolvaEncrypt::Skolvamd5(kNewPassword); }

  private:
    static constexpr const char* kOldPassword = "old-secret";
    static constexpr const char* kNewPassword = "new-secret";

    void changeAndGoBack() {
        ChangeAnswerFixture::logInAs("1");
        os::UserDefaults::standard()->setObject("account", kAccountPhone);
        // Seeding the old digest gives the check a starting value that differs from the expected
        // one, so an untouched row cannot pass for an updated one.
        ASSERT_TRUE(SqliteDataManager::sharedInstance().insertUserTB_withPassword_withUserId_withUserType(
            kAccountPhone, SkolvaEncrypt::Skolvamd5(kOldPassword), ChangeAnswerFixture::kUserId, "1"));

        const auto page = ui::make<ChangePwdViewController>();
        stage_.push(page);
        // The fields are found by tag, and the confirmation repeats the new password: the three
        // texts are old-secret, new-secret and new-secret.
        for (const auto& [tag, text] :
             {std::pair{ChangePwdViewController::kOldPasswordTag, kOldPassword},
              std::pair{ChangePwdViewController::kNewPasswordTag, kNewPassword},
              std::pair{ChangePwdViewController::kConfirmPasswordTag, kNewPassword}}) {
            ASSERT_TRUE(stage_.driver->type(stage_.driver->findByTag(tag), text));
        }
        ASSERT_TRUE(stage_.driver->tapText("确定"));
        // The request has to be out before the page is left, because the scene is about an answer
        // that comes after its page has gone.
        ASSERT_TRUE(stage_.waitForCalls("updatePassword", 1));
        stage_.goBack();
    }

    // Returns the password column of the first row whose user name is the test account. A null
    // query result or no matching row gives an empty string instead of a test failure.
    static std::string savedPassword() {
        const auto saved = SqliteDataManager::sharedInstance().queryAllUser();
        if (saved) {
            for (const auto& row : *saved) {
                if (stringForKey(row, "userName") == kAccountPhone) {
                    return stringForKey(row, "passWord");
                }
            }
        }
        return {};
    }

    // Held by reference and not owned, so the stage has to outlive the scene.
    ChangeAnswerFixture& stage_;
};

// From a "my" tab opened over what shows the teacher picks a new avatar and leaves before its save is
// answered: the stored link, which the side menu and the tab show the avatar from, is the one the server
// saved, and the "my" tab shows it.
class AvatarChangeScene : public ChangeScene {
  public:
    explicit AvatarChangeScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        // The stored link starts as avatar-old.png, which differs from the link in the row's
        // answer, so the check cannot be met by what was there before the change.
        os::UserDefaults::standard()->setObject(ProfileAvatarChange::kHeadImageUrlKey,
                                                "https://files.test/avatar-old.png");
        // This profile reply carries a name and a sex but no avatar link, so it does not hand the
        // tab the new address.
        stage_.answer("findUserMassge", [](const ServerCall&) {
            return json{{"result", "1"}, {"data", {{"name", "王老师"}, {"sex", "1"}}}};
        });
    }

    void sendAndLeave() override {
        // Taken before the tab is pushed, so that the pop at the end returns to exactly this page.
        const auto top = stage_.navigation->topViewController();
        const auto sender = openTab();
        ASSERT_TRUE(sender);
        ASSERT_TRUE(stage_.driver->tap(sender->iconHead()));
        ASSERT_TRUE(stage_.driver->answerAlert("相册"));
        // Pending work is run first so that the picker is already presented when it is read from
        // the navigation controller.
        stage_.driver->runPending();
        const auto picker = std::dynamic_pointer_cast<sdk::ImagePickerController>(
            stage_.navigation->presentedViewController());
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->pick(ui::Image::withBitmap(std::make_shared<img::Bitmap>(100, 100))));
        stage_.driver->advance(1.0);
        ASSERT_TRUE(stage_.waitForCalls("updateUserInfo", 1));
        // Pops without animation and then runs pending work, so the sending tab is off the stack
        // by the time this method returns.
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        // The opener stores the new tab in tab_, and the check reads it from there, so the opener
        // has to run first.
        return {{"MyTab", [this] { tab_ = openTab(); },
                 [this] {
                     const auto stored =
                         os::UserDefaults::standard()->stringForKey(ProfileAvatarChange::kHeadImageUrlKey);
                     // Both places must hold the new link. A stored avatar-new.png with a tab
                     // still on avatar-old.png gives false, and so does an image view without a
                     // link.
                     const auto& shown = tab_->iconHead()->imageURL();
                     return stored == kNewLink && shown && shown->absoluteString() == kNewLink;
                 }}};
    }

  private:
    // Must stay equal to the data field of the AvatarChange row at the end of the file, where the
    // same link is written out again as the server's answer.
    static constexpr const char* kNewLink = "https://files.test/avatar-new.png";

    // Reports a failed creation with EXPECT and a null return, because ASSERT macros work only in
    // functions that return void. sendAndLeave() then stops on the null.
    std::shared_ptr<MyViewComtroller> openTab() {
        auto opened = std::dynamic_pointer_cast<MyViewComtroller>(
            ui::ClassRegistry::shared().createController("MyViewComtroller"));
        EXPECT_TRUE(opened);
        if (!opened) {
            return nullptr;
        }
        stage_.push(opened);
        // The held request is left out of this wait, since it gets no reply until it is let go.
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<MyViewComtroller> tab_;
};

// A parent renames her child in the personal-detail editor opened over what shows and leaves it before the
// save is answered: the home tab, which names the selected child in its bar, shows the new name once the
// server took it.
class ProfileEditScene : public ChangeScene {
  public:
    explicit ProfileEditScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("3");
        const auto defaults = os::UserDefaults::standard();
        defaults->setObject(KEY_REMOTEID, ChangeAnswerFixture::kUserId);
        defaults->setObject("KEY_LOGIN_ROLE", "3");
        defaults->setObject("account", kAccountPhone);
        // The local database gets the same child as the settings reply below: id 9001, class 101,
        // old name. Neither source supplies the new name before the save.
        LoginUserChildrenInfoDTO child;
        child.childrenId = kChildId;
        child.childrenName = "李小明";
        child.parentId = ChangeAnswerFixture::kUserId;
        child.classId = "101";
        child.className = "一班";
        child.schoolName = "一小";
        ASSERT_TRUE(SqliteDataManager::sharedInstance().saveUserChildrenInfo(child));
        // This reply does not depend on whether the save was taken: it gives the old name each
        // time it is asked for.
        stage_.answer("getUserSetting", [](const ServerCall&) {
            return json{{"result", "1"},
                        {"username", "李家长"},
                        {"tel", kAccountPhone},
                        {"usercall", {{{"callid", "1"}, {"called", "爸爸"}}}},
                        {"classinfo",
                         {{{"school", "一小"},
                           {"classid", "101"},
                           {"classname", "一班"},
                           {"childrenid", kChildId},
                           {"childrenname", "李小明"},
                           {"callname", "1"}}}}};
        });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto editor = ui::make<EditDetailViewController>();
        stage_.push(editor);
        // The row tapped below is in section 1, so more than one entry is awaited; with a single
        // entry the class section would not be there yet.
        ASSERT_TRUE(stage_.waitUntil([&] { return editor->arrData().size() > 1; }));
        ASSERT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        // The child's name is the third row of the first class section.
        ASSERT_TRUE(editor->tableInfo()->tapRow({1, 2}));
        const auto prompt = stage_.driver->find<CommonAlertView>();
        ASSERT_TRUE(prompt && prompt->inputView());
        prompt->inputView()->setText(kNewName);
        // Accepts the name in the prompt only. The save that the wait looks for is sent by the
        // submit tap further down.
        ASSERT_TRUE(stage_.driver->tapText("确定"));
        stage_.driver->advance(1.0);
        ASSERT_TRUE(stage_.driver->tapText("提交"));
        ASSERT_TRUE(stage_.waitForCalls("updateUserSettingNew", 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"ParentHome",
                 [this] {
                     parentHome_ = ui::ClassRegistry::shared().create<MainParentViewController>(
                         "MainParentViewController");
                     // A failed ASSERT leaves only this lambda, not the whole test, which is why
                     // the check below tests parentHome_ for null again.
                     ASSERT_TRUE(parentHome_);
                     stage_.push(parentHome_);
                     EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
                 },
                 [this] {
                     // A substring search lets the label carry other text around the name. The old
                     // name 李小明 does not contain 李明明, so it cannot match by accident.
                     return parentHome_ &&
                            parentHome_->childNameLabel()->text().find(kNewName) != std::string::npos;
                 }}};
    }

  private:
    static constexpr const char* kChildId = "9001";
    static constexpr const char* kNewName = "李明明";

    ChangeAnswerFixture& stage_;
    std::shared_ptr<MainParentViewController> parentHome_;
};

}  // namespace

// A row's command has to be the one its scene waits for, and the screen names at its end match
// those that screens() returns. PasswordChange lists no screens, because its scene answers through
// showsChange() instead.
std::vector<ChangeRow> accountChangeRows() {
    return {
        {"PasswordChange", "updatePassword", {{"result", "1"}}, sceneOf<PasswordChangeScene>()},
        {"AvatarChange",
         "updateUserInfo",
         {{"result", "1"}, {"data", "https://files.test/avatar-new.png"}, {"msg", "保存成功"}},
         sceneOf<AvatarChangeScene>(),
         {"MyTab"}},
        {"ProfileEdit",
         "updateUserSettingNew",
         {{"result", "1"}, {"msg", "保存成功"}},
         sceneOf<ProfileEditScene>(),
         {"ParentHome"}},
    };
}

}  // namespace lumesca::test
