/*
 * Runs five account form screens through one scenario: wait for a field, type into it, tap the
 * form's background and check that no field is still being edited. Screens come from small
 * factories, because four are created by name through the class registry and one is built from an
 * info list. The helpers look the fields up again on each call, so they follow what the window
 * shows at that moment. The root is set and the view loaded before the clock moves, since the
 * fields are searched for through the driver.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AccountGatewayFixture.h"
#include "account/NewOrderViewController.h"
#include "account/ParentOrderViewController.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "screens/LaunchImageView.h"
#include "support/UiDriver.h"

namespace lumesca {
namespace {

// Every account form closes the keyboard when the user touches the screen outside its rows and buttons.
class FormBackgroundTapTest : public test::AccountGatewayFixture {
  protected:
    void SetUp() override {
        AccountGatewayFixture::SetUp();
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
        answerOnGateway("getCorvathCity",
                        {{"result", "1"}, {"list", {{{"city_id", "c1"}, {"city_name", "南京"}}}}});
        answerOnGateway("getSchoolList", {{"result", "1"}, {"list", nlohmann::json::array()}});
    }

    // Null means that no field can be reached yet, which the test uses as its condition for
    // waiting on.
    std::shared_ptr<ui::TextField> firstVisibleField() const {
        for (const auto& field : driver.findAll<ui::TextField>()) {
            if (field->isReachable()) {
                return field;
            }
        }
        return nullptr;
    }

    bool anyFieldEditing() const {
        for (const auto& field : driver.findAll<ui::TextField>()) {
            if (field->isFirstResponder()) {
                return true;
            }
        }
        return false;
    }

    test::UiDriver driver;
};

TEST_F(FormBackgroundTapTest, ATapOutsideTheRowsClosesTheKeyboard) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> open;
    };
    // The returned lambda keeps just the pointer, which is enough because the names are string
    // literals and live for the whole run.
    const auto byName = [](const char* name) {
        return [name] { return ui::ClassRegistry::shared().createController(name); };
    };
    const Case cases[] = {
        {"login", byName("LoginNewController")},
        {"registration", byName("RegisterNewController")},
        {"password recovery", byName("GetPasswordViewController")},
        {"city and school", byName("NewOrderViewController")},
        {"child and relation", [] { return ParentOrderViewController::initWithInfoList({}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.open();
        ASSERT_TRUE(screen);
        auto navigation = ui::make<ui::NavigationController>(screen);
        driver.setRoot(navigation);
        screen->view();
        // The login screen's splash and the city screen's form come after a wait.
        os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
        ASSERT_TRUE(waitUntil([&] { return firstVisibleField() != nullptr; }));

        ASSERT_TRUE(driver.type(firstVisibleField(), "1"));
        // Without this check the last expectation would also hold for a field that never took the
        // focus.
        ASSERT_TRUE(anyFieldEditing());
        // A touch near the bottom corner lands on no row or button.
        const auto background = screen->view()->subviews().front();
        const ui::Point corner{5, background->bounds().size.height - 5};
        // The hit test works in window coordinates, so the corner is converted first. It is a
        // separate check because the tap below is handed straight to the recognizer.
        ASSERT_EQ(driver.window()->hitTest(background->convertPoint(corner, driver.window().get())),
                  background);
        ASSERT_FALSE(background->gestureRecognizers().empty());
        auto tap =
            std::dynamic_pointer_cast<ui::TapGestureRecognizer>(background->gestureRecognizers().front());
        ASSERT_TRUE(tap && tap->simulateTap(corner));
        EXPECT_FALSE(anyFieldEditing());
        // A view still pushed up for the keyboard would have a non-zero y here.
        EXPECT_EQ(screen->view()->frame().origin.y, 0);
    }
}

}  // namespace
}  // namespace lumesca
