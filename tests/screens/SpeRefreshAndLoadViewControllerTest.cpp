/*
 * Exercises the base class of the refreshing list screens through a small subclass that records
 * its page requests and start-up steps. A header refresh asks for the first page, a footer refresh
 * for more rows, and reloadDataAndStopIndicator ends both; a refresh left unanswered ends by
 * time-out. The first request is queued for the next main loop turn, so tests either run that turn
 * with runPending or rely on it not having run. The rest covers the table's frame, the empty view,
 * the side menu delegate and what is left when the screen goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewFinder.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/EmptyTipView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

using Options = SpeRefreshAndLoadViewController::Options;

// A list screen as the features write them: it records what it is asked for and when its parts ran.
class NoticeList : public SpeRefreshAndLoadViewController {
  public:
    explicit NoticeList(Options options) : SpeRefreshAndLoadViewController(options) {}

    void init() override {
        // The base runs first, so the step recorded after it shows what the base has already built
        // when a subclass's own set-up begins.
        SpeRefreshAndLoadViewController::init();
        steps.push_back(tableView() && isViewLoaded() ? "init, view loaded" : "init, no view");
    }
    void viewDidLoad() override {
        SpeRefreshAndLoadViewController::viewDidLoad();
        steps.push_back("viewDidLoad");
    }
    // Only records: true for a reload from the top, false for more rows. It never answers, so a
    // refresh goes on until the test calls reloadDataAndStopIndicator or the time-out comes.
    void requestData(bool isHeader) override { requests.push_back(isHeader); }

    std::vector<std::string> steps;
    std::vector<bool> requests;
};

// Stands in for the screen that holds the list and writes down, in order, the side menu calls
// passed on to it.
class ListContainer : public BaseViewControllerDelegate {
  public:
    void onShowSliderView() override { events.push_back("show menu"); }
    void dragWithDirect_withCurrentTabIndex(unsigned direction, int index) override {
        events.push_back("drag " + std::to_string(direction) + " on " + std::to_string(index));
    }
    std::vector<std::string> events;
};

// The three flags are pull down, load more and bottom bar, in that order.
Options pullingBothWays() {
    return SpeRefreshAndLoadViewController::
        initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
            ui::TableViewStyle::Plain, true, true, false);
}

class SpeRefreshAndLoadViewControllerTest : public test::UiFixture {
  protected:
    // Made once the main loop is fresh, so that the list's first turn is not thrown away with the last
    // test's.
    void SetUp() override {
        UiFixture::SetUp();
        list = ui::make<NoticeList>(pullingBothWays());
    }

    std::shared_ptr<sdk::RefreshBaseView> header() const { return list->tableView()->_header(); }
    std::shared_ptr<sdk::RefreshBaseView> footer() const { return list->tableView()->_footer(); }
    // The first page asked for on the first turn and answered.
    void answerFirstPage() {
        // The turn lets the automatic first refresh ask for its page, and the reload ends that
        // refresh. Clearing the record lets a test compare requests with only those it causes
        // itself.
        runPending();
        list->reloadDataAndStopIndicator();
        list->requests.clear();
    }

    test::ScopedSdkState sdk;
    std::shared_ptr<NoticeList> list;
};

TEST_F(SpeRefreshAndLoadViewControllerTest, TheSubclassViewLoadsInsideTheBaseInitialiser) {
    // The base initialiser loads the view, so the subclass's viewDidLoad runs before the rest of
    // its own init. Whatever a subclass's viewDidLoad uses must therefore be ready before it calls
    // the base init.
    EXPECT_EQ(list->steps, (std::vector<std::string>{"viewDidLoad", "init, view loaded"}));
    EXPECT_EQ(list->tableView()->superview(), list->view());
    EXPECT_EQ(list->view()->subviews().back(), list->tableView()) << "above the bar";
    EXPECT_EQ(list->tableView()->frame(), (ui::Rect{0, 64, 375, 603}));
    ASSERT_TRUE(list->meDataSource && list->otherDataSource && list->allDataSource);
    EXPECT_TRUE(list->meDataSource->empty());
    EXPECT_FALSE(list->m_arrData);
    EXPECT_EQ(header()->delegate(), list);
    EXPECT_EQ(footer()->delegate(), list);
}

// The frames reach down to 667, or to 617 with a bottom bar, which takes 50. A custom navigation
// height gets 20 added for the top edge: 84 gives y = 104 and height 667 - 104 = 563, while 44
// gives the usual 64. The three data stores exist only when the screen was set up without a custom
// height.
TEST_F(SpeRefreshAndLoadViewControllerTest, TheTableLeavesRoomForTheBarsAskedFor) {
    struct Case {
        Options options;
        ui::Rect frame;
        bool stores;
    };
    using Base = SpeRefreshAndLoadViewController;
    const std::vector<Case> cases{
        {Base::initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
             ui::TableViewStyle::Grouped, false, false, true),
         {0, 64, 375, 553},
         true},
        {Base::
             initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withIsCustomNavigatiionHeight(
                 ui::TableViewStyle::Plain, false, true, false, 84),
         {0, 104, 375, 563},
         false},
        {Base::
             initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar_withIsCustomNavigatiionHeight(
                 ui::TableViewStyle::Plain, true, false, true, 44),
         {0, 64, 375, 553},
         false},
    };
    for (const auto& shape : cases) {
        auto screen = ui::make<NoticeList>(shape.options);
        SCOPED_TRACE(ui::toString(shape.frame));
        EXPECT_EQ(screen->tableView()->frame(), shape.frame);
        EXPECT_EQ(screen->tableView()->style(), shape.options.style);
        EXPECT_EQ(screen->meDataSource.has_value(), shape.stores);
        EXPECT_EQ(screen->otherDataSource.has_value(), shape.stores);
        EXPECT_EQ(screen->allDataSource.has_value(), shape.stores);
    }
}

TEST_F(SpeRefreshAndLoadViewControllerTest, AListWithAHeaderAsksForItsFirstPageOnTheNextTurnByItself) {
    // The queued turn has not run yet. A request made inside the initialiser would reach a
    // subclass whose own init is still unfinished.
    EXPECT_TRUE(list->requests.empty()) << "not inside the initialiser";
    runPending();
    EXPECT_EQ(list->requests, std::vector<bool>{true});
    EXPECT_TRUE(header()->isRefreshing());

    // Without a header there is no automatic first page, so such a screen has to ask for it
    // itself.
    auto footerOnly = ui::make<NoticeList>(
        SpeRefreshAndLoadViewController::
            initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
                ui::TableViewStyle::Plain, false, true, false));
    runPending();
    EXPECT_TRUE(footerOnly->requests.empty());
}

TEST_F(SpeRefreshAndLoadViewControllerTest, PullingDownReloadsAndPullingUpLoadsMoreUntilTheReplyEndsBoth) {
    test::UiDriver driver(ui::make<ui::NavigationController>(list));
    answerFirstPage();

    // A negative y moves the content down and uncovers the header; a positive one, as used further
    // on, uncovers the footer.
    ASSERT_TRUE(list->tableView()->drag({0, -90}));
    EXPECT_EQ(list->requests, std::vector<bool>{true});
    list->reloadDataAndStopIndicator();
    EXPECT_FALSE(header()->isRefreshing());

    ASSERT_TRUE(list->tableView()->drag({0, 90}));
    EXPECT_EQ(list->requests, (std::vector<bool>{true, false}));
    EXPECT_TRUE(footer()->isRefreshing());
    // Starts the header while the footer is still refreshing, so that a single reply has to stop
    // both.
    header()->beginRefreshing();
    list->reloadDataAndStopIndicator();
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_FALSE(footer()->isRefreshing());
}

TEST_F(SpeRefreshAndLoadViewControllerTest, TheRefreshControlsHideBeyondTheEndsOfTheListUntilPulledIntoView) {
    // With a bottom bar the table ends above the screen's bottom, so the load-more strip under its content
    // lies over the bar unless the table clips it.
    auto barred = ui::make<NoticeList>(
        SpeRefreshAndLoadViewController::
            initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
                ui::TableViewStyle::Plain, true, true, true));
    barred->setTitle("通知");
    test::UiDriver driver(ui::make<ui::NavigationController>(barred));
    // The automatic first refresh has to be over before looking, since a refreshing header is held
    // in view.
    runPending();
    barred->reloadDataAndStopIndicator();
    const ui::ViewFinder finder(driver.window());
    // Compares whole texts among those the finder reports as seen, so a label that is clipped or
    // covered must not turn up here.
    const auto seen = [&finder](const std::string& text) {
        const auto texts = finder.seenTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(seen("通知"));
    EXPECT_FALSE(seen("下拉刷新")) << "above the content, where the title is";
    EXPECT_FALSE(seen("上拉加载更多")) << "below the content, where the bottom bar is";

    ASSERT_TRUE(barred->tableView()->drag({0, -90}));
    EXPECT_TRUE(seen("刷新中")) << "held in view while it refreshes";
    EXPECT_TRUE(seen("通知"));
}

TEST_F(SpeRefreshAndLoadViewControllerTest, ARefreshWhoseReplyNeverComesEndsThirtySecondsAfterItBegan) {
    runPending();
    // The refresh began in the turn above, so 29.9 s is just inside the limit and the next 0.1 s
    // reaches 30.
    advance(29.9);
    EXPECT_TRUE(header()->isRefreshing());
    advance(0.1);
    EXPECT_FALSE(header()->isRefreshing());
}

TEST_F(SpeRefreshAndLoadViewControllerTest, AnEarlierRefreshesTimeOutDoesNotCutALaterRefreshShort) {
    answerFirstPage();  // began at 0, answered at once
    advance(20);
    // Begins at 20 s. The first refresh's time-out would fall at 30 s, but the check at 35 s still
    // finds this one running; it ends at 20 + 30 = 50 s.
    header()->beginRefreshing();
    advance(15);  // 35 s after the first refresh began
    EXPECT_TRUE(header()->isRefreshing()) << "only 15 s into this refresh";
    advance(15);
    EXPECT_FALSE(header()->isRefreshing()) << "30 s into this refresh";

    // A load of more rows restarts the time-out on the header too.
    header()->beginRefreshing();
    advance(20);
    // The footer starts 20 s into the header's refresh, which moves the header's end to 20 + 30 =
    // 50 s. At 40 s it therefore still runs, and the last 10 s end it.
    footer()->beginRefreshing();
    advance(20);
    EXPECT_TRUE(header()->isRefreshing());
    advance(10);
    EXPECT_FALSE(header()->isRefreshing());
}

TEST_F(SpeRefreshAndLoadViewControllerTest, TheListsEmptyViewLiesOverTheTableBelowItsHeaderView) {
    ASSERT_NE(list->m_emptyView, nullptr);
    EXPECT_EQ(list->m_emptyView->frame(), (ui::Rect{0, 64, 375, 603}));
    EXPECT_EQ(list->m_emptyView->superview(), nullptr) << "made, not shown";

    list->tableView()->setTableHeaderView(ui::make<ui::View>(ui::Rect{0, 0, 375, 100}));
    list->showEmptyWith("暂无通知");
    // Shown twice on purpose: the count below has to stay at one, so a repeated empty reply does
    // not stack views.
    list->showEmptyWith("暂无通知");
    std::size_t shown = 0;
    for (const auto& child : list->tableView()->subviews()) {
        shown += std::dynamic_pointer_cast<EmptyTipView>(child) != nullptr;
    }
    EXPECT_EQ(shown, 1u);
    EXPECT_EQ(list->m_emptyView->superview(), list->tableView());
    // Now placed in the table's own coordinates: it starts under the header view's 100 and keeps
    // 603 - 100 = 503 of the height.
    EXPECT_EQ(list->m_emptyView->frame(), (ui::Rect{0, 100, 375, 503}));
    EXPECT_EQ(list->m_emptyView->backgroundColor(), ui::Color::white());

    list->showOrderEmptyView();
    EXPECT_EQ(list->m_emptyView->backgroundColor(), ui::Color::rgb(240, 240, 240));
    bool tipShown = false;
    for (const auto& child : list->m_emptyView->subviews()) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(child);
        tipShown = tipShown || (label && label->text() == "暂无订单,下拉刷新");
    }
    EXPECT_TRUE(tipShown);

    // The control passed in decides the kind of request: the header gives true and removes the
    // empty view, the footer gives false. The queued first request has not run in this test, so
    // only these two are recorded.
    list->startRequestData(header().get());
    EXPECT_EQ(list->m_emptyView->superview(), nullptr) << "a reload from the top takes the empty view away";
    list->startRequestData(footer().get());
    EXPECT_EQ(list->requests, (std::vector<bool>{true, false}));

    // Unlike showEmptyWith, this puts the empty view on the screen's view and not inside the
    // table.
    list->showEmptyView();
    EXPECT_EQ(list->m_emptyView->superview(), list->view());
}

TEST_F(SpeRefreshAndLoadViewControllerTest, SideMenuRequestsGoToTheContainer) {
    auto container = std::make_shared<ListContainer>();
    // Without a delegate the call has to pass quietly; the container, set only afterwards, records
    // a single "show menu".
    list->onShowSliderView();
    list->m_delegate = container;
    list->onShowSliderView();
    // The view's tag serves as the tab index reported with a swipe. In "drag 2 on 2" the first
    // number is the left direction and the second is this tag.
    list->view()->setTag(2);
    auto swipe = ui::make<ui::SwipeGestureRecognizer>();
    swipe->setDirection(ui::SwipeDirection::Left);
    list->Swipe(*swipe);
    EXPECT_EQ(container->events, (std::vector<std::string>{"show menu", "drag 2 on 2"}));
}

TEST_F(SpeRefreshAndLoadViewControllerTest, AListThatGoesAwayLeavesItsControlsUnboundAndItsTimeOutUnfired) {
    runPending();
    const auto keptHeader = header();
    // Keeps the table alive past the screen, so that the header's null scroll view below comes
    // from being unbound and not from the table having been destroyed.
    const auto table = list->tableView();
    list.reset();
    EXPECT_EQ(keptHeader->delegate(), nullptr);
    EXPECT_EQ(keptHeader->scrollView(), nullptr);
    // The header's refresh would have timed out by now. It still counts as refreshing, which shows
    // that the pending time-out went with the screen.
    advance(30);
    EXPECT_TRUE(keptHeader->isRefreshing()) << "no time-out of a screen that is gone";
}

}  // namespace
}  // namespace lumesca
