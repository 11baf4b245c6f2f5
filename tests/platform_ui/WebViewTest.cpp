#include <gtest/gtest.h>

#include "platform/ui/ScriptContext.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "support/UiFixture.h"

namespace {

class OwnPagesOnly : public ui::WebViewDelegate {
  public:
    bool shouldStartLoad(ui::WebView&, const ui::URLRequest& request, ui::WebNavigationType type) override {
        asked.push_back(request.url);
        types.push_back(type);
        return request.url.starts_with("https://edu.example/") || request.url == "about:blank";
    }
    void didStartLoad(ui::WebView&) override { events.push_back("start"); }
    void didFinishLoad(ui::WebView&) override { events.push_back("finish"); }
    void didFailLoad(ui::WebView&, const std::string& error) override { events.push_back("fail " + error); }
    std::vector<std::string> asked;
    std::vector<ui::WebNavigationType> types;
    std::vector<std::string> events;
};

class WebViewTest : public lumesca::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        web->setDelegate(pages);
    }
    std::shared_ptr<ui::WebView> web = ui::make<ui::WebView>(ui::Rect{0, 64, 375, 603});
    std::shared_ptr<OwnPagesOnly> pages = std::make_shared<OwnPagesOnly>();
};

TEST_F(WebViewTest, LoadsAreRecordedAndDecidedByTheDelegate) {
    ui::URLRequest post{"https://edu.example/pay",
                        "POST",
                        "orderId=12&fee=990",
                        {{"Content-Type", "application/x-www-form-urlencoded"}}};
    EXPECT_TRUE(web->loadRequest(post));
    EXPECT_TRUE(web->isLoading());
    web->finishLoad();
    EXPECT_FALSE(web->clickLink({"http://elsewhere.example/ad"}));
    EXPECT_TRUE(web->loadHTMLString("<p>hi</p>"));
    web->failLoad("offline");
    ASSERT_EQ(web->loads().size(), 2u);
    EXPECT_EQ(web->loads()[0].request, post);
    EXPECT_EQ(web->loads()[1].html, "<p>hi</p>");
    EXPECT_EQ(pages->events, (std::vector<std::string>{"start", "finish", "start", "fail offline"}));
    EXPECT_EQ(pages->types[1], ui::WebNavigationType::LinkClicked);
    EXPECT_TRUE(web->goBack());
    EXPECT_EQ(web->request()->url, "https://edu.example/pay");
    EXPECT_EQ(pages->types.back(), ui::WebNavigationType::BackForward);
}

TEST_F(WebViewTest, ScriptsGetTheTestsAnswers) {
    web->setScriptResponder([](const std::string& script) -> std::optional<std::string> {
        if (script == "document.title") {
            return "成绩单";
        }
        return std::nullopt;
    });
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "成绩单");
    EXPECT_EQ(web->stringByEvaluatingJavaScript("navigator.userAgent"), ui::WebView::kDefaultUserAgent);
    EXPECT_EQ(web->stringByEvaluatingJavaScript("unknown()"), "");
    EXPECT_EQ(web->evaluatedScripts().size(), 3u);
}

TEST_F(WebViewTest, APageCallingANativeFunctionReachesItWithItsArguments) {
    web->loadRequest({"https://edu.example/invite"});
    std::vector<std::string> received;
    web->scriptContext()->setFunction("toRegisterInviteSchool",
                                      [&](const std::vector<std::string>& arguments) {
                                          received = arguments;
                                          return std::string("ok");
                                      });
    EXPECT_EQ(web->scriptContext()->call("toRegisterInviteSchool", {"school-7", "张老师"}), "ok");
    EXPECT_EQ(received, (std::vector<std::string>{"school-7", "张老师"}));
    EXPECT_FALSE(web->scriptContext()->call("missing").has_value());
    // A new page has a fresh script world.
    web->loadRequest({"https://edu.example/other"});
    EXPECT_FALSE(web->scriptContext()->hasFunction("toRegisterInviteSchool"));
}

TEST_F(WebViewTest, ItsScrollViewTracksContentAndStartsAtTheTopOfEachPage) {
    web->layoutIfNeeded();
    web->scrollView()->setContentSize({375, 2000});
    web->scrollView()->setContentOffset({0, 500});
    web->loadRequest({"https://edu.example/next"});
    EXPECT_EQ(web->scrollView()->contentOffset(), (ui::Point{0, 0}));
    EXPECT_EQ(web->scrollView()->frame().size, (ui::Size{375, 603}));
}

TEST_F(WebViewTest, AFetchedPageShowsOnlyForTheLoadByAddressUnderWay) {
    const std::string fetched =
        "<html><head><title>课程表</title></head><body><img src=\"img/week.png\"><p>第一节 "
        "语文</p></body></html>";
    EXPECT_FALSE(web->showFetchedPage(fetched)) << "no load under way";
    ASSERT_TRUE(web->loadHTMLString("<title>本地</title>"));
    EXPECT_FALSE(web->showFetchedPage(fetched)) << "a page given as text is not replaced";
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "本地");

    ASSERT_TRUE(web->loadRequest({"https://edu.example/syllabus/appKcb?userId=5001"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "")
        << "nothing shows before the page is in";
    ASSERT_TRUE(web->showFetchedPage(fetched));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "课程表");
    EXPECT_GT(std::stoi(web->stringByEvaluatingJavaScript("document.body.offsetHeight")), 0);
    EXPECT_EQ(web->displayedText(), "") << "its text is read once the page has finished loading";

    web->finishLoad();
    EXPECT_EQ(web->displayedText(), "第一节 语文");
    EXPECT_FALSE(web->showFetchedPage("<title>迟到的</title>")) << "a finished load takes no more markup";
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "课程表");
}

}  // namespace
