#include <gtest/gtest.h>

#include "app/HeadlessWebPages.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "support/UiFixture.h"

namespace {

class FinishCounter : public ui::WebViewDelegate {
  public:
    void didFinishLoad(ui::WebView&) override { ++finished; }
    int finished = 0;
};

class HeadlessWebPagesTest : public lumesca::test::UiFixture {
  protected:
    std::shared_ptr<ui::WebView> shownWebView() {
        auto web = ui::make<ui::WebView>(ui::Rect{0, 64, 375, 300});
        web->setDelegate(counter);
        window->addSubview(web);
        return web;
    }
    std::shared_ptr<ui::Window> window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<FinishCounter> counter = std::make_shared<FinishCounter>();
};

TEST_F(HeadlessWebPagesTest, ShownPagesGivenAsTextFinishOnceAndPagesByAddressKeepLoading) {
    window->makeKeyAndVisible();
    const auto html = shownWebView();
    ASSERT_TRUE(html->loadHTMLString("<p>家长会</p>"));
    const auto data = shownWebView();
    ASSERT_TRUE(data->loadData({"<p>签字</p>", "text/html", "utf-8"}, "about:blank"));
    const auto byAddress = shownWebView();
    ASSERT_TRUE(byAddress->loadRequest({"https://edu.example/about"}));
    const auto notShown = ui::make<ui::WebView>(ui::Rect{0, 0, 375, 300});
    ASSERT_TRUE(notShown->loadHTMLString("<p>未显示</p>"));

    const lumesca::app::HeadlessWebPages pages;
    EXPECT_TRUE(html->isLoading()) << "a page finishes a moment after it starts, not within its load call";
    advance(lumesca::app::HeadlessWebPages::kCheckInterval);
    EXPECT_FALSE(html->isLoading());
    EXPECT_FALSE(data->isLoading());
    EXPECT_TRUE(byAddress->isLoading()) << "nothing fetches a page by its address here";
    EXPECT_TRUE(notShown->isLoading());
    advance(lumesca::app::HeadlessWebPages::kCheckInterval * 4);
    EXPECT_EQ(counter->finished, 2) << "each page finishes once";

    ASSERT_TRUE(html->loadHTMLString("<p>家长会改期</p>"));
    advance(lumesca::app::HeadlessWebPages::kCheckInterval);
    EXPECT_EQ(counter->finished, 3) << "a page loaded again finishes again";
}

TEST_F(HeadlessWebPagesTest, NothingIsFinishedWithoutAKeyWindow) {
    const auto web = ui::make<ui::WebView>(ui::Rect{0, 0, 375, 300});
    window->addSubview(web);
    ASSERT_TRUE(web->loadHTMLString("<p>家长会</p>"));
    EXPECT_EQ(lumesca::app::HeadlessWebPages::finishTextPages(), 0);
    EXPECT_TRUE(web->isLoading());
}

}  // namespace
