/*
 * Runs the student list and the add-student form against a scripted gateway and checks what they
 * show, send and keep. Set-up logs in and scripts both fetches before a screen exists; helpers
 * then open the list, and reach the form through the list's own button. Replies arrive
 * asynchronously, so a test replaces an answer, acts, and waits for the visible effect or for the
 * recorded call before it asserts.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "contacts/AddStudentViewController.h"
#include "contacts/StudentDocumentCell.h"
#include "contacts/StudentDocumentViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "screens/ItemChooseViewController.h"
#include "support/ReplyFence.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

class StudentRecordsTest : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        // The second argument is the role: with "1" the list has its add button, while
        // AParentSeesNoAddButton logs in again with "3" and gets none.
        logIn("1001", "1", "李老师");
        // The students differ in what they leave out: s1 has two parents and a picture, s2 an
        // empty parents text and no picture, s3 neither key. The result is 0, and the rows are
        // expected all the same.
        answerOnGateway("getStudentsArchives",
                        {{"result", 0},
                         {"list", Json::array({{{"id", "s1"}, {"name", "小明"}, {"mid", "http://img.test/a.png"}, {"parents", "王芳,王强"}},
                                               {{"id", "s2"}, {"name", "小红"}, {"parents", ""}},
                                               {{"id", "s3"}, {"name", "小刚"}}})}});
        answerOnGateway("getItemInfoList",
                        {{"result", "1"}, {"list", Json::array({{{"id", "7"}, {"name", "爸爸"}}, {{"id", "8"}, {"name", "妈妈"}}})}});
    }
    // Returns once the three scripted students are rows, so a test that wants another list must
    // script it after this call. The wait uses EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    std::shared_ptr<StudentDocumentViewController> openList() {
        auto screen = ui::make<StudentDocumentViewController>();
        screen->classID = "n1";
        screen->className = "一小一班";
        show(screen);
        EXPECT_TRUE(waitUntil([&] { return screen->tableView() && screen->tableView()->numberOfRows(0) == 3; }));
        return screen;
    }
    // Gets the form by tapping the list's button, so the class id comes from the list. Pending
    // work has to run before the top screen is read, and the wait lasts until both kinship entries
    // have arrived.
    std::shared_ptr<AddStudentViewController> openForm() {
        const auto list = openList();
        EXPECT_TRUE(driver.tap(list->homeButton()));
        runPending();
        auto form = std::dynamic_pointer_cast<AddStudentViewController>(navigation->topViewController());
        EXPECT_TRUE(form && waitUntil([&] { return form->dicList.size() == 2; }));
        return form;
    }
    // Leaves the kinship alone; tests set it through roleValue or itemIndexChoosed_value.
    void fill(AddStudentViewController& form, const std::string& name, const std::string& number,
              const std::string& mobile) {
        form.nameField()->setText(name);
        form.iDField()->setText(number);
        form.telField()->setText(mobile);
    }
    static std::shared_ptr<StudentDocumentCell> rowAt(const StudentDocumentViewController& screen, int row) {
        return std::dynamic_pointer_cast<StudentDocumentCell>(screen.tableView()->cellForRow({0, row}));
    }
};

TEST_F(StudentRecordsTest, TheListShowsEveryStudentWhateverTheResultCode) {
    const auto screen = openList();
    EXPECT_EQ(servers.gateway.lastCall("getStudentsArchives")->field("clazzid"), "n1");
    EXPECT_TRUE(screen->homeButton());
    const auto first = rowAt(*screen, 0);
    EXPECT_EQ(first->nameLabel()->text(), "小明");
    // The count comes from the comma-separated names: "王芳,王强" makes 2.
    EXPECT_EQ(first->parentsLabel()->text(), "2位家长:王芳,王强");
    // An empty parents text and a missing key must look the same: the red notice, and the default
    // picture since neither student has one.
    for (int row : {1, 2}) {
        const auto cell = rowAt(*screen, row);
        EXPECT_EQ(cell->parentsLabel()->text(), "未设置家长");
        EXPECT_EQ(cell->parentsLabel()->textColor(), ui::Color::red());
        ASSERT_TRUE(cell->headImage()->image());
        EXPECT_EQ(cell->headImage()->image()->name(), StudentDocumentCell::kDefaultImage);
    }

    // Coming back into view fetches again and lists the latest reply alone.
    screen->viewWillAppear(false);
    // Two calls, because openList already made the first.
    ASSERT_TRUE(waitForGatewayCalls("getStudentsArchives", 2));
    runPending();
    // Three rows and not six: the second reply replaces the first instead of being added to it.
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 3);
}

// The list comes into view twice and the first fetch, from before a student was added, answers last: the
// list is the last fetch's.
TEST_F(StudentRecordsTest, AnEarlierFetchAnsweredLateDoesNotReplaceTheList) {
    ReplyFence replies;
    const auto screen = openList();
    const auto gate = std::make_shared<ReplyGate>();
    // The held reply has a single student, so its landing would show as one row, distinct from the
    // three before it and the two after.
    servers.gateway.onCommand("getStudentsArchives", [gate](const ServerCall&) {
        auto reply = ServerReply::encrypted({{"result", 0}, {"list", Json::array({{{"id", "s1"}, {"name", "小明"}}})}});
        reply.gate = gate;
        return reply;
    });
    screen->viewWillAppear(false);
    // The held fetch must reach the server before the answer is replaced, or it could pick up the
    // new answer and nothing would arrive late.
    ASSERT_TRUE(waitForGatewayCalls("getStudentsArchives", 2));
    answerOnGateway("getStudentsArchives", {{"result", 0},
                                            {"list", Json::array({{{"id", "s1"}, {"name", "小明"}},
                                                                  {{"id", "s4"}, {"name", "小丽"}}})}});
    screen->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return screen->tableView()->numberOfRows(0) == 2; }));
    gate->open();
    // Without this wait the row count could be right merely because the old reply had not landed
    // yet.
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_EQ(screen->tableView()->numberOfRows(0), 2);
    EXPECT_EQ(rowAt(*screen, 1)->nameLabel()->text(), "小丽");
}

TEST_F(StudentRecordsTest, AParentSeesNoAddButton) {
    logIn("1001", "3", "王芳");
    EXPECT_FALSE(openList()->homeButton());
}

TEST_F(StudentRecordsTest, TheFormChecksMobileNumberAndKinshipInThatOrder) {
    const auto form = openForm();
    EXPECT_EQ(servers.gateway.lastCall("getItemInfoList")->field("type"), "2");
    EXPECT_EQ(servers.gateway.lastCall("getItemInfoList")->field("grade"), "n1");
    // Each case has one fault: ten digits, twelve digits, eleven starting with 2, no student
    // number, a number with a Chinese character, and no kinship.
    const struct {
        const char* mobile;
        const char* number;
        bool kinship;
        const char* tip;
    } cases[] = {{"1380000000", "12", true, "请输入正确的手机号码"},
                 {"138000000000", "12", true, "请输入正确的手机号码"},
                 {"23800000000", "12", true, "请输入正确的手机号码"},
                 {"13800000000", "", true, "请输入正确的学号"},
                 {"13800000000", "12号", true, "请输入正确的学号"},
                 {"13800000000", "12", false, "请选择家长称呼"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mobile) + "/" + c.number);
        fill(*form, "小华", c.number, c.mobile);
        // The form is shared by all cases, so the kinship is set again each time; an empty
        // roleValue counts as none chosen.
        form->roleValue = c.kinship ? "爸爸" : "";
        form->moreClicked();
        EXPECT_TRUE(driver.findByText(c.tip));
        // The first three cases expect the same text, so a tip left on screen would satisfy the
        // next case too.
        driver.advance(2);
    }
    EXPECT_EQ(gatewayCalls("addStudentsArchives"), 0u);

    const struct {
        const char* number;
        bool accepted;
    } numbers[] = {{"7", true}, {"12", true}, {"123", true}, {"A-09", true}, {"", false}, {"学号1", false}};
    // Despite its name, isChinese returns true for a number the form accepts: letters, digits and
    // a hyphen as in "A-09" pass, while an empty text or one with Chinese characters does not.
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.number);
        EXPECT_EQ(AddStudentViewController::isChinese(n.number), n.accepted);
    }
}

// The server answers a student it took without a code: the form closes on every reply but one whose code says
// refused.
TEST_F(StudentRecordsTest, ARefusedStudentKeepsTheFormAndATakenOnePops) {
    // One form is submitted three times, refused, failed and then taken, which also shows that an
    // unsuccessful try leaves it usable.
    const auto form = openForm();
    form->labelTap();
    runPending();
    auto chooser = std::dynamic_pointer_cast<ItemChooseViewController>(navigation->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->dataList().size(), 2u);
    navigation->popViewController(false);
    // Called directly in place of a choice in the popped chooser. The name goes to the label and
    // the id "8" is what is sent as parentname.
    form->itemIndexChoosed_value("8", "妈妈");
    EXPECT_EQ(form->lastestLabel()->text(), "   家长称呼  妈妈");

    // A result of 0 means refused here, whereas the student list shows its rows with the same
    // code.
    answerOnGateway("addStudentsArchives", {{"result", 0}, {"msg", "学号已存在"}});
    fill(*form, "小华", "12", "13800000000");
    ASSERT_TRUE(driver.tap(form->homeButton()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("学号已存在") != nullptr; }));
    const auto sent = servers.gateway.lastCall("addStudentsArchives");
    EXPECT_EQ(sent->field("clazzid"), "n1");
    EXPECT_EQ(sent->field("studentname"), "小华");
    EXPECT_EQ(sent->field("studentno"), "12");
    EXPECT_EQ(sent->field("parentname"), "8");
    EXPECT_EQ(sent->field("parenttel"), "13800000000");
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(form->nameField()->text(), "小华");
    driver.advance(3);  // the tip's mask goes

    // An HTTP error brings no message from the server, so the form shows a text of its own.
    servers.gateway.onCommand("addStudentsArchives", [](const ServerCall&) { return ServerReply::httpError(500); });
    ASSERT_TRUE(driver.tap(form->homeButton()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("提交失败") != nullptr; }));
    EXPECT_EQ(navigation->topViewController(), form);
    driver.advance(3);

    // This reply has no result key at all, which counts as taken.
    answerOnGateway("addStudentsArchives", {{"msg", "添加成功"}});
    ASSERT_TRUE(driver.tap(form->homeButton()));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != form; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<StudentDocumentViewController>(navigation->topViewController()));
    EXPECT_TRUE(driver.findByText("添加成功"));
}

TEST_F(StudentRecordsTest, ARefusedOrFailedKinshipFetchIsShown) {
    // A refusal shows the server's msg; an HTTP failure has none and falls back to the form's own
    // text.
    const struct {
        const char* name;
        ServerReply reply;
        const char* tip;
    } cases[] = {{"refused", ServerReply::encrypted({{"result", "0"}, {"msg", "班级不存在"}}), "班级不存在"},
                 {"failed", ServerReply::httpError(500), "获取称呼信息失败，请稍后再试"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servers.gateway.onCommand("getItemInfoList", [reply = c.reply](const ServerCall&) { return reply; });
        // Made directly and not through the list, so the class id has to be set here before the
        // form is shown.
        auto form = ui::make<AddStudentViewController>();
        form->classID = "n1";
        show(form);
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(c.tip) != nullptr; }));
        EXPECT_TRUE(form->dicList.empty());
        // The form is popped and time moved on so that the next case starts without this one's
        // screen.
        navigation->popViewController(false);
        driver.advance(2);
    }
}

}  // namespace
}  // namespace lumesca::test
