/*
 * Covers widgets that let a person choose: keyed entries parsed from JSON, a picker sheet, a month
 * bar, a pick-one box and a tappable list of strings. The fixture is the plain shared one, so a
 * test that needs a window makes its own UiDriver. The views hold the state, small delegates or
 * callbacks record what they report, and the tests compare those records with the rows, months or
 * indexes that were pressed.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ComponentFixture.h"
#include "foundation/DateExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "widgets/BottomPickerView.h"
#include "widgets/CustomSelectView.h"
#include "widgets/ItemChooseModel.h"
#include "widgets/SearchRecordView.h"
#include "widgets/SelectButton.h"
#include "widgets/SelectMonthView.h"

namespace lumesca {
namespace {

using ChoosersTest = test::ComponentFixture;

std::vector<std::string> keysOf(const std::vector<ItemChooseModel>& entries) {
    std::vector<std::string> keys;
    for (const auto& entry : entries) {
        keys.push_back(entry.strKey);
    }
    return keys;
}

TEST_F(ChoosersTest, EntriesAreOrderedByTheNumericValueOfTheirKeys) {
    // nlohmann::json keeps object keys in text order, which would give 1, 10, 2, 3, x. The parser
    // has to sort by number, put the key that is no number last, and turn the numeric value 7 into
    // text.
    const auto entries = ItemChooseModel::parsingDataWithResult(
        nlohmann::json{{"10", "叔叔"}, {"2", "妈妈"}, {"1", "爸爸"}, {"x", "其他"}, {"3", 7}});
    EXPECT_EQ(keysOf(entries), (std::vector<std::string>{"1", "2", "3", "10", "x"}));
    EXPECT_EQ(entries[0].strValue, "爸爸");
    EXPECT_EQ(entries[2].strValue, "7");
    // An array or a null result gives an empty list instead of an error.
    EXPECT_TRUE(ItemChooseModel::parsingDataWithResult(nlohmann::json::array()).empty());
    EXPECT_TRUE(ItemChooseModel::parsingDataWithResult(nullptr).empty());
}

// Supplies the rows as well as recording the toolbar presses. The presses are only counted: this
// owner doesn't close the sheet, so the test does that itself.
class PickerOwner : public BottomPickerViewDelegate {
  public:
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int) override { return static_cast<int>(courses.size()); }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
        // No range check is made here, so the picker must ask for rows below the count from
        // numberOfRows.
        return courses[static_cast<std::size_t>(row)];
    }
    void actionDone() override { ++done; }
    void actionCancle() override { ++cancelled; }

    std::vector<std::string> courses{"语文", "数学", "英语"};
    int done = 0;
    int cancelled = 0;
};

TEST_F(ChoosersTest, TheBottomPickerSlidesUpAndStaysAfterDoneUntilDismissed) {
    test::UiDriver driver;
    const auto owner = std::make_shared<PickerOwner>();
    auto sheet = BottomPickerView::styleDefault("选择课程");
    sheet->setDelegate(owner);
    EXPECT_EQ(sheet->labTitle()->text(), "选择课程");
    EXPECT_EQ(sheet->pickerView()->titleForRow(1, 0), "数学");

    sheet->show(nullptr);
    const double height = ui::Screen::main().height();
    EXPECT_EQ(sheet->superview(), driver.window());
    // The picker starts 216 above the bottom and the toolbar 260, which leaves the toolbar 44
    // points. The frames hold their final place right after show, without waiting for the slide.
    EXPECT_EQ(sheet->toolBar()->frame().y(), height - 260);
    EXPECT_EQ(sheet->pickerView()->frame().y(), height - 216);
    EXPECT_EQ(sheet->backgroundColor(), ui::Color::darkGray().withAlpha(0.5));

    sheet->selectRow_inComponent_animated(2, 0, false);
    EXPECT_EQ(sheet->selectedRowInComponent(0), 2);
    ASSERT_TRUE(driver.tap(sheet->doneButton()));
    EXPECT_EQ(owner->done, 1);
    advance(1);
    EXPECT_EQ(sheet->superview(), driver.window());

    ASSERT_TRUE(driver.tap(sheet->cancelButton()));
    EXPECT_EQ(owner->cancelled, 1);
    sheet->dismiss(nullptr);
    // dismiss sets the end position below the screen at once, but the sheet stays in the window
    // until the slide time has passed.
    EXPECT_EQ(sheet->toolBar()->frame().y(), height);
    EXPECT_EQ(sheet->superview(), driver.window());
    advance(BottomPickerView::kSlideDuration);
    EXPECT_EQ(sheet->superview(), nullptr);
}

class MonthListener : public SelectMonthViewDelegate {
  public:
    void previousMonthBtnActionSelectMonthViewDelegate(os::Seconds date) override { dates.push_back(date); }
    void nextMonthBtnActionSelectMonthViewDelegate(os::Seconds date) override { dates.push_back(date); }
    std::vector<os::Seconds> dates;
};

TEST_F(ChoosersTest, TheMonthBarMovesBetweenTheCurrentMonthAndTheFiveBefore) {
    auto bar = ui::make<SelectMonthView>(ui::Rect{0, 0, 320, 40});
    const auto listener = std::make_shared<MonthListener>();
    bar->setDelegate(listener);
    bar->creatSelectMonthViewItem();
    const os::Seconds start = now();

    EXPECT_EQ(bar->currentShowMonth()->text(), DateExtensions::stringWithFormat(start, "yyyy-MM"));
    EXPECT_TRUE(bar->nextMonthBtn()->isHidden());
    EXPECT_FALSE(bar->previousMonthBtn()->isHidden());

    // previousNum counts months from the current one, 0 down to -5. Started in March, five presses
    // show October of the year before, and the button for going back disappears at that limit.
    for (int press = 1; press <= 5; ++press) {
        bar->previousMonthBtnAction();
    }
    EXPECT_EQ(bar->previousNum(), -5);
    EXPECT_EQ(bar->currentShowMonth()->text(),
              DateExtensions::stringWithFormat(*DateExtensions::dateByAddingMonths(start, -5), "yyyy-MM"));
    EXPECT_TRUE(bar->previousMonthBtn()->isHidden());
    EXPECT_FALSE(bar->nextMonthBtn()->isHidden());
    // Each month sent is the same day and time, whole months earlier.
    ASSERT_EQ(listener->dates.size(), 5u);
    EXPECT_EQ(DateExtensions::stringWithFormat(listener->dates[0], "dd HH:mm:ss"),
              DateExtensions::stringWithFormat(start, "dd HH:mm:ss"));

    // One step forward, from -5 to -4, is enough to bring the back button in again; four more
    // reach 0, where the forward button hides.
    bar->nextMonthBtnAction();
    EXPECT_FALSE(bar->previousMonthBtn()->isHidden());
    for (int press = 1; press <= 4; ++press) {
        bar->nextMonthBtnAction();
    }
    EXPECT_EQ(bar->previousNum(), 0);
    EXPECT_EQ(bar->currentShowMonth()->text(), DateExtensions::stringWithFormat(start, "yyyy-MM"));
    EXPECT_TRUE(bar->nextMonthBtn()->isHidden());
}

TEST_F(ChoosersTest, ThePickOneBoxReportsTheChosenOptionAndCloses) {
    test::UiDriver driver;
    // The box shows itself on the first subview of the window, so one has to be there before show.
    driver.window()->addSubview(ui::make<ui::View>(ui::Screen::main().bounds()));
    auto box = ui::make<CustomSelectView>("选择身份", std::vector<std::string>{"老师", "家长"});
    box->addButtonWithTitle("学生");
    box->setSelectedIndex(1);
    std::vector<int> chosen;
    box->setClickHandle([&chosen](int index) { chosen.push_back(index); });
    box->show();

    EXPECT_EQ(box->superview(), driver.window()->subviews().front());
    // The option added later counts like the two from the constructor: 50 + 3 * 40 = 170.
    EXPECT_EQ(box->backView()->bounds().height(), 40 + 10 + 3 * 40);
    EXPECT_EQ(box->backView()->center(), ui::Screen::main().bounds().center());
    // Options carry the tag 100 + index, so 101 is the one preselected by setSelectedIndex(1), and
    // pressing 102 reports 2.
    const auto parent = std::dynamic_pointer_cast<SelectButton>(box->backView()->viewWithTag(101));
    ASSERT_TRUE(parent);
    EXPECT_TRUE(parent->isSelected());
    EXPECT_FALSE(std::dynamic_pointer_cast<SelectButton>(box->backView()->viewWithTag(102))->isSelected());

    ASSERT_TRUE(driver.tap(box->backView()->viewWithTag(102)));
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(box->superview(), nullptr);

    // A touch beside the options closes the box without a choice.
    box->show();
    ASSERT_TRUE(driver.tap(box->titleLabel()));
    EXPECT_EQ(box->superview(), nullptr);
    EXPECT_EQ(chosen, std::vector<int>{2});
}

class RecordPicks : public searchRecordViewDelegate {
  public:
    void searchViewTableView_didSelectRowAtIndexPath_searchContent(ui::TableView&, const ui::IndexPath&,
                                                                   const std::string& content) override {
        picked.push_back(content);
    }
    std::vector<std::string> picked;
};

TEST_F(ChoosersTest, TheStringListReportsTheTappedText) {
    test::UiDriver driver;
    auto list = ui::make<SearchRecordView>(ui::Rect{0, 0, 320, 300});
    driver.window()->addSubview(list);
    const auto picks = std::make_shared<RecordPicks>();
    list->setDelegate(picks);
    list->setRowHeight(30);
    list->setIsLabelCenter(true);
    list->setDataSource({"数学", "语文"});
    // Rows are laid out before a cell is looked up and tapped. Index path {0, 1} is the second
    // string, so its top lies one 30-point row down.
    driver.window()->layoutIfNeeded();

    const auto cell = list->searchRecord()->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(list->searchRecord()->rectForRow({0, 1}).y(), 30);
    ASSERT_TRUE(driver.tapText("语文"));
    EXPECT_EQ(picks->picked, std::vector<std::string>{"语文"});
}

}  // namespace
}  // namespace lumesca
