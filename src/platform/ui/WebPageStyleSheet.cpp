/*
 * Holds the default rules as CSS text in one string literal that is handed out as it stands, so a
 * mistake in a rule does not stop the build and shows only once the text is parsed.
 */
#include "platform/ui/WebPageStyleSheet.h"

namespace ui {

// The view points into a literal that lasts as long as the program, so a caller may keep it
// without copying.
std::string_view webPageStyleSheet() {
    // Under CSS precedence a selector of two element names outranks one of a single name, so a
    // list inside a list loses the 1em margins set for lists in general. Likewise "[hidden]"
    // outranks the display rules for single names that follow it. Margins in em count from the
    // element's own font size: in a 16px parent an h1 is 32px with margins of about 21px. Cells
    // and rows inherit their vertical alignment, which comes down from the row groups' "middle".
    return R"css(
html, address, blockquote, body, center, dialog, div, figure, figcaption, footer, form, header, hr, legend,
listing, main, p, plaintext, pre, xmp, article, aside, h1, h2, h3, h4, h5, h6, hgroup, nav, section, dir,
dd, dl, dt, menu, ol, ul, fieldset, details, summary { display: block; }
head, link, meta, script, style, title, template, area, base, basefont, datalist, noembed, noframes, param,
rp { display: none; }
[hidden] { display: none; }
li { display: list-item; }
br { display: block; }
img { display: inline-block; }

body { margin: 8px; }
p, blockquote, figure, listing, plaintext, pre, xmp, dl { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
ol, ul, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ol { list-style-type: decimal; }
ul, menu, dir { list-style-type: disc; }
ol ul, ul ul, menu ul, dir ul { list-style-type: circle; }
ol ol, ol ul, ul ol, ul ul { margin-top: 0; margin-bottom: 0; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
h1, h2, h3, h4, h5, h6, b, strong, th, dt { font-weight: bold; }
i, cite, em, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small, sub, sup { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
center { text-align: center; }
pre, listing, xmp, plaintext { white-space: pre; }
hr { border-style: inset; border-width: 1px; border-color: gray; margin: 0.5em auto; }
a[href] { color: #0000EE; text-decoration: underline; }

table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
colgroup { display: table-column-group; }
col { display: table-column; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
)css";
}

}  // namespace ui
