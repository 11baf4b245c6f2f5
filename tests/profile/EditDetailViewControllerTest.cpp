/*
 * Drives the profile editor against a stubbed gateway: getUserSetting fills its rows, edits change
 * them, and updateUserSettingNew carries them back. Rows are addressed as section and row, in
 * arrData as in the table: section 0 holds the user's name and phone, and each class has a section
 * after it. A stub has to be registered before the editor is shown or submitted. What the save
 * leads to, such as tips and notifications, follows the server's answer and is waited for
 * separately.
 */
#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "profile/EditDetailViewController.h"
#include "profile/EditdetailCell.h"
#include "profile/ProfileAvatarChange.h"
#include "support/RequestFaults.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

// Ids come both as numbers and as strings, as in subjectid 3 against a class's subject "3", or
// role 1 against "0", so the editor has to match them across types. In classinfo, gradename holds
// a grade's id, not its name.
const nlohmann::json kTeacherSettings{
    {"result", "1"},
    {"username", "王老师"},
    {"tel", "13800000000"},
    {"gradelist", {{{"gradeid", "1"}, {"gradename", "一年级"}}, {{"gradeid", "2"}, {"gradename", "二年级"}}}},
    {"subjects", {{{"subjectid", 3}, {"subject", "语文"}}, {{"subjectid", 5}, {"subject", "数学"}}}},
    {"classinfo",
     {{{"school", "一小"}, {"gradename", "1"}, {"classid", "101"}, {"classname", "一班"}, {"role", 1}, {"subject", "3"}},
      {{"school", "一小"}, {"gradename", "2"}, {"classid", "202"}, {"classname", "二班"}, {"role", "0"}, {"subject", "3"}}}}};

// The callname of a class is a callid from usercall: "1" stands for "爸爸". No phone is given here,
// so tests that mean to submit fill one in first.
const nlohmann::json kParentSettings{
    {"result", "1"},
    {"username", "李家长"},
    {"tel", ""},
    {"usercall", {{{"callid", "1"}, {"called", "爸爸"}}, {{"callid", "2"}, {"called", "妈妈"}}}},
    {"classinfo",
     {{{"school", "一小"}, {"classid", "101"}, {"classname", "一班"}, {"childrenid", "9001"},
       {"childrenname", "李小明"}, {"callname", "1"}}}}};

class EditDetailViewControllerTest : public ProfileScreenFixture {
  protected:
    void SetUp() override {
        ProfileScreenFixture::SetUp();
        // The usual answer to a save, which a test may replace by registering its own. It names no
        // place for a picture, and the test with a picture depends on that.
        answerOnGateway("updateUserSettingNew", {{"result", "1"}, {"msg", "保存成功"}});
    }

    // The user and the settings must be stored before the editor is shown, because it loads on
    // being shown. It is returned with its rows loaded and the reminder out of the way, ready for
    // taps.
    std::shared_ptr<EditDetailViewController> openEditor(const std::string& userType, const nlohmann::json& settings) {
        storeUser(userType);
        answerOnGateway("getUserSetting", settings);
        auto editor = ui::make<EditDetailViewController>();
        show(editor);
        EXPECT_TRUE(waitUntil([&] { return !editor->arrData().empty(); }));
        closeReminder();
        return editor;
    }

    // Does nothing when no reminder is up. After the tap a second goes by so that the reminder is
    // gone before the test looks for other texts.
    void closeReminder() {
        if (driver.findByText("我知道了")) {
            driver.tapText("我知道了");
            advance(1.0);
        }
    }

    // Taps the row and confirms its text prompt with `text`.
    void editText(EditDetailViewController& editor, ui::IndexPath row, const std::string& text) {
        ASSERT_TRUE(editor.tableInfo()->tapRow(row));
        const auto prompt = driver.find<CommonAlertView>();
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(prompt && prompt->inputView());
        prompt->inputView()->setText(text);
        ASSERT_TRUE(driver.tapText("确定"));
        advance(1.0);
    }

    // Presses submit and waits for one call more than before, so an earlier save in the same test
    // is not taken for this one. It returns when the request has reached the server, not when the
    // editor has handled the answer.
    ServerCall submit(EditDetailViewController& editor) {
        const std::size_t before = gatewayCalls("updateUserSettingNew");
        editor.settingBtnClicked();
        EXPECT_TRUE(waitForGatewayCalls("updateUserSettingNew", before + 1));
        // After a wait that failed there may be no call at all; an empty one keeps the caller's
        // field checks from reading a missing value.
        return servers.gateway.lastCall("updateUserSettingNew").value_or(ServerCall{});
    }

    static std::shared_ptr<EditdetailCell> cellAt(EditDetailViewController& editor, ui::IndexPath path) {
        return std::dynamic_pointer_cast<EditdetailCell>(editor.tableInfo()->cellForRow(path));
    }
};

TEST_F(EditDetailViewControllerTest, TheAvatarHeadsTheTableAndTheClassesAreTitledUnderIt) {
    const auto editor = openEditor("1", kTeacherSettings);
    auto& table = *editor->tableInfo();
    // Header views are laid out with the table, so this has to come before they are asked for.
    table.layoutIfNeeded();
    const double width = ui::Screen::main().width();
    EXPECT_EQ(table.rectForHeader(0), (ui::Rect{0, 0, width, 140}));
    const auto avatarHeader = table.headerViewForSection(0);
    ASSERT_TRUE(avatarHeader);
    EXPECT_EQ(avatarHeader->frame(), (ui::Rect{0, 0, width, 140}));
    ASSERT_FALSE(avatarHeader->subviews().empty()) << "the avatar sits in the header";
    // The avatar is centred both ways in the 140-point header: (140 - 70) / 2 = 35 from the top.
    EXPECT_EQ(avatarHeader->subviews().front()->frame(), (ui::Rect{(width - 70) / 2, 35, 70, 70}));
    // The title of the classes stands in the footer of section 0, so the first class needs no
    // header of its own and has one under a point high. From the second class on, a 20-point
    // header sets the classes apart.
    EXPECT_EQ(table.rectForFooter(0).height(), 40);
    EXPECT_TRUE(driver.findByText("您的班级"));
    EXPECT_LT(table.rectForHeader(1).height(), 1);
    EXPECT_EQ(table.rectForHeader(2).height(), 20);

    const auto submit = std::dynamic_pointer_cast<ui::Button>(driver.findByText("提交"));
    ASSERT_TRUE(submit) << driver.dump();
    // The title has to be laid out before its layout can tell whether the text was shortened.
    submit->layoutIfNeeded();
    EXPECT_FALSE(submit->titleLabel()->textLayout().ellipsis) << "the bar's 提交 shows whole, not as \"…\"";
    EXPECT_EQ(submit->frame().maxX(), width - 10) << "its button widened to the left";
    const auto title = driver.findByText("编辑个人资料");
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(submit->frame().midY(), title->frame().midY()) << "the word sits on the title line";
    EXPECT_EQ(submit->backgroundImage(ui::ControlState::Normal), nullptr) << "no picture under the word";
}

TEST_F(EditDetailViewControllerTest, ALoadOrASubmitCutOffIsToldInTheAppsOwnWords) {
    struct Case {
        const char* name;
        const char* command;
    };
    const Case cases[] = {{"the settings' load", "getUserSetting"}, {"the submit", "updateUserSettingNew"}};
    for (const auto& cut : cases) {
        SCOPED_TRACE(cut.name);
        storeUser("1");
        answerOnGateway("getUserSetting", kTeacherSettings);
        // Only the named command is cut off. The fault is set before the editor is shown, since in
        // the first case it is the load itself that must fail.
        servers.gateway.setFaults(faultOnCommand(cut.command));
        auto editor = ui::make<EditDetailViewController>();
        show(editor);
        // When the submit is the one to fail, the load has to succeed first. The command is
        // wrapped in a std::string because comparing two char pointers would compare addresses.
        if (std::string(cut.command) == "updateUserSettingNew") {
            ASSERT_TRUE(waitUntil([&] { return !editor->arrData().empty(); }));
            closeReminder();
            editor->settingBtnClicked();
        }
        ASSERT_TRUE(waitUntil([&] { return driver.findByText("网络异常") != nullptr; })) << driver.dump();
        // The dump holds the texts on screen; none of them may be the HTTP library's own error
        // message.
        EXPECT_FALSE(showsHttpLibraryText(driver.dump())) << driver.dump();
        // The faults are cleared and the message given time to go, or the next round would find
        // this round's "网络异常" and pass without an error of its own.
        servers.gateway.setFaults({});
        advance(3.0);
        navigation->popToRootViewController(false);
    }
}

TEST_F(EditDetailViewControllerTest, ATeachersClassesAreSentJoinedInSectionOrder) {
    const auto editor = openEditor("1", kTeacherSettings);
    ASSERT_EQ(editor->arrData().size(), 3u);
    // The role belongs to the class name's row: 1 is shown as "班主任", "0" as nothing.
    EXPECT_EQ(editor->arrData()[1][2].role, "班主任");
    EXPECT_EQ(editor->arrData()[2][2].role, "");
    // The second class's subject is chosen from the list: both the shown name and the id change.
    ASSERT_TRUE(editor->tableInfo()->tapRow({2, 3}));
    ASSERT_TRUE(driver.findByText("请选择科目"));
    ASSERT_TRUE(driver.tapText("数学"));
    advance(1.0);
    EXPECT_EQ(editor->arrData()[2][3].keyValue, "数学");

    const auto call = submit(*editor);
    EXPECT_EQ(call.field("name"), "王老师");
    EXPECT_EQ(call.field("phone"), "13800000000");
    EXPECT_EQ(call.field("gradeid"), "1,2");
    // The joined lists run in step: the first entry of each is section 1 and the second section 2.
    // The subjects go out as ids, so choosing "数学" for the second class turns its 3 into 5.
    EXPECT_EQ(call.field("classid"), "101,202");
    EXPECT_EQ(call.field("classname"), "一班,二班");
    EXPECT_EQ(call.field("subject"), "3,5");
    // The fields about a child belong to parents and go out blank for a teacher.
    EXPECT_EQ(call.field("childrenid"), "");
    EXPECT_EQ(call.field("childrenname"), "");
    EXPECT_EQ(call.field("childcall"), "");
    EXPECT_FALSE(call.request.part("fileupload"));
}

TEST_F(EditDetailViewControllerTest, AParentsClassIsSentAndTheChildsNewNameAnnounced) {
    std::vector<nlohmann::json> childNames;
    auto token = os::NotificationCenter::defaultCenter().observe(
        "UpdateChildName", [&](const os::Notification& note) { childNames.push_back(note.userInfo); });
    int userInfoUpdates = 0;
    auto infoToken = os::NotificationCenter::defaultCenter().observe(
        "UPDATE_USERINFO", [&](const os::Notification&) { ++userInfoUpdates; });
    nlohmann::json settings = kParentSettings;
    // Without a phone the editor refuses to submit, so this parent is given one.
    settings["tel"] = "13900000000";
    const auto editor = openEditor("3", settings);
    EXPECT_EQ(editor->arrData()[1][3].keyValue, "爸爸");
    // For a parent, row 2 of a class section is the child's name; for a teacher the same row is
    // the class name.
    editText(*editor, {1, 2}, "李明明");

    const auto call = submit(*editor);
    EXPECT_EQ(call.field("classid"), "101");
    EXPECT_EQ(call.field("classname"), "一班");
    EXPECT_EQ(call.field("childrenid"), "9001");
    EXPECT_EQ(call.field("childrenname"), "李明明");
    // The form of address is sent as its id, not as the word "爸爸" shown in the row.
    EXPECT_EQ(call.field("childcall"), "1");
    EXPECT_EQ(call.field("gradeid"), "");
    EXPECT_EQ(call.field("subject"), "");
    // The announcements wait for the server's answer. By the time the user's details are
    // announced, the child's name must have been announced too, and only once.
    ASSERT_TRUE(waitUntil([&] { return userInfoUpdates == 1; }));
    EXPECT_EQ(childNames, (std::vector<nlohmann::json>{{{"name", "李明明"}, {"id", "9001"}}}));
}

// The person leaves the editor before the server's answer, and the server takes the save: the child's new name
// and the user's details are announced all the same, for the screens that show them.
TEST_F(EditDetailViewControllerTest, ASaveTheServerTookIsAnnouncedAfterTheEditorWasLeft) {
    std::vector<nlohmann::json> childNames;
    auto token = os::NotificationCenter::defaultCenter().observe(
        "UpdateChildName", [&](const os::Notification& note) { childNames.push_back(note.userInfo); });
    int userInfoUpdates = 0;
    auto infoToken = os::NotificationCenter::defaultCenter().observe(
        "UPDATE_USERINFO", [&](const os::Notification&) { ++userInfoUpdates; });
    nlohmann::json settings = kParentSettings;
    settings["tel"] = "13900000000";
    auto editor = openEditor("3", settings);
    editText(*editor, {1, 2}, "李明明");
    // The handler and the test share the gate: the server holds its answer back until the test
    // opens it, which leaves room to close the editor in between.
    const auto gate = std::make_shared<ReplyGate>();
    servers.gateway.onCommand("updateUserSettingNew", [gate](const ServerCall&) {
        auto reply = ServerReply::encrypted({{"result", "1"}, {"msg", "保存成功"}});
        reply.gate = gate;
        return reply;
    });
    // Comes back as soon as the server has the request; the answer is still behind the gate.
    submit(*editor);
    navigation->popViewController(false);
    // Lets the work queued by leaving the page run, so that the navigation lets go of the editor.
    driver.runPending();
    const std::weak_ptr<EditDetailViewController> left = editor;
    // The test gives up its own pointer, and the weak one then shows whether the pending save
    // still keeps the editor alive. It must not, so the announcements below have to come from
    // something that outlives the editor.
    editor.reset();
    ASSERT_TRUE(left.expired()) << "nothing holds the editor left";
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return userInfoUpdates == 1; }));
    EXPECT_EQ(childNames, (std::vector<nlohmann::json>{{{"name", "李明明"}, {"id", "9001"}}}));
}

TEST_F(EditDetailViewControllerTest, AMissingPhoneIsBoundElsewhereAndMarkedRedUntilThen) {
    const auto editor = openEditor("3", kParentSettings);
    ASSERT_TRUE(editor->arrData()[0][1].keyCanEdit);
    ASSERT_TRUE(editor->tableInfo()->tapRow({0, 1}));
    // The tap leads to another page for binding a number; it opens no text prompt as the name's
    // row does. The test goes back without binding, so the phone is still missing at the submit.
    runPending();
    EXPECT_TRUE(driver.findByText("绑定手机号码"));
    navigation->popViewController(false);
    runPending();

    // The button's action is called directly because submit() waits for a request, and a refused
    // submit sends none.
    editor->settingBtnClicked();
    EXPECT_TRUE(driver.findByText("还有必填项目未填"));
    EXPECT_TRUE(editor->isRedName());
    // Only the row that lacks its value turns red; the name is filled in and stays black.
    EXPECT_EQ(cellAt(*editor, {0, 1})->labName()->textColor(), ui::Color::red());
    EXPECT_EQ(cellAt(*editor, {0, 0})->labName()->textColor(), ui::Color::black());
    EXPECT_EQ(gatewayCalls("updateUserSettingNew"), 0u);
}

TEST_F(EditDetailViewControllerTest, RedLabelsFollowTheValuesAfterARefusedSubmit) {
    const auto editor = openEditor("1", kTeacherSettings);
    // Blanks alone do not count as a name: the submit is refused as if nothing had been entered.
    editText(*editor, {0, 0}, "   ");
    editor->settingBtnClicked();
    EXPECT_TRUE(driver.findByText("还有必填项目未填"));
    EXPECT_EQ(cellAt(*editor, {0, 0})->labName()->textColor(), ui::Color::red());
    EXPECT_EQ(gatewayCalls("updateUserSettingNew"), 0u);
    // Two seconds let the tip go before the next prompt is opened.
    advance(2.0);

    editText(*editor, {0, 0}, "王明");
    // The label turns black with the edit itself, without a second submit. The cell is fetched
    // anew, since the table may have replaced it.
    EXPECT_EQ(cellAt(*editor, {0, 0})->labName()->textColor(), ui::Color::black());
    std::vector<nlohmann::json> userNames;
    auto token = os::NotificationCenter::defaultCenter().observe(
        "UpdateUseName", [&](const os::Notification& note) { userNames.push_back(note.userInfo); });
    const auto call = submit(*editor);
    EXPECT_EQ(call.field("name"), "王明");
    ASSERT_TRUE(waitUntil([&] { return !userNames.empty(); }));
    EXPECT_EQ(userNames, (std::vector<nlohmann::json>{{{"name", "王明"}, {"id", "5001"}}}));
}

// Class and child names travel joined by ",": one holding a comma would shift every later class.
TEST_F(EditDetailViewControllerTest, ANameHoldingACommaIsRefused) {
    const auto editor = openEditor("1", kTeacherSettings);
    // The prompt refuses the name, so the row keeps its old value. Sent as it is, "一班,实验" beside
    // "二班" would read as three class names for two class ids.
    editText(*editor, {1, 2}, "一班,实验");
    EXPECT_TRUE(driver.findByText(EditDetailViewController::kCommaRefusedText));
    EXPECT_EQ(editor->arrData()[1][2].keyValue, "一班");
    // The refusal tip has to be gone, or the later check for the same text could find this one.
    advance(2.0);

    nlohmann::json settings = kTeacherSettings;
    // A name that already holds a comma arrives with the load and never passes through the prompt,
    // so the submit has to check again.
    settings["classinfo"][1]["classname"] = "二班,实验";
    const auto loaded = openEditor("1", settings);
    loaded->settingBtnClicked();
    EXPECT_TRUE(driver.findByText(EditDetailViewController::kCommaRefusedText));
    EXPECT_EQ(gatewayCalls("updateUserSettingNew"), 0u);
}

// Users without class sections have no subject, form of address or child to give: name and phone suffice.
// A picture chosen in the editor goes with the submit. Saved only when the reply names the picture's place:
// without one the save is told as failed, and the picture goes again with the next submit.
TEST_F(EditDetailViewControllerTest, ASubmitWithAPictureIsToldSavedOnlyWhenItsReplyNamesThePicturesPlace) {
    const auto editor = openEditor("1", kTeacherSettings);
    // Goes the way a person would: tapping the avatar asks for the source, and "相册" presents the
    // picker that then hands over the picture.
    editor->tapGestureRecognizerAction();
    ASSERT_TRUE(driver.answerAlert("相册"));
    runPending();
    const auto picker = std::dynamic_pointer_cast<sdk::ImagePickerController>(navigation->presentedViewController());
    ASSERT_TRUE(picker && picker->pick(ui::Image::withBitmap(std::make_shared<img::Bitmap>(100, 100))));
    advance(1.0);
    // The editor must hold the picture before the submit, or the missing part would be blamed on
    // the wrong step.
    ASSERT_TRUE(editor->imageData());

    // The answer from SetUp has result "1" but no "data", so even a result that reads as success
    // is told as a failed save.
    ASSERT_TRUE(submit(*editor).request.part("fileupload"));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText(ProfileAvatarChange::kSaveFailedTip) != nullptr; }));
    EXPECT_FALSE(driver.findByText("保存成功"));
    // Lets the failure tip go, because the last check expects not to find it.
    advance(2.0);

    // Now "data" names where the picture is kept. The second submit carries the picture without
    // its being chosen again, so the failed save did not drop it.
    answerOnGateway("updateUserSettingNew",
                    {{"result", "1"}, {"data", "https://files.test/avatar-new.png"}, {"msg", "保存成功"}});
    ASSERT_TRUE(submit(*editor).request.part("fileupload")) << "the picture goes again";
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("保存成功") != nullptr; }));
    EXPECT_FALSE(driver.findByText(ProfileAvatarChange::kSaveFailedTip));
}

TEST_F(EditDetailViewControllerTest, UsersWithoutClassesCanSave) {
    // With this key set, the editor fills its rows from the stored user and sends no
    // getUserSetting. The key has to be there before the editor is shown.
    os::UserDefaults::standard()->setObject("KEY_ORGIN", "1");
    storeUser("3");
    auto registered = ui::make<EditDetailViewController>();
    show(registered);
    ASSERT_EQ(registered->arrData().size(), 1u);
    EXPECT_EQ(registered->arrData()[0][1].keyValue, "13800000000");
    // A phone that is already known cannot be edited here; the row opens for editing only while
    // the number is missing.
    EXPECT_FALSE(registered->arrData()[0][1].keyCanEdit);
    const auto call = submit(*registered);
    EXPECT_EQ(call.field("name"), "王老师");
    // Has to be checked before openEditor below, which does load the settings and would raise the
    // count.
    EXPECT_EQ(gatewayCalls("getUserSetting"), 0u);

    os::UserDefaults::standard()->removeObjectForKey("KEY_ORGIN");
    nlohmann::json settings = kParentSettings;
    // This parent does load from the server and gets an empty class list, so only the user's own
    // section is left to fill in.
    settings["classinfo"] = nlohmann::json::array();
    settings["tel"] = "13900000000";
    const auto parent = openEditor("3", settings);
    EXPECT_EQ(submit(*parent).field("phone"), "13900000000");
}

}  // namespace
}  // namespace lumesca::test
