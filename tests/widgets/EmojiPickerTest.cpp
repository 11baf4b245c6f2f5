/*
 * Checks the emoji grids and the panel that holds them by pressing their buttons in a window and
 * comparing the image name, code, position and kind reported for each press. The grids read the
 * shared emoji table and build their buttons in queued work after being shown, so a test installs
 * its table first, then shows the view and runs that work before looking for buttons. The panel
 * relays the picks of whichever grid is on show to its own delegate.
 */
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ComponentFixture.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "widgets/SelectEmojiScrollerView.h"
#include "widgets/SelectEmojiSection.h"
#include "widgets/SelectJSEmojiView.h"

namespace lumesca {
namespace {

using Pick = std::tuple<std::string, std::string, std::int32_t, bool>;

// Listens to both grids and to the panel, putting all picks into one list. The last element tells
// the kinds apart: false from the emoji grid, true from the picture grid, and from the panel
// whatever flag it passes on.
class RecordedPicks : public SelectEmojiScrollerViewDelegate,
                      public SelectJSEmojiViewDelegate,
                      public SelectEmojiSectionDelegate {
  public:
    void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                    std::int32_t index) override {
        picks.emplace_back(imageName, code, index, false);
    }
    void selectedJSEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                   std::int32_t index) override {
        picks.emplace_back(imageName, code, index, true);
    }
    void selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName,
                                                             const std::string& code, std::int32_t index,
                                                             bool isJsFace) override {
        picks.emplace_back(imageName, code, index, isJsFace);
    }
    std::vector<Pick> picks;
};

class EmojiPickerTest : public test::ComponentFixture {
  protected:
    // A topic table of 50 entries, "(#e0)" -> "[e0]" and so on, in that order.
    static void installFullTopicTable() {
        // The ordered JSON type keeps insertion order, which makes entry n the emoji at position
        // n. A sorting object would put "(#e10)" before "(#e2)" and shift the positions.
        nlohmann::ordered_json table = nlohmann::ordered_json::object();
        for (int index = 0; index < 50; ++index) {
            table["(#e" + std::to_string(index) + ")"] = "[e" + std::to_string(index) + "]";
        }
        InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(table);
    }

    // Shows `view` in the driver's window and lets the queued button layout run.
    void showAndDraw(const std::shared_ptr<ui::View>& view) {
        // Layout and queued work run twice, because the first round may add or place buttons that
        // need a layout of their own.
        driver_.window()->addSubview(view);
        driver_.window()->layoutIfNeeded();
        runPending();
        driver_.window()->layoutIfNeeded();
        runPending();
    }

    test::UiDriver driver_;
};

TEST_F(EmojiPickerTest, TheEmojiGridReportsTheImageNameAndCodeOfThePressedPosition) {
    installFullTopicTable();
    auto grid = ui::make<SelectEmojiScrollerView>(ui::Rect{0, 0, 375, 216});
    const auto picks = std::make_shared<RecordedPicks>();
    grid->setM_delegate(std::weak_ptr<SelectEmojiScrollerViewDelegate>(picks));
    // The buttons do not exist until the grid is shown, so a test that skips showAndDraw finds
    // nothing to press.
    EXPECT_TRUE(grid->subviews().empty());
    showAndDraw(grid);

    std::vector<std::shared_ptr<ui::Button>> buttons;
    // Subviews that are not buttons are passed over, so the count below is of buttons alone.
    for (const auto& view : grid->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            buttons.push_back(button);
        }
    }
    // The table holds 50 entries but the grid offers 47 positions, so the last three entries have
    // no button.
    ASSERT_EQ(buttons.size(), 47u);
    // Seven columns of 375 / 7 points; position 46 is in the seventh row, fifth column.
    const double cell = 375.0 / 7;
    // Position 46 is 6 * 7 + 4, so row 6 and column 4 counted from zero. A 40-point button in a
    // cell of about 53.57 has a margin of about 6.79, which puts it near x 221.07 and y 328.21.
    EXPECT_EQ(buttons[46]->tag(), 46);
    EXPECT_NEAR(buttons[46]->frame().x(), (cell - 40) / 2 + 4 * cell, 1e-9);
    EXPECT_NEAR(buttons[46]->frame().y(), (cell - 40) / 2 + 6 * cell, 1e-9);
    EXPECT_EQ(buttons[2]->currentBackgroundImage()->name(), "[e2]");
    EXPECT_NEAR(grid->contentSize().height, 7 * cell, 1e-9);

    ASSERT_TRUE(driver_.tap(buttons[2]));
    EXPECT_FALSE(driver_.tap(buttons[46])) << "below the grid's visible rows";
    // The button's top at about 328 lies below the 216 visible points, so a tap misses it until
    // the grid has scrolled there.
    grid->scrollRectToVisible(buttons[46]->frame(), false);
    ASSERT_TRUE(driver_.tap(buttons[46]));
    EXPECT_EQ(picks->picks, (std::vector<Pick>{{"[e2]", "(#e2)", 2, false}, {"[e46]", "(#e46)", 46, false}}));
}

TEST_F(EmojiPickerTest, PositionsTheTableLacksReportNoNameAndNoCode) {
    auto grid = ui::make<SelectEmojiScrollerView>(ui::Rect{0, 0, 375, 216});
    const auto picks = std::make_shared<RecordedPicks>();
    grid->setM_delegate(std::weak_ptr<SelectEmojiScrollerViewDelegate>(picks));
    showAndDraw(grid);
    // The fixture's table has three entries, so position 10 has a button but no emoji. The press
    // still reports the position, with an empty name and an empty code.
    const auto button = std::dynamic_pointer_cast<ui::Button>(grid->viewWithTag(10));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentBackgroundImage(), nullptr);
    ASSERT_TRUE(driver_.tap(button));
    EXPECT_EQ(picks->picks, (std::vector<Pick>{{"", "", 10, false}}));
}

TEST_F(EmojiPickerTest, ThePictureGridOffersTheTenFestivalPictures) {
    auto grid = ui::make<SelectJSEmojiView>(ui::Rect{0, 0, 375, 216});
    const auto picks = std::make_shared<RecordedPicks>();
    grid->setM_delegate(std::weak_ptr<SelectJSEmojiViewDelegate>(picks));
    showAndDraw(grid);
    ASSERT_EQ(grid->subviews().size(), 10u);
    const auto last = std::dynamic_pointer_cast<ui::Button>(grid->subviews().back());
    // The tenth button has index 9, which is row 1 and column 4 in five columns of 75. With a
    // margin of (75 - 56) / 2 = 9.5 it stands at 309.5, 84.5.
    EXPECT_NEAR(last->frame().x(), (75.0 - 56) / 2 + 4 * 75, 1e-9);
    EXPECT_NEAR(last->frame().y(), (75.0 - 56) / 2 + 75, 1e-9);
    ASSERT_TRUE(driver_.tap(last));
    EXPECT_EQ(picks->picks, (std::vector<Pick>{{"[66]", "[#谢谢]", 9, true}}));
}

TEST_F(EmojiPickerTest, ThePanelPassesPicksOnAndSwitchesTabsOnlyWhenAnotherIsChosen) {
    installFullTopicTable();
    // The height of 246 is the grid's 216 plus 30 for the row of tabs beneath it.
    auto section = ui::make<SelectEmojiSection>(ui::Rect{0, 0, 375, 246});
    const auto picks = std::make_shared<RecordedPicks>();
    section->setM_delegate(std::weak_ptr<SelectEmojiSectionDelegate>(picks));
    showAndDraw(section);

    EXPECT_EQ(section->faceView()->frame(), (ui::Rect{0, 0, 375, 216}));
    EXPECT_EQ(section->btnFace()->frame(), (ui::Rect{0, 216, 60, 30}));
    EXPECT_TRUE(section->btnFace()->isSelected());
    EXPECT_EQ(section->btnEmoji(), nullptr);
    ASSERT_TRUE(driver_.tap(section->faceView()->viewWithTag(3)));

    // The selected tab pressed again changes nothing.
    ASSERT_TRUE(driver_.tap(section->btnFace()));
    EXPECT_TRUE(section->faceView()->superview());
    EXPECT_FALSE(section->JsFaceView()->superview());

    // There is no button for the picture tab here, so the switch is made by calling the handler
    // directly.
    section->EmojiClicked();
    EXPECT_FALSE(section->faceView()->superview());
    EXPECT_FALSE(section->btnFace()->isSelected());
    // The picture grid has just been put into the panel, so its buttons need another round of
    // layout and queued work before one can be pressed.
    showAndDraw(section);
    ASSERT_TRUE(driver_.tap(section->JsFaceView()->subviews().front()));
    section->FaceClicked();
    EXPECT_TRUE(section->faceView()->superview());
    EXPECT_FALSE(section->JsFaceView()->superview());

    // Both picks arrive in the order they were made, with the position inside their own grid and
    // the flag of the grid they came from.
    EXPECT_EQ(picks->picks, (std::vector<Pick>{{"[e3]", "(#e3)", 3, false}, {"[57]", "[#节日好]", 0, true}}));
}

TEST_F(EmojiPickerTest, WithoutExpansionThePictureGridIsTakenAway) {
    auto section = ui::make<SelectEmojiSection>(ui::Rect{0, 0, 375, 246});
    // The panel is not in a window here; switching tabs changes which grid has a superview, and
    // that needs no drawing.
    section->EmojiClicked();
    ASSERT_TRUE(section->JsFaceView()->superview());
    section->setIsNeedExpand(false);
    EXPECT_FALSE(section->isNeedExpand());
    EXPECT_FALSE(section->JsFaceView()->superview());
}

}  // namespace
}  // namespace lumesca
