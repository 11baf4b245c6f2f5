/*
 * Drives a pull-to-refresh header and a load-more footer with simulated drags and direct calls.
 * The fixture binds both to one table and gives them the same delegate, so the delegate's list
 * shows which control fired and how often. A drag past an edge moves a control through its states,
 * tells the delegate and widens the table's inset to keep the control in view; ending the refresh
 * gives the inset back. Two tests step outside this pattern: one binds a subclass to its own
 * scroll view, one unbinds the header.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace sdk::test {
namespace {

// Keeps plain addresses in the order the controls began; they are compared by identity and own
// nothing.
class ListScreen : public RefreshViewDelegate {
  public:
    void refreshViewBeginRefreshing(RefreshBaseView& view) override { begun.push_back(&view); }
    std::vector<const RefreshBaseView*> begun;
};

// A header that only changes how its states look, and holds itself further down while refreshing.
class HistoryHeader : public RefreshHeaderView {
  public:
    // The old state has to be read before the base call, which replaces it. Setting the same state
    // again returns early and records nothing. The base's text is saved before the label is
    // overwritten, so the list shows what the base wrote while the label ends with the subclass's
    // words.
    void setState(RefreshState state) override {
        const RefreshState old = this->state();
        RefreshBaseView::setState(state);
        if (state == old) {
            return;
        }
        seenByBase.push_back(statusLabel()->text());
        if (state == RefreshState::Refreshing) {
            statusLabel()->setText("正在加载");
        }
    }
    std::vector<std::string> seenByBase;
};

class RefreshControlTest : public SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // With 1200 points of content in a frame 500 high, the lowest resting offset is 700, where
        // the pull-up test starts.
        table->setContentSize({320, 1200});
        header->attachTo(table);
        footer->attachTo(table);
        header->setDelegate(screen);
        footer->setDelegate(screen);
    }

    std::shared_ptr<ui::ScrollView> table = ui::make<ui::ScrollView>(ui::Rect{0, 64, 320, 500});
    std::shared_ptr<RefreshHeaderView> header = ui::make<RefreshHeaderView>();
    std::shared_ptr<RefreshFooterView> footer = ui::make<RefreshFooterView>();
    std::shared_ptr<ListScreen> screen = std::make_shared<ListScreen>();
};

TEST_F(RefreshControlTest, APullDownPastTheHeaderRefreshesAndHoldsItInView) {
    EXPECT_EQ(header->superview(), table);
    EXPECT_EQ(header->frame(),
              (ui::Rect{0, -RefreshBaseView::kViewHeight, 320, RefreshBaseView::kViewHeight}));

    // A negative y pulls the content down past its top edge. 40 points fall short of the trigger
    // and 90 go beyond it.
    ASSERT_TRUE(table->drag({0, -40}));
    EXPECT_TRUE(screen->begun.empty()) << "a short pull springs back";
    EXPECT_EQ(header->state(), RefreshState::Normal);

    ASSERT_TRUE(table->drag({0, -90}));
    ASSERT_EQ(screen->begun, std::vector<const RefreshBaseView*>{header.get()});
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_TRUE(header->activityView()->isSpinning());
    EXPECT_TRUE(header->arrowImage()->isHidden());
    // The inset grows by the header's height and the offset rests at minus that height, so the
    // header exactly fills the strip above the content.
    EXPECT_EQ(table->contentInset().top, RefreshBaseView::kViewHeight);
    EXPECT_EQ(table->contentOffset().y, -RefreshBaseView::kViewHeight);

    ASSERT_TRUE(table->drag({0, -100}));
    EXPECT_EQ(screen->begun.size(), 1u) << "pulling again while refreshing starts nothing";
}

TEST_F(RefreshControlTest, EndingGivesBackTheInsetAndNotesTheTime) {
    // Starting from code tells the delegate just as a drag does.
    header->beginRefreshing();
    EXPECT_EQ(screen->begun.size(), 1u);
    EXPECT_FALSE(header->lastUpdateTime());
    // Moving the clock on makes the time of the end differ from that of the start, so the check
    // below shows which one is noted.
    advance(5);
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Normal);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(header->lastUpdateTime(), now());
    // Ending once more with no refresh under way must not reach the delegate.
    header->endRefreshing();
    EXPECT_EQ(screen->begun.size(), 1u);
}

TEST_F(RefreshControlTest, APullUpPastTheEndLoadsMore) {
    // 700 is 1200 - 500, the end of the content, so a drag of 40 or 90 goes that far past it.
    table->setContentOffset({0, 700});
    ASSERT_TRUE(table->drag({0, 40}));
    EXPECT_TRUE(screen->begun.empty());
    ASSERT_TRUE(table->drag({0, 90}));
    ASSERT_EQ(screen->begun, std::vector<const RefreshBaseView*>{footer.get()});
    EXPECT_EQ(footer->frame().y(), 1200);
    EXPECT_EQ(table->contentInset().bottom, RefreshBaseView::kViewHeight);
    EXPECT_EQ(table->contentOffset().y, 700 + RefreshBaseView::kViewHeight) << "the footer stays in view";
    footer->endRefreshing();
    EXPECT_EQ(table->contentInset().bottom, 0);
}

TEST_F(RefreshControlTest, TheStatesReadAsThePersonSeesThem) {
    auto texts = [](RefreshBaseView& control) {
        // The list opens with the text shown before any change, so three state changes give four
        // texts, and the first and last are both those of Normal.
        std::vector<std::string> seen{control.statusLabel()->text()};
        for (const auto state : {RefreshState::Pulling, RefreshState::Refreshing, RefreshState::Normal}) {
            control.setState(state);
            seen.push_back(control.statusLabel()->text());
        }
        return seen;
    };
    EXPECT_EQ(texts(*header), (std::vector<std::string>{"下拉刷新", "松开即可刷新", "刷新中", "下拉刷新"}));
    EXPECT_EQ(texts(*footer),
              (std::vector<std::string>{"上拉加载更多", "松开即可加载", "加载中", "上拉加载更多"}));
    // Checked after the whole round, so a turn made on the way must be undone by the return to
    // Normal.
    EXPECT_EQ(header->arrowImage()->transform(), ui::AffineTransform::identity());
}

TEST_F(RefreshControlTest, ASubclassChangesTheLookAfterTheBase) {
    auto history = ui::make<HistoryHeader>();
    auto chat = ui::make<ui::ScrollView>(ui::Rect{0, 0, 320, 400});
    // Must come before attachTo, which records the inset in force at that moment. Refreshing then
    // gives 10 plus the header's height, and ending gives 10 rather than 0.
    chat->setContentInset({10, 0, 0, 0});
    chat->setContentSize({320, 2000});
    history->attachTo(chat);
    EXPECT_EQ(history->scrollViewOriginalInset().top, 10);

    ASSERT_TRUE(chat->drag({0, -100}));
    EXPECT_TRUE(history->isRefreshing()) << "no delegate needed to refresh";
    // One drag passes through two states, and the base has written its text for each before the
    // subclass sees it.
    EXPECT_EQ(history->seenByBase, (std::vector<std::string>{"松开即可刷新", "刷新中"}));
    EXPECT_EQ(history->statusLabel()->text(), "正在加载");
    EXPECT_EQ(chat->contentInset().top, 10 + RefreshBaseView::kViewHeight);
    history->endRefreshing();
    EXPECT_EQ(chat->contentInset().top, 10) << "back to the inset recorded when it was bound";
}

TEST_F(RefreshControlTest, ADetachedControlNoLongerFollowsItsScrollView) {
    header->detach();
    EXPECT_EQ(header->superview(), nullptr);
    // Longer than the 90 points that start a refresh in the first test, so only the unbinding
    // explains the quiet header.
    ASSERT_TRUE(table->drag({0, -100}));
    EXPECT_EQ(header->state(), RefreshState::Normal);
    EXPECT_EQ(screen->begun, std::vector<const RefreshBaseView*>{})
        << "only the footer is bound, and it was not pulled";
}

}  // namespace
}  // namespace sdk::test
