// The account's changes sent behind a waiting view: the registration, the password reset, the joining and the
// opening. Their page covers itself, back button included, from the send until the answer, so a person
// cannot leave it before the answer: what the answer does is still the page's to do, and the change table
// lists them so.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "account/GetPasswordViewController.h"
#include "account/JoinInfoViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/ParentOrderViewController.h"
#include "account/RegisterListModels.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "account/SmsCodeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "widgets/WaitingViews.h"

namespace lumesca::test {
namespace {

constexpr const char* kWaitPhone = "13700000007";

// Opens the page on the stage and sends its change as a person would; the page, once the change is out.
using SendFromPage = std::function<std::shared_ptr<BaseViewController>(ChangeAnswerFixture&)>;

// One test parameter: the command is the call whose answer the test holds back, and send returns
// the page that is then examined.
struct WaitingChange {
    std::string name;
    std::string command;
    SendFromPage send;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const WaitingChange& change, std::ostream* out) {
    *out << change.name;
}

std::vector<ItemInfoModel> waitRelations() {
    return {{"1", "爸爸"}, {"2", "妈妈"}, {"3", "爷爷"}, {"4", "奶奶"}, {"5", "其他"}};
}

// The list is a static local, built on the first call, so the suite's registration can use it
// without depending on the order in which globals are initialised.
const std::vector<WaitingChange>& waitingChanges() {
    static const std::vector<WaitingChange> changes{
        {"Registration", "registerNew",
         [](ChangeAnswerFixture& stage) {
             const auto page = ui::make<RegisterNewController>();
             page->setPhoneNum(kWaitPhone);
             stage.push(page);
             // The code and the password are set directly on their views; the tap that follows is
             // the one step done through the driver.
             page->codeView()->setText("123456");
             page->passwordView()->setText("secret-9");
             EXPECT_TRUE(stage.driver->tap(page->registerButton()));
             return page;
         }},
        {"PasswordReset", "resetPassword",
         [](ChangeAnswerFixture& stage) {
             const auto page = ui::make<GetPasswordViewController>();
             page->setDefaultPhone(kWaitPhone);
             page->setUserType("3");
             stage.push(page);
             EXPECT_TRUE(stage.driver->type(page->codeView()->textField(), "4321"));
             EXPECT_TRUE(stage.driver->tapText("下一步"));
             // The page works in two stages. The new password is filled in only once the code has
             // been accepted and isSettingNewPwd() is true, because the next button belongs to the
             // second stage.
             EXPECT_TRUE(stage.waitUntil([&] { return page->isSettingNewPwd(); }));
             page->passwordView()->setText("secret-9");
             EXPECT_TRUE(stage.driver->tapText("确定"));
             return page;
         }},
        {"Joining", "registerInfoNew",
         [](ChangeAnswerFixture& stage) {
             // The class id is handed over in the shared RegisterModel, not through the
             // initialiser, so it is set before the page is made.
             RegisterModel::shared().setClassId("101");
             const auto page = JoinInfoViewController::initWithInfoList_isTeacher(waitRelations(), false);
             stage.push(page);
             EXPECT_TRUE(stage.driver->type(page->nameView()->textField(), "小明"));
             EXPECT_TRUE(stage.driver->tapText("下一步"));
             return page;
         }},
        {"SecondParent", "registerSecondParent",
         [](ChangeAnswerFixture& stage) {
             RegisterModel::shared().setAccount(kWaitPhone);
             RegisterModel::shared().setClassId("101");
             // The status carries its own phone number, ending in 8, while the account in
             // RegisterModel ends in 7, so the two numbers stay distinct.
             RegisterStatusModel status;
             status.status = "3";
             status.phone = "13700000008";
             status.studentName = "小明";
             const auto page = SmsCodeViewController::initWithVerifySecondParent(status);
             stage.push(page);
             EXPECT_TRUE(stage.driver->type(page->codeView()->textField(), "4321"));
             EXPECT_TRUE(stage.driver->tapText("下一步"));
             return page;
         }},
        {"Opening", "openEducation",
         [](ChangeAnswerFixture& stage) {
             RegisterModel::shared().setAccount(kWaitPhone);
             const auto page = ParentOrderViewController::initWithInfoList(waitRelations());
             stage.push(page);
             EXPECT_TRUE(stage.driver->type(page->nameView()->textField(), "小明"));
             EXPECT_TRUE(stage.driver->tapText("开通Lumesca"));
             return page;
         }},
    };
    return changes;
}

// The page's own back button, found by what a screen reader calls it.
std::shared_ptr<ui::View> backButtonOf(const std::shared_ptr<ui::View>& view) {
    // Tests the view itself before its children, so the search goes depth first and the first
    // match wins. The result is null when no button in the tree has the label.
    if (const auto button = std::dynamic_pointer_cast<ui::Button>(view);
        button && button->accessibilityLabel() == "返回") {
        return button;
    }
    for (const auto& subview : view->subviews()) {
        if (auto found = backButtonOf(subview)) {
            return found;
        }
    }
    return nullptr;
}

class AccountChangeWaitTest : public ChangeAnswerFixture,
                              public ::testing::WithParamInterface<WaitingChange> {
  protected:
    void SetUp() override {
        ChangeAnswerFixture::SetUp();
        // RegisterModel is shared by the whole process and several senders write to it. Clearing
        // it before and after each case keeps one case's account or class id out of the next.
        RegisterModel::resetForTesting();
    }
    void TearDown() override {
        RegisterModel::resetForTesting();
        ChangeAnswerFixture::TearDown();
    }
};

TEST_P(AccountChangeWaitTest, ThePageCannotBeLeftBeforeItsChangeIsAnsweredAndIsFreeAfter) {
    const WaitingChange& change = GetParam();
    // The hold has to be in place before the send, or the reply could arrive at once and leave no
    // covered page to check. The answer let go later is a failure, and the page is expected to be
    // still there after it.
    holdAnswer(change.command, ChangeAnswerKind::Failed, {{"result", "1"}}, changeRefusal());
    const auto page = change.send(*this);
    // The senders use non-fatal checks themselves. A fatal failure inside a helper they call would
    // not end this test body, so it is asked for here.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForCalls(change.command, 1)) << driver->dump();

    // The button is looked up once and kept, so the tap that must fail and the tap that must
    // succeed go to the same object.
    const auto back = backButtonOf(page->view());
    ASSERT_TRUE(back);
    EXPECT_TRUE(WaitingViews::lastOn(page->view()));
    // Here false is the wanted result: the waiting view has to take the touch. The next check
    // shows that the page was not popped either.
    EXPECT_FALSE(driver->tap(back)) << "the back button took a tap while the change was out";
    EXPECT_EQ(navigation->topViewController(), page);

    letAnswerGo();
    ASSERT_TRUE(waitForEveryReply());
    // Three seconds of driver time pass first, so a waiting view that goes away with a short delay
    // is not counted as left over.
    driver->advance(3.0);
    EXPECT_FALSE(WaitingViews::lastOn(page->view())) << "the waiting view outlived its request";
    EXPECT_TRUE(driver->tap(back)) << driver->dump();
}

// The last argument turns a change's name into the test's suffix, as in /Joining. Names therefore
// have to be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AccountChanges, AccountChangeWaitTest, ::testing::ValuesIn(waitingChanges()),
                         [](const ::testing::TestParamInfo<WaitingChange>& info) { return info.param.name; });

}  // namespace
}  // namespace lumesca::test
