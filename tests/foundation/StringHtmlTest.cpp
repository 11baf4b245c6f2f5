/*
 * Checks the escaping of "&", "<" and ">", the unescaping that also turns a few lower-case tags
 * into line breaks or nothing, and that the second undoes the first.
 */
#include "foundation/StringHtml.h"

#include <gtest/gtest.h>

namespace lumesca {
namespace {

TEST(StringHtmlTest, EscapingNeverEscapesItsOwnAmpersands) {
    EXPECT_EQ(StringHtml::htmlEscapedString("a<b>&c"), "a&lt;b&gt;&amp;c");
    EXPECT_EQ(StringHtml::htmlEscapedString("&lt;"), "&amp;lt;");
    EXPECT_EQ(StringHtml::htmlEscapedString("中文"), "中文");
}

TEST(StringHtmlTest, UnescapingTurnsSimpleMarkupIntoText) {
    // The break before "one" comes from "<p>", the single one after it from "</p><br>" together,
    // and the last from "</li></ol>".
    EXPECT_EQ(StringHtml::htmlUnescapedString("<p>one</p><br>two<ol><li>x</li></ol>"), "\none\ntwox\n");
    EXPECT_EQ(StringHtml::htmlUnescapedString("<div><b>B</b><i>I</i><em>E</em></div>"), "BIE\n");
    EXPECT_EQ(StringHtml::htmlUnescapedString("<span><strong>s</strong></span>"), "s");
    EXPECT_EQ(StringHtml::htmlUnescapedString("&lt;i&gt; &amp;lt;"), "<i> &lt;")
        << "decoded once, never twice";
    EXPECT_EQ(StringHtml::htmlUnescapedString("<BR><table>"), "<BR><table>") << "other tags stay";
}

TEST(StringHtmlTest, UnescapingUndoesEscaping) {
    for (const std::string text : {"a<b>&c", "&lt;&amp;&gt;", "<<&&>>", "plain"}) {
        EXPECT_EQ(StringHtml::htmlUnescapedString(StringHtml::htmlEscapedString(text)), text);
    }
}

}  // namespace
}  // namespace lumesca
