/*
 * Presents the send menu over a navigation controller and checks what each entry reports and when
 * the menu closes. A listener takes the place of the presenting page: it records the choice and,
 * for the three composers, pushes the screen too, so closing is tested together with a push.
 * presentMenu() builds the whole setting afresh, which gives each call an empty record. Visitors,
 * hidden entries and a menu without a delegate are the special cases.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/AddSendViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

// Records each choice and, like the pages that present the menu, pushes the composer it names.
class SendMenuListener : public AddSendViewControllerDelegate {
  public:
    explicit SendMenuListener(std::shared_ptr<ui::NavigationController> navigation)
        : navigation_(std::move(navigation)) {}
    void sendHomeworkBtnActionDelegate(ui::Control*) override { choose("HomeworkViewController"); }
    void sendNotificationBtnActionDelegate(ui::Control*) override {
        choose("SendNotificationViewController");
    }
    void sendCommentBtnActionDelegate(ui::Control*) override { choose("SendCommentViewController"); }
    // This choice and the next are recorded without pushing a screen, so the tests also cover a
    // menu that closes with nothing opened after it.
    void sendOfficeMessageBtnActionDelegate(ui::Control*) override { chosen.push_back("office"); }
    void manageModelBtnActionDelegate(ui::Control*) override { chosen.push_back("templates"); }

    std::vector<std::string> chosen;

  private:
    // The class name doubles as the recorded choice and as the key for the registry, so a composer
    // must be registered under exactly this name to be created.
    void choose(const std::string& className) {
        chosen.push_back(className);
        navigation_->pushViewController(ui::ClassRegistry::shared().create<ui::ViewController>(className),
                                        true);
    }
    std::shared_ptr<ui::NavigationController> navigation_;
};

class SendMenuTest : public ComposerTest {
  protected:
    // The driver is set up on the new navigation controller, so it must come after it. If the menu
    // is not registered, the result is null and nothing is presented, which callers check or would
    // trip over. The pending work is run so that the menu is up on return.
    std::shared_ptr<AddSendViewController> presentMenu() {
        root = ui::make<ui::ViewController>();
        navigation = ui::make<ui::NavigationController>(root);
        driver.emplace(navigation);
        listener = std::make_shared<SendMenuListener>(navigation);
        auto menu = ui::ClassRegistry::shared().create<AddSendViewController>("AddSendViewController");
        EXPECT_TRUE(menu) << "the menu is registered by name";
        if (menu) {
            menu->setDelegate(listener);
            navigation->presentViewController(menu, true);
            driver->runPending();
        }
        return menu;
    }

    std::shared_ptr<SendMenuListener> listener;
};

TEST_F(SendMenuTest, AnEntryReportsItsChoiceAndTheMenuCloses) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"发作业", "HomeworkViewController"},
        {"发通知", "SendNotificationViewController"},
        {"发评语", "SendCommentViewController"},
        {"办公短信", "office"},
        {"模板管理", "templates"}};
    for (const auto& [title, choice] : entries) {
        auto menu = presentMenu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(driver->tapText(title)) << title;
        driver->runPending();
        // Comparing with a list of one entry also catches a choice that is reported twice.
        EXPECT_EQ(listener->chosen, std::vector<std::string>{choice}) << title;
        EXPECT_FALSE(navigation->presentedViewController()) << title << " closes the menu";
    }
}

TEST_F(SendMenuTest, AVisitorGetsTheAlertAndTheMenuStaysUntilClosed) {
    // Set before the menu is built, and cleared at the end because the setting lives outside this
    // fixture.
    LoginUserUtil::setIsVisitor(true);
    auto menu = presentMenu();
    ASSERT_TRUE(driver->tapText("发通知"));
    ASSERT_TRUE(driver->findByText(AddSendViewController::kVisitorText));
    EXPECT_TRUE(listener->chosen.empty());
    // The tap led to the alert in place of a report, and the menu under it must be the very same
    // one, not a new one.
    EXPECT_EQ(navigation->presentedViewController(), menu);
    ASSERT_TRUE(answerCommonAlert(0));
    EXPECT_FALSE(driver->find<CommonAlertView>());

    ASSERT_TRUE(driver->tap(menu->backPreviousView));
    advance(1.0);  // the animated dismissal
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(listener->chosen.empty());
    LoginUserUtil::setIsVisitor(false);
}

TEST_F(SendMenuTest, HiddenEntriesLeaveTheFirstRowInPlaceAndAMenuWithoutDelegateOnlyCloses) {
    auto menu = presentMenu();
    // A copy of the frame, taken before hideButtons(), so the later comparison sees whether the
    // remaining row moved.
    const auto homeworkFrame = menu->sendHomework.button->frame();
    menu->hideButtons();
    for (const auto* entry : {&menu->sendOfficeMessage, &menu->manageModel}) {
        EXPECT_TRUE(entry->button->isHidden() && entry->image->isHidden() && entry->label->isHidden());
    }
    EXPECT_EQ(menu->sendHomework.button->frame(), homeworkFrame);
    EXPECT_FALSE(driver->tapText("办公短信"));

    // Takes the delegate away while the listener lives on, so its empty record shows that the tap
    // went unreported.
    menu->setDelegate({});
    ASSERT_TRUE(driver->tapText("发评语"));
    driver->runPending();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_TRUE(listener->chosen.empty());
}

}  // namespace
}  // namespace lumesca::test
