/*
 * Covers the list widgets: tables with refresh controls, placeholder views, a table that swallows
 * touches to hide the keyboard, and a row that moves clear of the keyboard. Widgets are built
 * through their own factories or put in a driven window, then checked by frame, text and what
 * reached a recording delegate. The listener and the form owner below count those calls, so a test
 * can tell a call that was made from one that was not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/BaseTableView.h"
#include "widgets/BaseTableViewCell.h"
#include "widgets/EmptyTipView.h"
#include "widgets/RemindUnDataView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

using ListsTest = test::UiFixture;

// Stands in for both the refresh delegate and the search delegate. The views are kept as bare
// addresses for comparing identity, so they must not be dereferenced once a view may be gone.
class RefreshListener : public sdk::RefreshViewDelegate, public EmptyTipViewDelegate {
  public:
    void refreshViewBeginRefreshing(sdk::RefreshBaseView& view) override { begun.push_back(&view); }
    void searchBtnClicked() override { ++searches; }
    std::vector<const sdk::RefreshBaseView*> begun;
    int searches = 0;
};

// Looks at direct children alone, in subview order, and skips those of other types. The order
// matters to the callers, which pick a picture or label by its index.
template <class T>
std::vector<std::shared_ptr<T>> childrenOf(const ui::View& view) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& child : view.subviews()) {
        if (auto typed = std::dynamic_pointer_cast<T>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

TEST_F(ListsTest, TheTableCarriesTheControlsAskedForEachReportingToTheController) {
    auto listener = std::make_shared<RefreshListener>();
    struct Case {
        bool pullDown;
        bool pullUp;
    };
    // All four combinations are built, so a header that depended on the footer flag, or the
    // reverse, would show up.
    for (const auto flags : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        auto table = SpeCommonTableView::
            initWithFrame_Style_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withViewController(
                {0, 64, 375, 553}, ui::TableViewStyle::Grouped, flags.pullDown, flags.pullUp, true, listener);
        EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
        EXPECT_EQ(table->frame(), (ui::Rect{0, 64, 375, 553}))
            << "the bottom-bar flag leaves the frame alone";
        EXPECT_EQ(table->_header() != nullptr, flags.pullDown);
        EXPECT_EQ(table->_footer() != nullptr, flags.pullUp);
        // The control that was not asked for is null and is skipped; its absence is already
        // checked above.
        for (const auto& control : {table->_header(), table->_footer()}) {
            if (control) {
                EXPECT_EQ(control->scrollView(), table);
                EXPECT_EQ(control->delegate(), listener);
            }
        }
    }
    // The pointer to the table is a temporary that ends with this statement. The copied header
    // pointer keeps the header alive for the refresh below.
    auto header =
        SpeCommonTableView::
            initWithFrame_Style_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withViewController(
                {0, 64, 375, 553}, ui::TableViewStyle::Plain, true, false, false, listener)
                ->_header();
    header->beginRefreshing();
    EXPECT_EQ(listener->begun, std::vector<const sdk::RefreshBaseView*>{header.get()});
}

TEST_F(ListsTest, TheChatTableHasAHistoryHeaderThatTheChatScreenDrives) {
    auto table = SpeCommonTableView::initWithFrame({0, 64, 375, 553});
    EXPECT_EQ(table->style(), ui::TableViewStyle::Plain);
    ASSERT_NE(table->_header(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<sdk::RefreshHeaderView>(table->_header()), nullptr);
    EXPECT_EQ(table->_header()->scrollView(), table);
    // The header is attached to the table but reports to nobody, unlike the headers of the long
    // factory, which get the listener as their delegate.
    EXPECT_EQ(table->_header()->delegate(), nullptr);
    EXPECT_EQ(table->_footer(), nullptr);
    EXPECT_EQ(SpeCommonTableView::initWithFrame_style({}, ui::TableViewStyle::Grouped)->_header(), nullptr);
}

TEST_F(ListsTest, TheTipPlaceholdersPutThePictureAndTheTipSideBySideOrStacked) {
    auto sideBySide = EmptyTipView::initWithFrame_WithTip({0, 64, 375, 603}, "暂无数据");
    EXPECT_EQ(sideBySide->backgroundColor(), ui::Color::rgb(235, 235, 235));
    const auto picture = childrenOf<ui::ImageView>(*sideBySide).at(0);
    const auto tip = childrenOf<ui::Label>(*sideBySide).at(0);
    EXPECT_EQ(picture->image()->name(), "noDatadefault");
    // The picture starts 40 left of the middle, at 187.5 - 40 = 147.5, and ends at 184.5. The tip
    // starts 10 right of the middle, at 197.5. Both are centred on the same height, (603 - 38) / 2
    // and (603 - 30) / 2, in the view's own coordinates, so the 64 of its frame plays no part.
    EXPECT_EQ(picture->frame(), (ui::Rect{375 / 2.0 - 40, (603 - 38) / 2.0, 37, 38}));
    EXPECT_EQ(tip->frame(), (ui::Rect{375 / 2.0 + 10, (603 - 30) / 2.0, 375, 30}));
    EXPECT_EQ(tip->text(), "暂无数据");
    EXPECT_EQ(tip->textAlignment(), ui::TextAlignment::Left);
    EXPECT_EQ(tip->textColor(), ui::Color::rgb(186, 186, 186));

    auto stacked = EmptyTipView::initWithOrderFrame_WithTip({0, 0, 375, 500}, "暂无订单,下拉刷新");
    const auto stackedPicture = childrenOf<ui::ImageView>(*stacked).at(0);
    const auto stackedTip = childrenOf<ui::Label>(*stacked).at(0);
    // Stacked, the picture is centred across and lifted by 20: y is 231 - 20 = 211. It ends at
    // 249, and the tip follows 10 lower, at 259.
    EXPECT_EQ(stackedPicture->frame(), (ui::Rect{(375 - 37) / 2.0, (500 - 38) / 2.0 - 20, 37, 38}));
    EXPECT_EQ(stackedTip->frame().y(), stackedPicture->frame().maxY() + 10);
    EXPECT_EQ(stackedTip->textAlignment(), ui::TextAlignment::Center);
}

TEST_F(ListsTest, TheSearchPlaceholderReportsItsButtonAndEveryCopyIsANewSearchPlaceholder) {
    auto root = ui::make<ui::ViewController>();
    test::UiDriver driver(root);
    auto tipView = EmptyTipView::initWithFrame_WithTip({0, 64, 375, 603}, "暂无数据");
    // The copy takes over neither the frame nor the tip form of its source. It has an empty frame
    // and three pictures, the same number as the search form built below.
    auto copy = tipView->copyWithZone();
    EXPECT_EQ(copy->frame(), ui::Rect{});
    EXPECT_EQ(childrenOf<ui::ImageView>(*copy).size(), 3u);

    auto search = EmptyTipView::initWithFrame(root->view()->bounds());
    root->view()->addSubview(search);
    const auto icons = childrenOf<ui::ImageView>(*search);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0]->frame(), (ui::Rect{100, 60, 30, 30}));
    // The first icon ends at 100 + 30 = 130. The gap after it is (375 - 290) / 2 = 42.5, which
    // puts the second at 172.5.
    EXPECT_EQ(icons[1]->frame().x(), 130 + (375 - 290) / 2.0);
    EXPECT_EQ(icons[2]->image()->name(), "tabbar_bottom4_un");
    EXPECT_NE(driver.findByText("你可以搜索到新闻,学习,答疑相关内容"), nullptr);

    EXPECT_TRUE(driver.tapText("搜索")) << "without a delegate the press does nothing";
    auto listener = std::make_shared<RefreshListener>();
    search->setDelegate(listener);
    EXPECT_TRUE(driver.tapText("搜索"));
    EXPECT_EQ(listener->searches, 1);
}

// A form's owner: two rows of a table, which hides the keyboard when the table is touched.
class FormOwner : public ui::TableViewDataSource, public ui::TableViewDelegate, public BaseTableViewDelegate {
  public:
    int numberOfRows(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override {
        auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText(indexPath.row == 0 ? "姓名" : "电话");
        return cell;
    }
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override { ++selections; }
    // Counts the call even when there is no field, so a test can check the report apart from its
    // effect on the keyboard.
    void onHideBoardKey() override {
        ++hides;
        if (field) {
            field->resignFirstResponder();
        }
    }
    std::shared_ptr<ui::TextField> field;
    int hides = 0;
    int selections = 0;
};

TEST_F(ListsTest, ATouchOnAFormsTableHidesTheKeyboardAndReachesNoRow) {
    auto screen = ui::make<ui::ViewController>();
    test::UiDriver driver(screen);
    auto owner = std::make_shared<FormOwner>();
    auto table = ui::make<BaseTableView>(ui::Rect{0, 64, 375, 400});
    table->setDataSource(owner);
    table->setTableDelegate(owner);
    // This delegate is separate from the table delegate set above. The touch is reported here,
    // while didSelectRow stays uncalled although the owner is registered for both.
    table->setM_delegate(owner);
    owner->field = ui::make<ui::TextField>(ui::Rect{10, 500, 200, 30});
    screen->view()->addSubview(table);
    screen->view()->addSubview(owner->field);
    table->reloadData();
    // The field must really hold the focus first; otherwise the later check that it lost it would
    // pass without proving anything.
    ASSERT_TRUE(owner->field->focus());

    ASSERT_TRUE(driver.tapText("电话"));
    EXPECT_EQ(owner->hides, 1);
    EXPECT_EQ(owner->selections, 0) << "the touch goes no further";
    EXPECT_FALSE(owner->field->isFirstResponder());

    // Without an owner a touch does nothing at all.
    table->setM_delegate({});
    // Both counts keep their values from the first tap. Removing the owner stops the report but
    // does not let the touch through to row selection.
    ASSERT_TRUE(driver.tapText("姓名"));
    EXPECT_EQ(owner->hides, 1);
    EXPECT_EQ(owner->selections, 0);
}

TEST_F(ListsTest, TheRemarkIsOneCentredLineAcrossTheViewsMiddle) {
    const auto remark = RemindUnDataView::initWithFrame_remindStr({0, 64, 320, 300}, "暂无数据");
    const auto& label = remark->remindLabel();
    EXPECT_EQ(label->superview(), remark);
    EXPECT_EQ(label->frame(), (ui::Rect{0, 130, 320, 40}));
    EXPECT_EQ(label->text(), "暂无数据");
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(label->font(), ui::Font::system(18));
    EXPECT_EQ(label->textColor(), ui::Color::black());
    EXPECT_EQ(remark->remindLabel(), label) << "made once";
    EXPECT_TRUE(remark->remindStr().empty()) << "the view does not fill it";
}

// A field whose bottom edge is less than 216 above the row's bottom makes the row rise by the
// difference. A gap of 200 gives 216 - 200 = 16, and 215.5 gives 0.5. At exactly 216 or more the
// row stays put.
TEST_F(ListsTest, ARowGrowsUpwardClearOfTheKeyboardWhileItsFieldIsEdited) {
    struct Case {
        double fieldBottomGap;  // from the field's bottom edge to the row's bottom edge
        double moved;
    };
    for (const auto& keep : {Case{200, 16}, Case{215.5, 0.5}, Case{216, 0}, Case{300, 0}}) {
        SCOPED_TRACE(keep.fieldBottomGap);
        auto root = ui::make<ui::ViewController>();
        test::UiDriver driver(root);
        auto row = ui::make<BaseTableViewCell>();
        row->setFrame({0, 400, 375, 260});
        // The field is 30 high, so this y leaves exactly the wanted gap below it. For a gap of 300
        // it is negative, -70, which puts the field above the row's top edge and still keeps the
        // arithmetic exact.
        auto field = ui::make<ui::TextField>(ui::Rect{10, 260 - keep.fieldBottomGap - 30, 200, 30});
        field->setTag(5);
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(row));
        row->contentView()->addSubview(field);
        root->view()->addSubview(row);

        ASSERT_TRUE(field->focus());
        // What the top edge loses the height gains, so the bottom edge stays at 660: with a move
        // of 16 the row is at 384 and 276 high.
        EXPECT_EQ(row->frame(), (ui::Rect{0, 400 - keep.moved, 375, 260 + keep.moved}));
        // The tag of the edited field is stored when the row has moved. Without a move it stays
        // -1, a value that matches neither field tag used in these tests.
        EXPECT_EQ(row->prewTag(), keep.moved > 0 ? 5 : -1);
        field->resignFirstResponder();
        // The old frame must come back after a move and must also survive an edit that moved
        // nothing.
        EXPECT_EQ(row->frame(), (ui::Rect{0, 400, 375, 260}));
    }
}

TEST_F(ListsTest, EndingAnotherFieldsEditLeavesTheRowWhereItMoved) {
    auto root = ui::make<ui::ViewController>();
    test::UiDriver driver(root);
    auto row = ui::make<BaseTableViewCell>();
    row->setFrame({0, 400, 375, 100});
    auto first = ui::make<ui::TextField>(ui::Rect{10, 10, 200, 30});
    auto second = ui::make<ui::TextField>(ui::Rect{10, 50, 200, 30});
    first->setTag(1);
    second->setTag(2);
    for (const auto& field : {first, second}) {
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(row));
        row->contentView()->addSubview(field);
    }
    root->view()->addSubview(row);

    ASSERT_TRUE(first->focus());
    // The first field ends at 10 + 30 = 40 in a row 100 high, which leaves a gap of 60. The row
    // therefore rises by 216 - 60 = 156, to y = 244.
    const double moved = 216 - (100 - 40);
    EXPECT_EQ(row->frame().y(), 400 - moved);
    // The delegate method is called directly, so the first field keeps its focus and the row sees
    // an end of editing with tag 2 while tag 1 moved it. Moving focus between the fields would
    // start a second edit as well and blur the result.
    row->textFieldDidEndEditing(*second);
    EXPECT_EQ(row->frame().y(), 400 - moved) << "only the field that moved the row moves it back";
}

}  // namespace
}  // namespace lumesca
