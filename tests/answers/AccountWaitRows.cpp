// The account's changes sent behind a waiting view: the registration, the password reset, the joining, the
// opening and the personal-detail editor's save. Their page covers itself, back button included, from the
// send until the answer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "account/GetPasswordViewController.h"
#include "account/JoinInfoViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/ParentOrderViewController.h"
#include "account/RegisterListModels.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "account/SmsCodeViewController.h"
#include "foundation/LoginKeys.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "profile/EditDetailViewController.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

// Serves as the phone on the registration and reset pages, as the account in RegisterModel for two
// other rows, and as the tel field in the editor's settings reply.
constexpr const char* kWaitPhone = "13700000007";

// Opens the page on the stage and sends its change as a person would; the page, once the change is out.
using SendFromPage = std::function<std::shared_ptr<BaseViewController>(ChangeAnswerFixture&)>;

// The page's own back button is the way out of its navigation bar.
WaitRow accountWaitRow(std::string name, std::string command, SendFromPage send) {
    // Wraps a sender in the row's callback, which runs it on the stage and then looks for the way
    // out of the page it returned. The sender is moved into the closure because the callback runs
    // after this function has returned, when a reference to the parameter would dangle.
    return {std::move(name), std::move(command), [send = std::move(send)](ChangeAnswerFixture& stage) {
                const auto page = send(stage);
                // The search runs after the send, on the page as it stands then. A null page,
                // which the ProfileEdit sender returns when its prompt is missing, gives a null
                // way out instead of a call to view() on nothing.
                return WaitingPage{page, {page ? labelledView(page->view(), "返回") : nullptr}};
            }};
}

// Builds a new list on each call; the Joining and Opening rows pass it to their pages'
// initialisers.
std::vector<ItemInfoModel> waitRelations() {
    return {{"1", "爸爸"}, {"2", "妈妈"}, {"3", "爷爷"}, {"4", "奶奶"}, {"5", "其他"}};
}

}  // namespace

// Building the rows opens no page and sends nothing; that happens when a row's callback is given a
// stage. The command in a row is the last one its sender sets off: PasswordReset first has its
// code accepted, and only then sends resetPassword.
std::vector<WaitRow> accountWaitRows() {
    return {
        accountWaitRow("Registration", "registerNew",
                       [](ChangeAnswerFixture& stage) {
                           const auto page = ui::make<RegisterNewController>();
                           // Set before the push, so the page already has the number when it comes
                           // on the stage.
                           page->setPhoneNum(kWaitPhone);
                           stage.push(page);
                           page->codeView()->setText("123456");
                           page->passwordView()->setText("secret-9");
                           // EXPECT is used in the senders because ASSERT macros do not compile in
                           // a lambda that returns a value. A missed tap is recorded and the page
                           // is still returned.
                           EXPECT_TRUE(stage.driver->tap(page->registerButton()));
                           return page;
                       }),
        accountWaitRow("PasswordReset", "resetPassword",
                       [](ChangeAnswerFixture& stage) {
                           const auto page = ui::make<GetPasswordViewController>();
                           page->setDefaultPhone(kWaitPhone);
                           // Type 3 is also the login type that the ProfileEdit row uses for a
                           // parent.
                           page->setUserType("3");
                           stage.push(page);
                           EXPECT_TRUE(stage.driver->type(page->codeView()->textField(), "4321"));
                           EXPECT_TRUE(stage.driver->tapText("下一步"));
                           // The password stage opens only after the code has been accepted. Going
                           // on without this wait would fill in the password while the page is
                           // still at its first stage.
                           EXPECT_TRUE(stage.waitUntil([&] { return page->isSettingNewPwd(); }));
                           page->passwordView()->setText("secret-9");
                           EXPECT_TRUE(stage.driver->tapText("确定"));
                           return page;
                       }),
        accountWaitRow("Joining", "registerInfoNew",
                       [](ChangeAnswerFixture& stage) {
                           // The page gets its class id by way of the shared RegisterModel.
                           // SecondParent sets the id again for itself, so it does not rely on
                           // this row having run first.
                           RegisterModel::shared().setClassId("101");
                           const auto page =
                               JoinInfoViewController::initWithInfoList_isTeacher(waitRelations(), false);
                           stage.push(page);
                           EXPECT_TRUE(stage.driver->type(page->nameView()->textField(), "小明"));
                           EXPECT_TRUE(stage.driver->tapText("下一步"));
                           return page;
                       }),
        accountWaitRow("SecondParent", "registerSecondParent",
                       [](ChangeAnswerFixture& stage) {
                           RegisterModel::shared().setAccount(kWaitPhone);
                           RegisterModel::shared().setClassId("101");
                           // The status describes the other side of the request: its phone ends in
                           // 8, while the account set above ends in 7, and it names the student.
                           RegisterStatusModel status;
                           status.status = "3";
                           status.phone = "13700000008";
                           status.studentName = "小明";
                           const auto page = SmsCodeViewController::initWithVerifySecondParent(status);
                           stage.push(page);
                           EXPECT_TRUE(stage.driver->type(page->codeView()->textField(), "4321"));
                           EXPECT_TRUE(stage.driver->tapText("下一步"));
                           return page;
                       }),
        accountWaitRow("ProfileEdit", "updateUserSettingNew",
                       [](ChangeAnswerFixture& stage) -> std::shared_ptr<BaseViewController> {
                           // A parent renames her child in the personal-detail editor and submits.
                           ChangeAnswerFixture::logInAs("3");
                           os::UserDefaults::standard()->setObject(KEY_REMOTEID,
                                                                   ChangeAnswerFixture::kUserId);
                           // Registered before the push, so the reply is ready when the editor
                           // asks for its settings. It describes one class with one child, whose
                           // callname 1 equals the callid of 爸爸 in the usercall list.
                           stage.answer("getUserSetting", [](const ServerCall&) {
                               return nlohmann::json{{"result", "1"},
                                                     {"username", "李家长"},
                                                     {"tel", kWaitPhone},
                                                     {"usercall", {{{"callid", "1"}, {"called", "爸爸"}}}},
                                                     {"classinfo",
                                                      {{{"school", "一小"},
                                                        {"classid", "101"},
                                                        {"classname", "一班"},
                                                        {"childrenid", "9001"},
                                                        {"childrenname", "李小明"},
                                                        {"callname", "1"}}}}};
                           });
                           const auto editor = ui::make<EditDetailViewController>();
                           stage.push(editor);
                           // The row tapped below is in section 1, which exists only once arrData
                           // has a second entry.
                           EXPECT_TRUE(stage.waitUntil([&] { return editor->arrData().size() > 1; }));
                           // The save has not been sent yet, so every reply can be waited for
                           // here. This keeps a late one from arriving in the middle of the
                           // rename.
                           EXPECT_TRUE(stage.waitForEveryReply());
                           // The child's name is the third row of the first class section.
                           EXPECT_TRUE(editor->tableInfo()->tapRow({1, 2}));
                           const auto prompt = stage.driver->find<CommonAlertView>();
                           // The prompt is checked by hand because the next line uses its input
                           // view, and an EXPECT alone would carry on into a null pointer.
                           if (!prompt || !prompt->inputView()) {
                               ADD_FAILURE() << "no name prompt";
                               // The lambda spells out its return type so that this nullptr and
                               // the editor pointer below can both be returned; type deduction
                               // would reject the two different types.
                               return nullptr;
                           }
                           prompt->inputView()->setText("李明明");
                           EXPECT_TRUE(stage.driver->tapText("确定"));
                           // Gives the prompt a second to go away, since the submit button belongs
                           // to the page beneath it.
                           stage.driver->advance(1.0);
                           // This tap sends the save; the earlier one on the prompt only took over
                           // the new name.
                           EXPECT_TRUE(stage.driver->tapText("提交"));
                           return editor;
                       }),
        accountWaitRow("Opening", "openEducation",
                       [](ChangeAnswerFixture& stage) {
                           // Only the account is put in RegisterModel here; unlike Joining and
                           // SecondParent, this row sets no class id.
                           RegisterModel::shared().setAccount(kWaitPhone);
                           const auto page = ParentOrderViewController::initWithInfoList(waitRelations());
                           stage.push(page);
                           EXPECT_TRUE(stage.driver->type(page->nameView()->textField(), "小明"));
                           EXPECT_TRUE(stage.driver->tapText("开通Lumesca"));
                           return page;
                       }),
    };
}

}  // namespace lumesca::test
