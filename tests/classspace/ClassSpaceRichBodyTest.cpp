/*
 * Checks the HTML page built for a post's body and the hook that handles link requests coming from
 * that page. Most cases build a page with classSpaceBodyHtml, cut out the part between the body
 * tags and compare it character by character. Emoji codes are looked up in a table on a shared
 * instance, so the fixture fills it before each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classspace/ClassSpaceRichBody.h"
#include "foundation/InputContentInChatViewManger.h"

namespace lumesca {
namespace {

constexpr std::string_view kHead = "<html>\n<body>";

// Returns a marked copy of the whole input when the frame isn't found, so the comparison in the
// caller fails and prints the page. Taking the first closing tag works because angle brackets in
// the post's own text are escaped.
std::string bodyOf(const std::string& html) {
    const auto start = html.find(kHead);
    const auto end = html.find("</body>");
    if (start != 0 || end == std::string::npos) {
        return "<not a page: " + html + ">";
    }
    return html.substr(kHead.size(), end - kHead.size());
}

// Spacing is part of the comparison: two spaces stand before height, and a picture with side 50 is
// followed by one space, which a picture with side 18 lacks.
std::string picture(const std::string& name, int side) {
    return "<img src='" + (classSpaceBodyResourceFolder() / (name + ".png")).string() + "'  height='" +
           std::to_string(side) + "' width='" + std::to_string(side) + "' />" + (side == 50 ? " " : "");
}

class ClassSpaceRichBodyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The key includes its parentheses. Having just one entry leaves (#未知) as an unknown code
        // for the cases below.
        InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(
            nlohmann::ordered_json{{"(#微笑)", "emoji_1"}});
    }
    void TearDown() override {
        InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(std::nullopt);
    }
};

TEST_F(ClassSpaceRichBodyTest, TheTemplateHoldsTheBodyWithTheScriptAfterThePage) {
    EXPECT_EQ(classSpaceBodyHtml("今天 班会"),
              "<html>\n<body>今天 班会</body>\n</html>\n<script>\nfunction showVideo(url){\n"
              "if((navigator.userAgent.indexOf('iPhone') != -1)){\ndocument.location = 'playvideo:*&^'+url;\n"
              "}else {\nalert('系统不支持打开该链接！');\n}\n}\n</script>");
}

TEST_F(ClassSpaceRichBodyTest, BodiesBecomeEscapedTextPicturesAndInertLinks) {
    const std::string a = R"html(<a href="#" onClick="showVideo('http://a.cn/x')">http://a.cn/x</a>)html";
    // A line feed becomes <br> while a carriage return stays. Unknown codes remain as text, and an
    // address that occurs twice gives two separate links. In the last case the link ends before
    // the semicolon. Its quote is written \x27 inside the handler, since an HTML entity there
    // would be decoded before the script runs, but &#39; in the visible text.
    const struct {
        std::string body;
        std::string html;
    } cases[] = {
        {"第一行\n第二行\r", "第一行<br>第二行\r"},
        {"谢谢[#谢谢]!", "谢谢" + picture("[66]", 50) + "!"},
        {"好(#微笑)(#未知)[#未知]", "好" + picture("emoji_1", 18) + "(#未知)[#未知]"},
        {"看 http://a.cn/x 和 https://b.cn/y?q=1",
         "看 " + a + " 和 " +
             R"html(<a href="#" onClick="showVideo('https://b.cn/y?q=1')">)html"
             "https://b.cn/y?q=1</a>"},
        {"http://a.cn/x http://a.cn/x", a + " " + a},
        {"HTTP://A.CN", R"html(<a href="#" onClick="showVideo('HTTP://A.CN')">HTTP://A.CN</a>)html"},
        {"<script>alert(\"x\")</script> & 'q'",
         "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;q&#39;"},
        // The pattern takes the quote and the bracket into the link, which stays one inert string.
        {"http://a.cn/x');alert(1);('",
         R"html(<a href="#" onClick="showVideo('http://a.cn/x\x27\x29')">http://a.cn/x&#39;)</a>;alert(1);(&#39;)html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bodyOf(classSpaceBodyHtml(c.body)), c.html) << c.body;
    }
}

TEST_F(ClassSpaceRichBodyTest, TheHookOpensOnlyWebAddressesAndLetsEverythingElseLoad) {
    // The two results are separate: hooked with no target means the request is taken over but
    // there is nothing to open, as with file: and javascript: addresses. The prefix is matched
    // with its ^ in the encoded form %5E, and the scheme after it in either case.
    const struct {
        std::string requested;
        bool hooked;
        std::optional<std::string> target;
    } cases[] = {
        {"playvideo:*&%5Ehttp://a.cn/x", true, "http://a.cn/x"},
        {"playvideo:*&%5EHTTPS://a.cn", true, "HTTPS://a.cn"},
        {"playvideo:*&%5Efile:///etc/passwd", true, std::nullopt},
        {"playvideo:*&%5Ejavascript:alert(1)", true, std::nullopt},
        {"file:///app/resources/", false, std::nullopt},
        {"http://a.cn/x", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto hook = classSpaceBodyLinkHook(c.requested);
        EXPECT_EQ(hook.hooked, c.hooked) << c.requested;
        EXPECT_EQ(hook.target, c.target) << c.requested;
    }
}

}  // namespace
}  // namespace lumesca
