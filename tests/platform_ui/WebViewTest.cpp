/*
 * Checks how a web view loads, shows and submits pages, and how markup is decoded and cut down
 * before it is shown. A load has two steps that the tests drive themselves: a load call, which
 * asks the delegate, and then finishLoad or failLoad; a page's text can be read only after it has
 * finished. The first fixture calls a web view directly, and the one derived from it adds a screen
 * and a driver, so that taps reach links and forms. The last tests call the character set and
 * bounding functions without a view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScriptContext.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebPageCharset.h"
#include "platform/ui/WebPageMarkupBounds.h"
#include "platform/ui/WebView.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

// Questions are recorded before they are decided, so refused loads appear in asked and types as
// well. The two lists grow together, and one index means the same question in both; events hears
// only of loads that went ahead.
class OwnPagesOnly : public ui::WebViewDelegate {
  public:
    bool shouldStartLoad(ui::WebView&, const ui::URLRequest& request, ui::WebNavigationType type) override {
        asked.push_back(request.url);
        types.push_back(type);
        // Markup loaded without an address needs about:blank let through. Other sites and the
        // app's own schemes, such as playvideo:, are refused, which lets a test see a tap that
        // asks but does not load.
        return request.url.starts_with("https://edu.example/") || request.url == "about:blank";
    }
    void didStartLoad(ui::WebView&) override { events.push_back("start"); }
    void didFinishLoad(ui::WebView&) override { events.push_back("finish"); }
    void didFailLoad(ui::WebView&, const std::string& error) override { events.push_back("fail " + error); }
    std::vector<std::string> asked;
    std::vector<ui::WebNavigationType> types;
    std::vector<std::string> events;
};

// The web view is in no window here, which is enough for tests that call it directly.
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
    // The refused click is the second question asked, so it is types[1] below, yet it leaves no
    // entry in loads() and no event. That is why three questions end in two loads.
    EXPECT_FALSE(web->clickLink({"http://elsewhere.example/ad"}));
    EXPECT_TRUE(web->loadHTMLString("<p>hi</p>"));
    web->failLoad("offline");
    ASSERT_EQ(web->loads().size(), 2u);
    EXPECT_EQ(web->loads()[0].request, post);
    EXPECT_EQ(web->loads()[1].html, "<p>hi</p>");
    EXPECT_EQ(pages->events, (std::vector<std::string>{"start", "finish", "start", "fail offline"}));
    EXPECT_EQ(pages->types[1], ui::WebNavigationType::LinkClicked);
    // The failed page still counts as a step in the history, so going back leads to the posted
    // page, and the delegate is asked about that as well.
    EXPECT_TRUE(web->goBack());
    EXPECT_EQ(web->request()->url, "https://edu.example/pay");
    EXPECT_EQ(pages->types.back(), ui::WebNavigationType::BackForward);
}

TEST_F(WebViewTest, ScriptsGetTheTestsAnswers) {
    // Returning nullopt leaves the script to the web view, which answers navigator.userAgent with
    // its default and a script it does not know with an empty string.
    web->setScriptResponder([](const std::string& script) -> std::optional<std::string> {
        if (script == "document.title") {
            return "成绩单";
        }
        return std::nullopt;
    });
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "成绩单");
    EXPECT_EQ(web->stringByEvaluatingJavaScript("navigator.userAgent"), ui::WebView::kDefaultUserAgent);
    EXPECT_EQ(web->stringByEvaluatingJavaScript("unknown()"), "");
    // Scripts are recorded whether or not the responder answered them.
    EXPECT_EQ(web->evaluatedScripts().size(), 3u);
}

TEST_F(WebViewTest, APageCallingANativeFunctionReachesItWithItsArguments) {
    web->loadRequest({"https://edu.example/invite"});
    std::vector<std::string> received;
    // Set only once the page's load has begun, because a later load drops the functions set before
    // it. The function fills received by reference, and its result comes back through call, which
    // gives nullopt for a name that was never set.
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
    // The content is made 2000 high so that 500 is a reachable offset in a view 603 high. The
    // offset has to return to the top as soon as the next load starts, without waiting for it to
    // finish.
    web->scrollView()->setContentSize({375, 2000});
    web->scrollView()->setContentOffset({0, 500});
    web->loadRequest({"https://edu.example/next"});
    EXPECT_EQ(web->scrollView()->contentOffset(), (ui::Point{0, 0}));
    EXPECT_EQ(web->scrollView()->frame().size, (ui::Size{375, 603}));
}

// Goes through the states in order: no load, a load given as text, a load by address, and a
// finished load. Only the third accepts fetched markup, and a refusal has to leave the shown page
// as it was, which the titles read after the refusals confirm.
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
    // No responder is set in this test, so the answers come from the page itself. The height is
    // already there before the load has finished, although the text is not.
    EXPECT_GT(std::stoi(web->stringByEvaluatingJavaScript("document.body.offsetHeight")), 0);
    EXPECT_EQ(web->displayedText(), "") << "its text is read once the page has finished loading";

    web->finishLoad();
    EXPECT_EQ(web->displayedText(), "第一节 语文");
    EXPECT_FALSE(web->showFetchedPage("<title>迟到的</title>")) << "a finished load takes no more markup";
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "课程表");
}

// A page shown in a key window, tapped by a finger through the view finder.
class WebViewTapTest : public WebViewTest {
  protected:
    void SetUp() override {
        WebViewTest::SetUp();
        screen->view()->addSubview(web);
    }

    // Shows `html` as the page of the school's site and lays it out, as a screen's appearance does.
    void show(const std::string& html) {
        // The delegate is asked about this address too, so it has to be one it accepts. The record
        // is not emptied here: after one call pages->asked already holds one entry.
        ASSERT_TRUE(web->loadHTMLString(html, "https://edu.example/school/index.html"));
        web->finishLoad();
        driver.window()->layoutIfNeeded();
        web->layoutIfNeeded();
    }

    // What a form holding `fields` and the submit button "go" sends when the button is tapped.
    std::optional<std::string> submittedBody(const std::string& fields) {
        // The button is found by its value, "1", so the fields should not show that text
        // themselves. It is named go, so each body ends in go=1, and a body of go=1 alone means
        // that the fields sent nothing.
        show("<form method=post action=\"/find\">" + fields +
             "<input type=submit name=go value=1></form><p>学校</p>");
        const auto loadsBefore = web->loads().size();
        // The number of loads has to grow by exactly one; otherwise the last load would be the
        // page itself and its body would be taken for the form's.
        if (!driver.tapText("1") || web->loads().size() != loadsBefore + 1) {
            ADD_FAILURE() << driver.dump();
            return std::nullopt;
        }
        return web->loads().back().request.body;
    }

    std::shared_ptr<ui::ViewController> screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver{screen};
};

struct PageTapCase {
    const char* name;
    const char* html;
    const char* tapped;
    // Compared as a whole when the load goes ahead; for a refused one only its address can be
    // checked, against what the delegate was asked.
    ui::URLRequest asked;
    ui::WebNavigationType type;
    bool loads;
};

TEST_F(WebViewTapTest, ATapOnALinkOrAFormButtonAsksTheDelegateAndLoadsWhenItAgrees) {
    const std::string formFields =
        "<input type=hidden name=grade value=5><input name=keyword value=\"实验 小学\">"
        "<input type=checkbox name=near value=1 checked><input type=checkbox name=far value=1>";
    // A form sent by GET replaces the query of its action, so old=1 is gone and only q remains;
    // its button has no name and adds nothing. The posted form keeps its action as it is and
    // carries go=yes from its named button in the body, with the content type as a header.
    const std::vector<PageTapCase> cases{
        {"a relative link",
         "<p>通知</p><a href=\"news/1.html?from=list#top\">家长会通知</a>",
         "家长会通知",
         {"https://edu.example/school/news/1.html?from=list#top"},
         ui::WebNavigationType::LinkClicked,
         true},
        {"a link in a block with a picture-less box",
         "<h3>入学</h3><div><a href=\"/join\"><span>加入</span> 学校</a></div>",
         "加入 学校",
         {"https://edu.example/join"},
         ui::WebNavigationType::LinkClicked,
         true},
        {"a link to another site the delegate refuses",
         "<p>首页</p><a href=\"http://elsewhere.example/ad\">广告</a>",
         "广告",
         {"http://elsewhere.example/ad"},
         ui::WebNavigationType::LinkClicked,
         false},
        {"the app's own scheme reaches the delegate",
         "<p>视频</p><a href=\"playvideo:clip-9\">播放</a>",
         "播放",
         {"playvideo:clip-9"},
         ui::WebNavigationType::LinkClicked,
         false},
        {"a form sent by GET",
         "<form action=\"search?old=1\"><input type=hidden name=q value=五年级><input type=submit "
         "value=\"搜索\"></form><p>学校</p>",
         "搜索",
         {"https://edu.example/school/search?q=%E4%BA%94%E5%B9%B4%E7%BA%A7"},
         ui::WebNavigationType::FormSubmitted,
         true},
        {"a form posted",
         "<form method=post action=\"/find\"><button name=go value=yes>查找</button></form><p>学校</p>",
         "查找",
         {"https://edu.example/find",
          "POST",
          "go=yes",
          {{"Content-Type", "application/x-www-form-urlencoded"}}},
         ui::WebNavigationType::FormSubmitted,
         true},
    };
    for (const auto& tap : cases) {
        SCOPED_TRACE(tap.name);
        show(tap.html);
        const auto loadsBefore = web->loads().size();
        // Showing the page asked the delegate once already; emptied so that the single question
        // expected below is the tap's.
        pages->asked.clear();
        ASSERT_TRUE(driver.tapText(tap.tapped)) << driver.dump();
        ASSERT_EQ(pages->asked.size(), 1U);
        EXPECT_EQ(pages->asked.front(), tap.asked.url);
        EXPECT_EQ(pages->types.back(), tap.type);
        if (tap.loads) {
            ASSERT_EQ(web->loads().size(), loadsBefore + 1);
            EXPECT_EQ(web->loads().back().request, tap.asked);
            EXPECT_TRUE(web->isLoading());
        } else {
            EXPECT_EQ(web->loads().size(), loadsBefore) << "a refused link leaves the page as it was";
            EXPECT_FALSE(web->isLoading());
        }
    }

    // Fields go in the order of the markup, and the button that was tapped goes as a field of its
    // own. The space in the keyword becomes + in a body, where the path of an address would take
    // %20.
    show("<form method=post action=\"/find\">" + formFields +
         "<input type=submit name=go value=\"查找\"></form><p>学校</p>");
    ASSERT_TRUE(driver.tapText("查找"));
    EXPECT_EQ(web->loads().back().request.body,
              "grade=5&keyword=%E5%AE%9E%E9%AA%8C+%E5%B0%8F%E5%AD%A6&near=1&go=%E6%9F%A5%E6%89%BE")
        << "the form's fields go with it, a checkbox only when checked";
}

// A choice list sends what a browser sends: the chosen option, else the first; its text when it has no
// value; every chosen one of a list that takes several; nothing of a disabled list or option.
TEST_F(WebViewTapTest, AFormSendsItsChoiceListsAsABrowserDoes) {
    // The text of an option without a value is trimmed at both ends and keeps its inner space, so
    // "  五 年级 " would go as 五+年级. In a list that takes one choice the last marked option wins,
    // while a multiple list repeats its name for each: day=1&day=3. A disabled first option is
    // passed over even when the next one sits in a group.
    const struct {
        const char* name;
        const char* lists;
        const char* body;
    } cases[] = {
        {"an option marked chosen",
         "<select name=grade><option value=4>四年级<option value=5 selected>五年级</select>", "grade=5&go=1"},
        {"none marked: the first", "<select name=grade><option value=4>四年级<option value=5>五年级</select>",
         "grade=4&go=1"},
        {"an option without a value: its text", "<select name=grade><option>  五 年级 </option></select>",
         "grade=%E4%BA%94+%E5%B9%B4%E7%BA%A7&go=1"},
        {"two marked: the last",
         "<select name=grade><option value=3 selected>三<option value=4 selected>四</select>",
         "grade=4&go=1"},
        {"the first is disabled: the first that is not",
         "<select name=grade><option value=3 disabled>三"
         "<optgroup label=高><option value=4>四</optgroup></select>",
         "grade=4&go=1"},
        {"a list that takes several",
         "<select name=day multiple><option value=1 selected>一<option value=2>二<option value=3 selected>三"
         "</select>",
         "day=1&day=3&go=1"},
        {"a disabled list", "<select name=grade disabled><option value=4>四</select>", "go=1"},
        {"between other fields, in order",
         "<input name=a value=x><select name=grade><option value=5>五</select><textarea name=b>y</textarea>",
         "a=x&grade=5&b=y&go=1"},
    };
    for (const auto& form : cases) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(submittedBody(form.lists), form.body);
    }
}

// Radios, fieldsets and text areas send what a browser sends: of radios of one name only the last marked
// checked; nothing of a disabled fieldset but what its first legend holds; a text area's breaks as CR LF.
TEST_F(WebViewTapTest, AFormSendsItsRadiosFieldsetsAndTextAreasAsABrowserDoes) {
    // A later checked radio clears the earlier ones of its name even when it is disabled, so in
    // that case the name sends nothing at all. In the text area LF, CR LF and CR each become one
    // %0D%0A; the pair is not doubled. A fieldset that is not disabled still sends nothing when
    // the one around it is, unless it sits in that one's first legend.
    const struct {
        const char* name;
        const char* fields;
        const char* body;
    } cases[] = {
        {"two radios of one name checked: the last",
         "<input type=radio name=grade value=4 checked><input type=radio name=grade value=5 checked>",
         "grade=5&go=1"},
        {"radios of two names: one each",
         "<input type=radio name=a value=x checked><input type=radio name=b value=y checked>"
         "<input type=radio name=a value=z>",
         "a=x&b=y&go=1"},
        {"the last checked is disabled: nothing of its name",
         "<input type=radio name=grade value=4 checked><input type=radio name=grade value=5 checked disabled>",
         "go=1"},
        {"a disabled fieldset: nothing of it",
         "<fieldset disabled><input name=a value=x><textarea name=b>y</textarea>"
         "<select name=c><option value=z>z</select></fieldset>",
         "go=1"},
        {"a disabled fieldset: what its first legend holds",
         "<fieldset disabled><legend><input name=a value=x></legend><legend><input name=b value=y></legend>"
         "<input name=c value=z></fieldset>",
         "a=x&go=1"},
        {"a fieldset inside a disabled one",
         "<fieldset disabled><legend>说明</legend><fieldset><input name=a value=x></fieldset></fieldset>",
         "go=1"},
        {"a fieldset that is not disabled", "<fieldset><legend>说明</legend><input name=a value=x></fieldset>",
         "a=x&go=1"},
        {"a text area's lines", "<textarea name=b>one\ntwo\r\nthree\rfour</textarea>",
         "b=one%0D%0Atwo%0D%0Athree%0D%0Afour&go=1"},
    };
    for (const auto& form : cases) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(submittedBody(form.fields), form.body);
    }
}

TEST_F(WebViewTapTest, AClickScriptReachesOnlyTheAppsNativeFunctions) {
    std::vector<std::string> received;
    // The page comes first and the function after it, since loading a page clears the functions
    // set before.
    show(
        "<ul><li onclick=\"toRegisterInviteSchool('42', '实验小学');\">实验小学</li>"
        "<li><a href=\"javascript:toRegisterInviteSchool('43','二小')\">第二小学</a></li>"
        "<li onclick=\"document.cookie='x'\">别的脚本</li></ul>");
    web->scriptContext()->setFunction("toRegisterInviteSchool",
                                      [&](const std::vector<std::string>& arguments) {
                                          received = arguments;
                                          return std::string();
                                      });
    ASSERT_TRUE(driver.tapText("实验小学"));
    EXPECT_EQ(received, (std::vector<std::string>{"42", "实验小学"}));
    ASSERT_TRUE(driver.tapText("第二小学"));
    EXPECT_EQ(received, (std::vector<std::string>{"43", "二小"}));
    received.clear();
    // Whether the tap is answered is left open; what counts is that the script calls no native
    // function.
    driver.tapText("别的脚本");
    EXPECT_TRUE(received.empty());
    // The one question is the load of the page by show, so none of the three taps has asked for
    // another.
    EXPECT_TRUE(pages->asked.size() == 1U) << "a script is no load";
}

TEST_F(WebViewTapTest, APageThatMovesOnByItselfDoesSoAfterItsDelayWhileItIsShown) {
    show("<meta http-equiv=\"refresh\" content=\"3; url='next.html'\"><p>稍候</p>");
    // The delay is 3, so nothing may move at 2.9, and the load has to be there at 3.1. The page
    // itself is the first load.
    driver.advance(2.9);
    EXPECT_EQ(web->loads().size(), 1U);
    driver.advance(0.2);
    ASSERT_EQ(web->loads().size(), 2U);
    EXPECT_EQ(web->loads().back().request.url, "https://edu.example/school/next.html");
    EXPECT_EQ(pages->types.back(), ui::WebNavigationType::Other);

    show("<meta http-equiv=\"refresh\" content=\"3; url=later.html\"><p>稍候</p>");
    // Shown before the delay of the page above has run out. The 5 seconds that follow go well past
    // its 3, so a timer left over from it would put later.html last in loads().
    show("<p>别的页</p>");
    driver.advance(5);
    EXPECT_EQ(web->loads().back().html, "<p>别的页</p>") << "a page no longer shown moves nothing";
}

struct HostilePageCase {
    const char* name;
    std::string html;
};

// Repeats open, then inner, then close, so "<b>", "</b>", 2 and "x" give <b><b>x</b></b>. An empty
// close leaves the elements open, and a complete element passed as open gives siblings instead of
// nesting.
std::string webViewNested(const std::string& open, const std::string& close, int depth,
                          const std::string& inner) {
    std::string html;
    for (int level = 0; level < depth; ++level) {
        html += open;
    }
    html += inner;
    for (int level = 0; level < depth; ++level) {
        html += close;
    }
    return html;
}

TEST_F(WebViewTapTest, APageOfThousandsOfNestedElementsShowsBoundedWithItsText) {
    // The link stands after the nesting only where the nesting is closed; behind unclosed elements
    // it would be inside them, so there it goes in front. In <span><div></span> the end tag cannot
    // close the span through the open div, so each repetition goes two levels deeper. The last
    // case is flat and tests the number of elements rather than their depth.
    const std::vector<HostilePageCase> cases{
        {"50,000 nested divs", webViewNested("<div>", "</div>", 50000, "最里面") + "<a href=\"/a\">后面</a>"},
        {"4,000 nested spans",
         webViewNested("<span>", "</span>", 4000, "最里面") + "<a href=\"/a\">后面</a>"},
        {"unclosed", "<a href=\"/a\">后面</a>" + webViewNested("<b><i>", "", 3000, "最里面")},
        {"spans ended through the divs open inside them",
         "<a href=\"/a\">后面</a>" + webViewNested("<span><div></span>", "", 3000, "最里面")},
        {"behind a quote inside an unquoted attribute value",
         "<a href=\"/a\">后面</a><p title=a\"b>" + webViewNested("<div>", "</div>", 3000, "最里面") +
             "<p>\"</p>"},
        {"60,000 elements side by side", "<a href=\"/a\">后面</a>" + webViewNested("<i>", "</i>", 1, "") +
                                             webViewNested("<p></p>", "", 60000, "最里面")},
    };
    for (const auto& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        show(hostile.html);
        EXPECT_LE(web->pageNestingDepth(), ui::WebPage::kMaxNesting + 4) << "html, body and the text node";
        EXPECT_NE(web->displayedText().find("最里面"), std::string::npos) << "nothing of the text is lost";
        EXPECT_TRUE(driver.findByText("后面")) << "and what follows the nesting still answers a tap";
    }
}

TEST_F(WebViewTapTest, APageLongerThanTheLimitIsCutThere) {
    // The alt value is left open while it grows to the limit, so the cut falls inside the
    // picture's tag. Neither that tag nor the paragraph after it is then complete, and only the
    // first paragraph can show.
    std::string html = "<p>开头</p><img alt=\"";
    while (html.size() < ui::WebPage::kMaxMarkupBytes) {
        html += "通知";
    }
    html += "\"><p>末尾</p>";
    show(html);
    EXPECT_EQ(web->displayedText(), "开头");
}

struct DataCharsetCase {
    const char* name;
    std::string data;
    // Empty when the page is handed over without an encoding.
    const char* textEncoding;
    const char* textShown;
};

TEST_F(WebViewTest, MarkupHandedInAnotherCharacterSetShowsItsText) {
    // "通知" in GBK.
    const std::string gbkNotice = "\xCD\xA8\xD6\xAA";
    // In the last case the bytes are UTF-8 although the markup names gbk, so following the markup
    // would turn them into other characters. The second case has only the markup to go by.
    const std::vector<DataCharsetCase> cases{
        {"in the encoding it is handed with", "<p>" + gbkNotice + "</p>", "GBK", "通知"},
        {"in the set its markup names when handed with none",
         "<meta charset=\"gbk\"><p>" + gbkNotice + "</p>", "", "通知"},
        {"the encoding it is handed with wins over its markup's", "<meta charset=\"gbk\"><p>通知</p>",
         "UTF-8", "通知"},
    };
    for (const auto& page : cases) {
        SCOPED_TRACE(page.name);
        ASSERT_TRUE(web->loadData({page.data, "text/html", page.textEncoding}, "https://edu.example/notice"));
        web->finishLoad();
        EXPECT_EQ(web->displayedText(), page.textShown);
    }
}

struct MarkupCharsetCase {
    const char* name;
    std::string markup;
    // Written as the markup writes it, capitals included; nullopt when the markup names no set.
    std::optional<std::string> charset;
};

TEST(WebPageCharsetTest, TheMarkupsOwnCharacterSetIsFoundAsABrowsersPrescanFindsIt) {
    // The padding in the 1024-byte case is exactly kWebPageCharsetScanBytes long, so the tag
    // starts at the first byte that is not scanned. The utf-16le case can only be found by reading
    // the tag as single bytes, which shows that the page is not in a two-byte set.
    const std::vector<MarkupCharsetCase> cases{
        {"meta charset, quoted", "<html><head><meta charset=\"GBK\"></head>", "GBK"},
        {"meta charset, unquoted and self-closed", "<META CHARSET=gb2312 />", "gb2312"},
        {"http-equiv before its content",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">", "big5"},
        {"content before http-equiv", "<meta content='text/html;charset=GB18030' http-equiv='content-type'>",
         "GB18030"},
        {"a content naming a set without http-equiv names nothing",
         "<meta name=\"description\" content=\"text/html; charset=gbk\">", std::nullopt},
        {"a meta tag in a comment names nothing", "<!-- <meta charset=\"gbk\"> --><p>通知</p>", std::nullopt},
        {"another tag starting with meta names nothing", "<metadata charset=\"gbk\">", std::nullopt},
        {"past the first 1024 bytes nothing is looked for",
         std::string(ui::kWebPageCharsetScanBytes, ' ') + "<meta charset=\"gbk\">", std::nullopt},
        {"a two-byte set in ASCII markup is read as UTF-8", "<meta charset=\"utf-16le\">", "UTF-8"},
    };
    for (const auto& page : cases) {
        SCOPED_TRACE(page.name);
        EXPECT_EQ(ui::webPageMarkupCharset(page.markup), page.charset);
    }
}

// The second byte, 0x46, is below the range GB2312 uses for the second byte of a pair, so only a
// reader that treats the label as GBK gets the character.
TEST(WebPageCharsetTest, AGb2312PageReadsTheGbkCharactersBrowsersReadInIt) {
    // "镕" is in GBK, not in GB2312; pages labelled gb2312 use it all the same.
    EXPECT_EQ(ui::webPageMarkup("<p>\xE9\x46</p>", "gb2312").text, "<p>镕</p>");
    // The result is UTF-8, where U+FFFD is EF BF BD, and <p> takes up bytes 0 to 2, so the first
    // replacement starts at 3.
    EXPECT_EQ(ui::webPageMarkup("<p>\xFF\xFF</p>", "GBK").text.find("\xEF\xBF\xBD"), 3U)
        << "bytes not of the set show as U+FFFD";
}

struct MarkupBoundsCase {
    const char* name;
    std::string html;
    // Written in the cases as bytes, depth and number of elements.
    ui::WebPageMarkupLimits limits;
    std::string bounded;
};

// When an element is not opened, both its start tag and its end tag are left out and its text
// stays, so the end tags that remain still match what is open. With a depth of 2,
// <div><div><div>a</div></div> loses its third div and keeps a.
TEST(WebPageMarkupBoundsTest, ElementsPastTheBoundsAreNotOpenedAndTheCutKeepsWholeCharacters) {
    // In the first case <p> and 通 fill 6 bytes and the limit of 7 falls inside 知, so the cut goes
    // back to 6. Void elements such as <br> add no depth but do count as elements: with a count of
    // 2, <p> and <br> use it up, and the second p loses its tags while its b stays.
    const std::vector<MarkupBoundsCase> cases{
        {"a cut inside a character goes back to its start", "<p>通知</p>", {7, 8, 8}, "<p>通"},
        {"past the depth an element is not opened and its text stays",
         "<div><div><div>a</div></div><p>b</p></div>",
         {100, 2, 8},
         "<div><div>a</div><p>b</p></div>"},
        {"repeated items close each other, so a list is not deep",
         "<ul><li>a<li>b<li>c</ul>",
         {100, 2, 8},
         "<ul><li>a<li>b<li>c</ul>"},
        {"void, self-closed and raw text open nothing",
         "<div><br><img src=\"a>b\"/><script>if (a<b) {}</script><div>x</div></div>",
         {100, 2, 8},
         "<div><br><img src=\"a>b\"/><script>if (a<b) {}</script><div>x</div></div>"},
        {"a stray end tag is left out", "<p>a</span></p>", {100, 4, 8}, "<p>a</p>"},
        {"past the element count nothing more opens", "<p>a</p><br><p>b</p>", {100, 4, 2}, "<p>a</p><br>b"},
        {"a quote inside an unquoted value or a name opens no quoted value",
         "<p title=a\"b><div><div><div>x</div></div></div><p>\"</p><i a\"b=c>y</i>",
         {100, 2, 8},
         "<p title=a\"b><div>x</div><p>\"</p><i a\"b=c>y</i>"},
        {"an end tag does not close through a special element",
         "<span><div></span><span><div></span>x",
         {100, 3, 8},
         "<span><div><span></span>x"},
        {"a tag name runs to a space, / or >",
         "<b\xC2\xA0><b><b>x</b></b></b>",
         {100, 2, 8},
         "<b\xC2\xA0><b>x</b>"},
        {"a quoted value after spaces keeps its >",
         "<p title = \"a>b\"><div><div>x</div></div></p>",
         {100, 2, 8},
         "<p title = \"a>b\"><div>x</div></p>"},
        // The engine opens what follows each of these: the bounds must see it too.
        {"an equals sign inside an unquoted value opens no quoted value",
         "<p title= x=\"a><div><div><div>x</div></div></div><p>\"</p>",
         {100, 2, 8},
         "<p title= x=\"a><div>x</div><p>\"</p>"},
        {"an end tag's attributes are read as a start tag's",
         "<p></p x= y=\"a><div><div><div>x</div></div></div>\">",
         {100, 2, 8},
         "<p></p x= y=\"a><div><div>x</div></div>\">"},
        {"a doctype ends at its first >, quotes or not",
         "<!doctype html x=\"a><div><div><div>x</div></div></div>\">",
         {100, 2, 8},
         "<!doctype html x=\"a><div><div>x</div></div>\">"},
        {"a processing instruction ends at its first >",
         "<?a b=\"c><div><div><div>x</div></div></div>\"?>",
         {100, 2, 8},
         "<?a b=\"c><div><div>x</div></div>\"?>"},
        {"a comment closed at once by <!-->",
         "<!--><div><div><div>x</div></div></div>-->",
         {100, 2, 8},
         "<!--><div><div>x</div></div>-->"},
        {"a comment closed at once by <!--->",
         "<!---><div><div><div>x</div></div></div>-->",
         {100, 2, 8},
         "<!---><div><div>x</div></div>-->"},
        {"a raw text element ends only at its own end tag",
         "<style>a{}</styles><div><div><div>x</div></div></div></style><div><div><div>y</div></div></div>",
         {100, 2, 8},
         "<style>a{}\n</style><div><div>y</div></div>"},
        {"inside an SVG picture a style sheet opens no tags, which the parser would read there",
         "<svg><style><table><tr><td colspan=2147483647>{}</style></svg>x",
         {100, 8, 8},
         "<svg><style>td colspan=2147483647>{}\n</style></svg>x"},
        {"a comment closed by --!>",
         "<!-- a --!><div><div><div>x</div></div></div>-->",
         {100, 2, 8},
         "<!-- a --!><div><div>x</div></div>-->"},
    };
    // To trace the special element case with a depth of 3: span and div open, the first </span> is
    // dropped because the div stands between, the second span opens as the third level, its div is
    // left out, and the last </span> closes that span. The result is <span><div><span></span>x.
    for (const auto& bounds : cases) {
        SCOPED_TRACE(bounds.name);
        // Compared byte for byte, so what lies within the limits has to come back as it was
        // written, odd quotes and spacing included.
        EXPECT_EQ(ui::boundedWebPageMarkup(bounds.html, bounds.limits), bounds.bounded);
    }
}

}  // namespace
