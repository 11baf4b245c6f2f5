/*
 * Loads small pages into a web view, taps their links and form buttons, and checks the address or
 * body of the request that follows. The fixture puts the web view on a screen that the driver
 * shows; show and showData load markup, finish the load, lay out the window and empty the
 * delegate's record. The delegate agrees to every load, so a tap's request is both recorded and
 * started, and a page has to be shown again before the next tap on it. Pages that move on by
 * themselves are checked by advancing the driver's time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebView.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

// Keeps whole requests rather than addresses, because the posted form is checked by its body.
class LinkRecorder : public ui::WebViewDelegate {
  public:
    bool shouldStartLoad(ui::WebView&, const ui::URLRequest& request, ui::WebNavigationType) override {
        asked.push_back(request);
        return true;
    }
    std::vector<ui::URLRequest> asked;
};

constexpr const char* kSchoolPage = "https://edu.example/school/index.html";

// A page shown in a key window and tapped as a person taps it.
class WebPageLinksTest : public lumesca::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        web->setDelegate(links);
        screen->view()->addSubview(web);
    }

    // The window is laid out before the web view, so the page is laid out within the place the
    // window gives it. The record is emptied last because loading the page asks the delegate too,
    // and that question must not pass for a tap's.
    void settle() {
        driver.window()->layoutIfNeeded();
        web->layoutIfNeeded();
        links->asked.clear();
    }

    // Shows `html` as the page at `address`, with a paragraph of its own so that its links' words are not
    // all the page's.
    void show(const std::string& html, const std::string& address = kSchoolPage) {
        ASSERT_TRUE(web->loadHTMLString(html + "<p>页尾</p>", address));
        web->finishLoad();
        settle();
    }

    // Shows `bytes` as a page handed in the character set `charset`.
    void showData(const std::string& bytes, const std::string& charset) {
        ASSERT_TRUE(web->loadData({bytes, "text/html", charset}, kSchoolPage));
        web->finishLoad();
        settle();
    }

    // Where the finger lands at `point` of the web view, as a person taps it there.
    bool tapAt(ui::Point point) {
        const auto onWindow = web->convertPoint(point, driver.window().get());
        return driver.tap(driver.window()->hitTest(onWindow));
    }

    // With nothing asked this is an empty string, so a comparison fails with both texts shown
    // instead of reading the end of an empty list.
    std::string askedURL() const { return links->asked.empty() ? std::string() : links->asked.back().url; }

    std::shared_ptr<ui::WebView> web = ui::make<ui::WebView>(ui::Rect{0, 0, 375, 600});
    std::shared_ptr<LinkRecorder> links = std::make_shared<LinkRecorder>();
    std::shared_ptr<ui::ViewController> screen = ui::make<ui::ViewController>();
    // Built from the screen, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    lumesca::test::UiDriver driver{screen};
};

TEST_F(WebPageLinksTest, AddressesWithSpacesOrCharactersOutsideAsciiArePercentEncoded) {
    struct Case {
        const char* name;
        const char* html;
        const char* tapped;
        const char* asked;
    };
    // A relative address resolves against the directory of kSchoolPage, so "next page.html" lands
    // under /school/. Each UTF-8 byte outside ASCII becomes one escape, as 活 becomes %E6%B4%BB,
    // while the separators /, ?, = and # stay. A written %20 must not turn into %2520, nor %26
    // into a bare & that would split the query.
    const std::vector<Case> cases{
        {"a space in a link", "<a href=\"next page.html\">下一页</a>", "下一页",
         "https://edu.example/school/next%20page.html"},
        {"Chinese in a link's path and query", "<a href=\"/活动/规则.html?班级=五年级#说明\">规则</a>", "规则",
         "https://edu.example/%E6%B4%BB%E5%8A%A8/%E8%A7%84%E5%88%99.html?"
         "%E7%8F%AD%E7%BA%A7=%E4%BA%94%E5%B9%B4%E7%BA%A7#%E8%AF%B4%E6%98%8E"},
        {"an escape already written stays", "<a href=\"a%20b.html?x=1%262\">已编码</a>", "已编码",
         "https://edu.example/school/a%20b.html?x=1%262"},
        {"spaces around the address", "<a href=\"  news.html \">新闻</a>", "新闻",
         "https://edu.example/school/news.html"},
        {"a form's action", "<form action=\"查 询\"><input name=q value=1><input type=submit value=查找></form>",
         "查找", "https://edu.example/school/%E6%9F%A5%20%E8%AF%A2?q=1"},
    };
    for (const auto& link : cases) {
        SCOPED_TRACE(link.name);
        show(link.html);
        ASSERT_TRUE(driver.tapText(link.tapped)) << driver.dump();
        EXPECT_EQ(askedURL(), link.asked);
    }

    ui::WebPage page("<img src=\"banner 1.png\" width=10 height=10><img src=\"图/横幅.png\" width=10 height=10>",
                     kSchoolPage);
    page.layout({375, 600});
    // The expected addresses stand in byte order, not in the order of the markup: % sorts before
    // b.
    EXPECT_EQ(page.missingWebPictures(),
              (std::vector<std::string>{"https://edu.example/school/%E5%9B%BE/%E6%A8%AA%E5%B9%85.png",
                                        "https://edu.example/school/banner%201.png"}))
        << "the pictures are asked for at addresses the HTTP client takes";
}

TEST_F(WebPageLinksTest, AGbkPagesFormsAndQueriesGoOutInGbk) {
    // "五年级" and "搜索" in GBK.
    const std::string grade = "\xCE\xE5\xC4\xEA\xBC\xB6";
    const std::string search = "\xCB\xD1\xCB\xF7";
    const std::string gradeSent = "%CE%E5%C4%EA%BC%B6";
    // The button's word also stands in a plain paragraph, and the link's word is also the value of
    // both text fields, so the taps below have to reach the one that answers.
    const std::string page = "<p>" + search + "</p><a href=\"list.html?grade=" + grade + "\">" + grade +
                             "</a><form action=\"find\"><input name=q value=\"" + grade +
                             "\"><input type=submit value=\"" + search + "\"></form>"
                             "<form method=post action=\"find\"><input name=q value=\"" + grade +
                             " &#9731;\"><button>OK</button></form>";
    for (const char* charset : {"GBK", "gb2312"}) {
        SCOPED_TRACE(charset);
        showData(page, charset);
        ASSERT_TRUE(driver.tapText("五年级")) << driver.dump();
        EXPECT_EQ(askedURL(), "https://edu.example/school/list.html?grade=" + gradeSent);
        // The tap above started a load of list.html, so the page is handed in again before its
        // form is tapped.
        showData(page, charset);
        ASSERT_TRUE(driver.tapText("搜索"));
        EXPECT_EQ(askedURL(), "https://edu.example/school/find?q=" + gradeSent);
        showData(page, charset);
        ASSERT_TRUE(driver.tapText("OK"));
        ASSERT_FALSE(links->asked.empty());
        // The space goes as +, and the reference &#9731; has its &, # and ; escaped as %26, %23
        // and %3B while its digits stay.
        EXPECT_EQ(links->asked.back().body, "q=" + gradeSent + "+%26%239731%3B")
            << "a character GBK does not hold goes as its reference, as browsers send it";
    }

    show("<form action=\"find\"><input name=q value=\"五年级\"><input type=submit value=搜索></form>");
    ASSERT_TRUE(driver.tapText("搜索"));
    EXPECT_EQ(askedURL(), "https://edu.example/school/find?q=%E4%BA%94%E5%B9%B4%E7%BA%A7")
        << "a UTF-8 page still sends UTF-8";
}

TEST_F(WebPageLinksTest, ALinkToAPlaceInThePageScrollsThereAndSendsNothing) {
    // Without a body margin the blocks of 2000, 2000 and 1000 put "rules" at 2000 and the named
    // link at 4000. The page is 5000 high in a view of 600, so even 4000 can be scrolled to the
    // top. The second link writes 底部 percent-encoded and the name attribute writes it plainly, so
    // the two match only once decoded.
    const std::string page =
        "<body style=\"margin:0\"><div style=\"height:2000px\"><a href=\"#rules\">看规则</a></div>"
        "<div id=\"rules\" style=\"height:2000px\">规则说明 <a href=\"#%E5%BA%95%E9%83%A8\">到底部</a></div>"
        "<a name=\"底部\"></a><div style=\"height:1000px\"><a href=\"#\">回到顶部</a></div></body>";
    // The prize centre: a signed page posted for, where a new load would not be signed.
    ASSERT_TRUE(web->loadRequest({"https://prize.example/center?sign=1", "POST", "token=t"}));
    // Markup can be handed over only while a load by address is under way, hence after loadRequest
    // and before finishLoad.
    ASSERT_TRUE(web->showFetchedPage(page));
    web->finishLoad();
    settle();
    const auto loads = web->loads().size();

    ASSERT_TRUE(driver.tapText("看规则"));
    EXPECT_EQ(askedURL(), "https://prize.example/center?sign=1#rules") << "the container is still asked";
    EXPECT_EQ(web->scrollView()->contentOffset().y, 2000);
    ASSERT_TRUE(driver.tapText("到底部"));
    EXPECT_EQ(web->scrollView()->contentOffset().y, 4000) << "by the name of the link there";
    ASSERT_TRUE(driver.tapText("回到顶部"));
    EXPECT_EQ(web->scrollView()->contentOffset().y, 0);
    EXPECT_EQ(web->loads().size(), loads) << "nothing is sent";
    EXPECT_FALSE(web->isLoading());
    EXPECT_NE(web->displayedText().find("规则说明"), std::string::npos);

    show("<a href=\"index.html?page=2#rules\">下一页</a><p id=rules>规则</p>");
    ASSERT_TRUE(driver.tapText("下一页"));
    EXPECT_EQ(web->loads().back().request.url, "https://edu.example/school/index.html?page=2#rules")
        << "another query is another page";
}

TEST_F(WebPageLinksTest, APageMovesOnInEveryFormOfRefreshHtmlReads) {
    struct Case {
        const char* content;
        double seconds;
        const char* next;  // empty: the page stays; "index.html": the page loads itself again
    };
    // A delay counts in whole seconds, so 2.9 waits 2. A quoted address ends at its closing quote,
    // which drops the b after 'a.html', while an unquoted one keeps its inner space as %20.
    // Without a number in front, or with a negative one, the page stays; a delay alone loads the
    // same page again.
    const std::vector<Case> cases{
        {"5; next.html", 5, "next.html"},
        {"0; URL = 'next.html'", 0, "next.html"},
        {"0;url=&quot;next.html&quot;", 0, "next.html"},
        {"3,next.html", 3, "next.html"},
        {"  2.9  ;  Url  =  next.html", 2, "next.html"},
        {"1 next page.html", 1, "next%20page.html"},
        {"1; url='a.html' b", 1, "a.html"},
        {"next.html", 0, ""},
        {"-1; url=next.html", 0, ""},
        {"5", 5, "index.html"},
        {" 2 ; ", 2, "index.html"},
    };
    for (const auto& refresh : cases) {
        SCOPED_TRACE(refresh.content);
        show(std::string("<meta http-equiv=\"Refresh\" content=\"") + refresh.content + "\"><p>稍候</p>");
        const auto loads = web->loads().size();
        if (refresh.seconds > 0) {
            // For a delay of 3 this stops at 2.9 and the next step reaches 3.1, so the load has to
            // fall between the two.
            driver.advance(refresh.seconds - 0.1);
            EXPECT_EQ(web->loads().size(), loads) << "not before its delay";
        }
        driver.advance(0.2);
        if (*refresh.next == '\0') {
            EXPECT_EQ(web->loads().size(), loads);
        } else {
            ASSERT_EQ(web->loads().size(), loads + 1);
            EXPECT_EQ(web->loads().back().request.url, std::string("https://edu.example/school/") + refresh.next);
            // Only a page given as text carries its markup in the record; it is finished here to
            // show that loading itself again brings back the same words.
            if (web->loads().back().html) {
                web->finishLoad();
                settle();
                EXPECT_EQ(web->displayedText(), "稍候页尾") << "the page it shows again";
            }
        }
    }
}

// The engine puts boxes of its own around table parts that lack a table, row or cell around them; what they
// hold is the page's all the same.
TEST_F(WebPageLinksTest, ALinkInsideTheBoxesTheEngineAddsToATableAnswersATap) {
    struct Case {
        const char* name;
        const char* html;
    };
    const std::vector<Case> cases{
        {"a row in a table's heading",
         "<table><thead><tr><td><a href=\"/week\">课表</a></td></tr></thead></table>"},
        {"a cell a style sheet makes",
         "<div><span style=\"display:table-cell\"><a href=\"/week\">课表</a></span></div>"},
        {"words in a row a style sheet makes",
         "<div style=\"display:table-row\"><a href=\"/week\">课表</a></div>"},
    };
    for (const auto& table : cases) {
        SCOPED_TRACE(table.name);
        show(table.html);
        const auto words = driver.findAllByText("课表");
        ASSERT_EQ(words.size(), 1U) << driver.dump();
        // Tapping by place instead of by text makes the hit test from the window find the link
        // through the boxes around it.
        ASSERT_TRUE(tapAt({words.front()->frame().midX(), words.front()->frame().midY()})) << driver.dump();
        EXPECT_EQ(askedURL(), "https://edu.example/week");
    }
}

TEST_F(WebPageLinksTest, EveryBoxALinkLaysOutAnswersATap) {
    struct Case {
        const char* name;
        const char* html;
        ui::Point tapped;  // away from the link's words
        const char* asked;
    };
    // The points count on the zero body margin below. The block is 150 high plus 20 of padding
    // above and below, 190 in all, so y = 140 is inside it and far under its words. The other two
    // points fall in the picture of 300 by 120 and in the block 100 high.
    const std::vector<Case> cases{
        {"a block link's own box",
         "<a href=\"/ad\" style=\"display:block;height:150px;padding:20px\">广告</a>",
         {300, 140},
         "https://edu.example/ad"},
        {"a picture in a link",
         "<a href=\"/banner\"><img src=\"https://pics.example/b.png\" width=\"300\" height=\"120\"> 横幅</a>",
         {100, 60},
         "https://edu.example/banner"},
        {"a block inside a link",
         "<a href=\"/card\"><div style=\"height:100px;border:1px solid\"><span>卡片</span></div></a>",
         {300, 80},
         "https://edu.example/card"},
    };
    for (const auto& link : cases) {
        SCOPED_TRACE(link.name);
        show(std::string("<body style=\"margin:0\">") + link.html + "<p>别处</p></body>");
        ASSERT_TRUE(tapAt(link.tapped)) << driver.dump();
        EXPECT_EQ(askedURL(), link.asked);
    }

    show("<body style=\"margin:0;width:200px\"><p>前面的字 前面的字 <a href=\"/two\">跨两行的 链接文字 跨两行的 链接文字</a> 后面</p>"
         "<p>别处</p></body>");
    // The body is only 200 wide, so the link breaks over lines; each line's box is found by the
    // text of the whole link.
    const auto parts = driver.findAllByText("跨两行的 链接文字 跨两行的 链接文字");
    ASSERT_GE(parts.size(), 2U) << "one box a line" << driver.dump();
    // The point is at the left edge, level with the link's first line. The tap may land on
    // something there, so the check fails only if it also asked for a load.
    EXPECT_FALSE(tapAt({2, parts.front()->frame().midY()}) && !links->asked.empty())
        << "the words before a link on its first line are no part of it";
}

}  // namespace
