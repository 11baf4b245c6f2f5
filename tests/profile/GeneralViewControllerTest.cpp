/*
 * Checks the general settings screen through its drawn table. The test class creates the
 * controller by its class name, shows it in the window and reaches a switch through the cell the
 * table made for its row. Taps go through the driver, and the results are read back both from the
 * switch and from the text in the standard user defaults. open() must run before switchAt(), which
 * reads the screen that open() stored.
 */
#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "profile/GeneralViewCell.h"
#include "profile/GeneralViewController.h"

namespace lumesca::test {
namespace {

class GeneralViewControllerTest : public ProfileScreenFixture {
  protected:
    // The switch of a row as the screen draws it: the table makes its cells when the window lays out.
    std::shared_ptr<ui::Switch> switchAt(int row) const {
        driver.window()->layoutIfNeeded();
        const auto cell =
            std::dynamic_pointer_cast<GeneralViewCell>(screen->generalTableView()->cellForRow({0, row}));
        // A missing cell, or one of another class, gives null, so a test asserts on the switch
        // before it uses it.
        return cell ? cell->settingTableViewCellSwitch() : nullptr;
    }

    std::shared_ptr<GeneralViewController> open() {
        screen = std::dynamic_pointer_cast<GeneralViewController>(
            ui::ClassRegistry::shared().createController("GeneralViewController"));
        show(screen);
        return screen;
    }

    std::shared_ptr<GeneralViewController> screen;
};

TEST_F(GeneralViewControllerTest, SwitchesShowAndStoreTheirOwnSetting) {
    // The word "yes" is stored text but not "1": the vibration switch must still come up off, and
    // a tap on the other row must leave the word alone.
    os::UserDefaults::standard()->setObject(GeneralViewController::kVibrationKey, "yes");
    ASSERT_TRUE(open());
    ASSERT_TRUE(switchAt(0) && switchAt(1));
    EXPECT_FALSE(switchAt(0)->isOn());
    EXPECT_FALSE(switchAt(1)->isOn());
    EXPECT_EQ(switchAt(0)->tag(), GeneralViewController::kVoiceSwitchTag);
    EXPECT_EQ(switchAt(1)->tag(), GeneralViewController::kVibrationSwitchTag);
    EXPECT_EQ(switchAt(0)->onTintColor(), ui::Color::rgb(53, 195, 169));

    // Turning the voice switch on stores "1"; turning it off stores "0" rather than removing the
    // key.
    ASSERT_TRUE(driver.tap(switchAt(0)));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(GeneralViewController::kVoiceKey), "1");
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(GeneralViewController::kVibrationKey), "yes");
    EXPECT_TRUE(switchAt(0)->isOn());
    ASSERT_TRUE(driver.tap(switchAt(0)));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(GeneralViewController::kVoiceKey), "0");
    EXPECT_FALSE(switchAt(0)->isOn());
}

TEST_F(GeneralViewControllerTest, TheSwitchRowsLieUnderAClearHeaderBand) {
    ASSERT_TRUE(open());
    auto& table = *screen->generalTableView();
    table.layoutIfNeeded();
    const auto band = table.headerViewForSection(0);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->backgroundColor(), ui::Color::clear());
    EXPECT_GT(band->frame().height(), 0);
    // The first row starts exactly where the band ends, so the band takes up space above the rows
    // instead of covering them.
    EXPECT_EQ(table.rectForRow({0, 0}).minY(), band->frame().maxY());
    EXPECT_EQ(table.rectForFooter(0).height(), 0);
}

}  // namespace
}  // namespace lumesca::test
