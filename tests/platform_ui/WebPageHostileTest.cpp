/*
 * Feeds oversized or deeply nested pages to the HTML view's bounds and checks that the work stays
 * limited while the text that should survive does. Pages are built by repeating small pieces of
 * markup, and take one of three ways. Some go straight to boundedWebPageMarkup, whose returned
 * markup is compared or searched as plain text. Others build a WebPage, whose counters can be read
 * as soon as it is constructed and whose positions are read after layout, and the rest are loaded
 * into a WebView. Ordinary pages are tested beside the extreme ones, so that a bound which cuts
 * too much fails as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebPageMarkupBounds.h"
#include "platform/ui/WebView.h"
#include "support/UiFixture.h"

namespace {

// A count of zero or less gives an empty string. Start tags repeated this way are never closed, so
// each element such as a div ends up inside the one before it.
std::string hostileRepeated(const std::string& piece, int times) {
    std::string text;
    for (int time = 0; time < times; ++time) {
        text += piece;
    }
    return text;
}

// The search goes on after the whole match, so overlapping matches count once: "aa" is found once
// in "aaa". The piece must not be empty, or the search would stay in place and never end.
std::size_t hostileCount(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

// The widest row of the markup's tables, in columns, and its rows: every cell counts for its column span.
std::pair<std::size_t, std::size_t> hostileGrid(const std::string& markup) {
    std::size_t widest = 0;
    std::size_t rows = 0;
    for (auto row = markup.find("<tr"); row != std::string::npos; row = markup.find("<tr", row + 3)) {
        ++rows;
        // A row's text runs to the next "<tr". For the last row find gives npos, and the huge
        // length left after the subtraction is cut by substr to the end of the markup.
        const std::string cells = markup.substr(row + 3, markup.find("<tr", row + 3) - row - 3);
        std::size_t columns = 0;
        for (auto cell = cells.find("<td"); cell != std::string::npos; cell = cells.find("<td", cell + 3)) {
            const std::string tag = cells.substr(cell, cells.find('>', cell) - cell);
            const auto span = tag.find("colspan=");
            // The 8 is the length of "colspan=", and one more character is skipped if a quote
            // follows. std::stoul stops at the first character that is not a digit, so
            // colspan="1000" adds 1000; a cell without the attribute adds 1.
            columns += span == std::string::npos ? 1 : std::stoul(tag.substr(span + 8 + (tag[span + 8] == '"' ? 1 : 0)));
        }
        widest = std::max(widest, columns);
    }
    // All tables are taken together: one row of 3 columns in one table and one row of 5 in another
    // give {5, 2}.
    return {widest, rows};
}

// These are the page's own limits, so direct calls to boundedWebPageMarkup are held to the same
// numbers as WebPage. The values are given by position and must keep the order WebPageMarkupLimits
// expects.
const ui::WebPageMarkupLimits kHostilePageLimits{ui::WebPage::kMaxMarkupBytes, ui::WebPage::kMaxNesting,
                                                 ui::WebPage::kMaxElements, ui::WebPage::kMaxTableNesting,
                                                 ui::WebPage::kMaxTableCells,
                                                 ui::WebPage::kMaxStyleSteps};

struct CellSpanCase {
    const char* written;
    const char* handed;
};

TEST(WebPageTableBoundsTest, ACellsSpansAreClampedAsHtmlParsersClampThem) {
    // A column span is held to 1 to 1000 and a row span to 0 to 65534, so a zero becomes 1 only
    // for columns. Leading spaces, a plus sign and trailing letters are skipped over, a value
    // without digits counts as 1, and the first of two equal attributes wins. A tag with a span is
    // written anew, with its other attributes quoted and both spans at the end; a tag without one
    // comes back character for character.
    const std::vector<CellSpanCase> cases{
        {"<td colspan=\"2147483647\">x</td>", "<td colspan=\"1000\" rowspan=\"1\">x</td>"},
        {"<th COLSPAN=1000000 class='a\"b'>x</th>",
         "<th class=\"a&quot;b\" colspan=\"1000\" rowspan=\"1\">x</th>"},
        {"<td colspan=0 rowspan=0>x</td>", "<td colspan=\"1\" rowspan=\"0\">x</td>"},
        {"<td colspan=\" +7px\" rowspan=abc>x</td>", "<td colspan=\"7\" rowspan=\"1\">x</td>"},
        {"<td rowspan=99999999999999999999 rowspan=2>x</td>", "<td colspan=\"1\" rowspan=\"65534\">x</td>"},
        {"<td class=plain>x</td>", "<td class=plain>x</td>"},
    };
    for (const auto& cell : cases) {
        SCOPED_TRACE(cell.written);
        const std::string table = std::string("<table><tr>") + cell.written + "</tr></table>";
        EXPECT_EQ(ui::boundedWebPageMarkup(table, kHostilePageLimits),
                  std::string("<table><tr>") + cell.handed + "</tr></table>");
    }
}

TEST(WebPageTableBoundsTest, ThePagesTableGridsStayWithinTheirCellsWithAllTheirText) {
    struct GridCase {
        const char* name;
        std::string html;
    };
    // Small markup asks for large grids here. In the first case 4000 cells in one row over 4001
    // rows make about 16 million places from 8000 written cells. In the second, each row's cell
    // reaches down past the rows after it and pushes theirs aside, so 50 rows ask for up to 50,000
    // columns.
    const std::vector<GridCase> cases{
        {"a wide row over many rows",
         "<table><tr>" + hostileRepeated("<td>x", 4000) + "</tr>" + hostileRepeated("<tr><td>y", 4000) +
             "</table>"},
        {"cells spanning down and across",
         "<table>" + hostileRepeated("<tr><td rowspan=65534 colspan=1000>x</td></tr>", 50) + "</table>"},
        {"many tables", hostileRepeated("<table><tr><td colspan=1000 rowspan=200>x</td></tr></table>", 300)},
        {"nested tables", hostileRepeated("<table><tr><td colspan=900>", 200) + "z"},
    };
    for (const auto& grid : cases) {
        SCOPED_TRACE(grid.name);
        const std::string bounded = ui::boundedWebPageMarkup(grid.html, kHostilePageLimits);
        const auto [widest, rows] = hostileGrid(bounded);
        EXPECT_LE(std::max<std::size_t>(widest, 1) * std::max<std::size_t>(rows, 1), ui::WebPage::kMaxTableCells)
            << "no grid larger than the page's cells";
        for (const char* text : {"x", "y", "z"}) {
            // Only presence is compared, not the number of copies. The tags and attributes written
            // in these cases contain no x, y or z, so a hit in the input is page text.
            EXPECT_EQ(hostileCount(bounded, text) > 0, hostileCount(grid.html, text) > 0) << "no text is lost";
        }
    }
}

class WebPageHostileTest : public lumesca::test::UiFixture {
  protected:
    // GoogleTest makes a new fixture object for each test, so no page carries over from one to the
    // next. As a member, the view is created after the UiFixture base and destroyed before it.
    std::shared_ptr<ui::WebView> web = ui::make<ui::WebView>(ui::Rect{0, 0, 375, 600});
};

TEST_F(WebPageHostileTest, ATinyTableAskingForMillionsOfCellsShowsItsText) {
    // 2147483647 is the largest signed 32-bit number, so adding to it or multiplying it in that
    // type would overflow. The second page writes its table inside a style element in an svg, and
    // its "w" must not show as text.
    for (const char* html : {"<table><tr><td colspan=\"2147483647\">x</td></tr></table>",
                             "<svg><style><table><tr><td colspan=\"2147483647\">w</td></tr></table></style></svg>x",
                             "<table><tr><td colspan=\"1000000\">x</td></tr></table>",
                             "<table><tr><td rowspan=\"2147483647\" colspan=\"2147483647\">x</td></tr></table>"}) {
        SCOPED_TRACE(html);
        ASSERT_TRUE(web->loadHTMLString(html));
        web->finishLoad();
        web->layoutIfNeeded();
        EXPECT_EQ(web->displayedText(), "x");
    }
}

TEST_F(WebPageHostileTest, AStyleSheetPastTheMatchingBoundKeepsItsFirstRules) {
    // This rule stands first because the bound keeps a sheet's beginning, and its body differs
    // from the others so that the count of "{color:red}" leaves it out.
    std::string rules = ".tall{height:5000px}";
    for (int rule = 0; rule < 20000; ++rule) {
        rules += ".c" + std::to_string(rule) + "{color:red}";
    }
    // 20,000 rules against 4000 elements would be 80 million matches.
    const std::string page = "<style>" + rules + "</style><div class=tall>高</div>" +
                             hostileRepeated("<div class=c1>字</div>", 4000);
    const std::string bounded = ui::boundedWebPageMarkup(page, kHostilePageLimits);
    const std::size_t kept = hostileCount(bounded, "{color:red}");
    // Without this check, dropping the whole sheet would satisfy the upper bound below.
    EXPECT_GT(kept, 0U);
    EXPECT_LE(kept * 4000, ui::WebPage::kMaxStyleSteps) << "each rule is matched against every element";

    ASSERT_TRUE(web->loadHTMLString(page));
    web->finishLoad();
    web->layoutIfNeeded();
    EXPECT_GE(web->scrollView()->contentSize().height, 5000) << "the first rules still apply";

    // The parser reads on past "</stylex>" to the next "</style>": so do the bounds.
    const std::string hidden = "<style>x{}</stylex>" + rules + "<style></style>" +
                               hostileRepeated("<div class=c1>字</div>", 4000);
    // Taking "</stylex>" for the end of the sheet would leave the 20,000 rules after it uncounted.
    EXPECT_LE(hostileCount(ui::boundedWebPageMarkup(hidden, kHostilePageLimits), "{color:red}") * 4000,
              ui::WebPage::kMaxStyleSteps);
}

// The engine makes a box of every word and every white-space character: a megabyte of text is a million boxes.
TEST(WebPageWordBoundsTest, AMegabyteOfTextKeepsItsFirstWordsWithinTheWordBound) {
    struct TextCase {
        const char* name;
        std::string html;
        const char* begins;
    };
    // The sizes are in bytes: "w " 512 * 1024 times is one megabyte, and the Chinese character
    // takes three bytes in UTF-8, so 340 * 1024 of them come to just under one.
    const std::vector<TextCase> cases{
        {"short words", hostileRepeated("w ", 512 * 1024), "w w w"},
        {"white space between paragraphs", "<p>x</p>" + hostileRepeated(" ", 1024 * 1024) + "<p>y</p>", "x"},
        {"white space inside a paragraph", "<p>x" + hostileRepeated(" \n", 340 * 1024), "x"},
        {"Chinese, whose lines break at every character", hostileRepeated("字", 340 * 1024), "字字字"},
        {"spaces written as entities", "<p>x" + hostileRepeated("&#32;", 200 * 1024), "x"},
        {"a text area", "<textarea>" + hostileRepeated("w ", 500 * 1024) + "</textarea>", "w w w"},
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.name);
        // The word bound is already applied when the constructor returns, so the boxes are counted
        // without a layout.
        const ui::WebPage page(text.html, "https://edu.example/");
        EXPECT_LE(page.textBoxes(), ui::WebPage::kMaxWords);
        // The lower limit catches a bound that throws away far more than it has to.
        EXPECT_GE(page.textBoxes(), ui::WebPage::kMaxWords / 4) << "the text up to the bound is kept";
        EXPECT_TRUE(page.text().starts_with(text.begins)) << page.text().substr(0, 80);
    }
}

TEST(WebPageWordBoundsTest, ALongArticleKeepsAllItsWords) {
    std::string article;
    for (int paragraph = 0; paragraph < 200; ++paragraph) {
        article += "<p>五年级的同学们今天学习了第" + std::to_string(paragraph) +
                   "课，and the class read the whole lesson aloud, twice, before the bell.</p>\n";
    }
    ui::WebPage page(article + "<p>全文完 the end</p>", "https://edu.example/");
    // The bound keeps a page's first words, so finding the last ones shows that it cut nothing
    // from the end.
    EXPECT_TRUE(page.text().ends_with("全文完 the end")) << page.text().substr(page.text().size() - 80);
}

// Boxes that the engine lays out again for each layout of the box around them, nested in one another.
TEST(WebPageLayoutBoundsTest, BoxesLaidOutAgainInsideOneAnotherStayWithinTheLayoutBoundWithAllTheirText) {
    struct NestedCase {
        const char* name;
        std::string html;
    };
    // Each round puts the table so far into the middle cell of a new table's last row. Every table
    // has three rows of three cells, so six levels hold 54 cells, with the first "w" in the
    // innermost.
    std::string fullTables = "w";
    for (int level = 0; level < 6; ++level) {
        fullTables = "<table>" + hostileRepeated("<tr><td>x y<td>x y<td>x y</tr>", 2) + "<tr><td>x y<td>" +
                     fullTables + "<td>x y</tr></table>";
    }
    // The 250 elements in each of the first three cases are left open and so nest in one another,
    // with "x y z" in the innermost. If each level laid out its content even twice, the work would
    // double with every level.
    const std::vector<NestedCase> cases{
        {"floats", hostileRepeated("<div style=\"float:left\">w ", 250) + "x y z"},
        {"inline blocks", hostileRepeated("<span style=\"display:inline-block\">w ", 250) + "x y z"},
        {"table cells a style sheet makes",
         "<style>div{display:table-cell}</style>" + hostileRepeated("<div>w ", 250) + "x y z"},
        {"tables full of cells", fullTables + "x y z"},
    };
    for (const auto& nested : cases) {
        SCOPED_TRACE(nested.name);
        ui::WebPage page(nested.html, "https://edu.example/");
        // This stops the case before the layout, since a page over the bound could keep the test
        // busy for a very long time.
        ASSERT_LE(page.layoutWork(), ui::WebPage::kMaxBoxLayouts);
        page.layout({375, 667});
        // The work is read again because a layout applies the styles for its viewport, which can
        // change which boxes there are.
        EXPECT_LE(page.layoutWork(), ui::WebPage::kMaxBoxLayouts);
        EXPECT_TRUE(page.text().ends_with("x y z")) << page.text().substr(0, 80);
    }
}

TEST(WebPageLayoutBoundsTest, BoxesAStyleForAWiderViewportMakesStayWithinTheLayoutBound) {
    // At a width of 200 the media rule doesn't apply and the 18 divs are plain blocks; at 375 all
    // of them float inside one another. Two layouts for each level would make 2^18 = 262,144 for
    // the innermost.
    const std::string html = "<style>@media (min-width: 300px){div{float:left}}</style>" +
                             hostileRepeated("<div>w ", 18) + "x y z";
    ui::WebPage page(html, "https://edu.example/");
    // The narrow layout must come first, so that the floats appear only at the second one and the
    // bound has to hold again there.
    page.layout({200, 667});
    page.layout({375, 667});
    EXPECT_LE(page.layoutWork(), ui::WebPage::kMaxBoxLayouts);
}

TEST(WebPageLayoutBoundsTest, AFloatWithinTheBoundStillFloats) {
    ui::WebPage page("<a href=a.html style=\"float:left;width:100px\">a</a><a href=b.html>b</a>",
                     "https://edu.example/");
    page.layout({375, 667});
    const auto targets = page.targets();
    ASSERT_EQ(targets.size(), 2U);
    ASSERT_FALSE(targets[1].boxes.empty());
    // The second link starts to the right of the 100-pixel float. Had the float been dropped, the
    // first link would be ordinary inline text, where a width has no effect, and the second would
    // follow close behind its one letter.
    EXPECT_GE(targets[1].boxes.front().minX(), 100);
}

// A page's root has nothing around it to hold the boxes the engine gives a table part.
TEST(WebPageTableBoxesTest, ARootAStyleMakesATablePartIsLaidOutAsABlock) {
    for (const char* html :
         {"<style>html{display:table-cell}</style>x", "<style>:root{display:table-row!important}</style>x",
          "<style>html{display:table-header-group}</style>x", "<style>*{display:table-cell}</style><b>x</b>",
          "<html style=\"display:table-row-group\">x"}) {
        SCOPED_TRACE(html);
        ui::WebPage page(html, "https://edu.example/");
        page.layout({375, 667});
        EXPECT_EQ(page.text(), "x");
        // The number is a minimum because a rule such as "*" makes table parts of other elements
        // besides the root.
        EXPECT_GE(page.tablePartsMadePlain(), 1U);
    }
}

TEST(WebPageTableBoxesTest,
     StyleMadeTablePartsThatAskTheSquareOfWhatTheirParentsHoldStayWithinTheBoundWithAllTheirText) {
    struct PartsCase {
        const char* name;
        std::string html;
    };
    // The parts hold thousands of loose words, or cells and rows with words between them, directly
    // rather than in proper rows and cells, so the engine has to supply the missing table boxes
    // around them.
    const std::vector<PartsCase> cases{
        {"a table holding its words", "<p style=\"display:table\">" + hostileRepeated("w ", 15000) + "x y z"},
        {"a row holding its words",
         "<style>p{display:table-row}</style><p>" + hostileRepeated("w ", 15000) + "x y z"},
        {"cells between words",
         "<style>b{display:table-cell}</style><p>" + hostileRepeated("<b>w</b>w ", 3000) + "x y z"},
        {"rows between words",
         "<style>i{display:table-row}</style>" + hostileRepeated("<i>w</i>w ", 3000) + "x y z"},
        {"cells and tables nested to the depth bound",
         "<style>div{display:table-cell}p{display:table}</style>" + hostileRepeated("<div>w <p>v ", 330) +
             "x y z"},
    };
    for (const auto& parts : cases) {
        SCOPED_TRACE(parts.name);
        ui::WebPage page(parts.html, "https://edu.example/");
        EXPECT_LE(page.tableBoxWork(), ui::WebPage::kMaxTableBoxWork);
        // At least one part must have been changed, which shows that the case really reaches the
        // bound.
        EXPECT_GT(page.tablePartsMadePlain(), 0U);
        page.layout({375, 667});
        EXPECT_TRUE(page.text().ends_with("x y z")) << page.text().substr(page.text().size() - 80);
    }
}

TEST(WebPageTableBoxesTest, TablesAStyleSheetMakesNestNoDeeperThanTheMarkupsWithThemCounted) {
    // The 100 divs are left open, so each cell is inside the one before it.
    ui::WebPage cells("<style>div{display:table-cell}</style>" + hostileRepeated("<div>w ", 100) + "x y z",
                      "https://edu.example/");
    EXPECT_GT(cells.tablePartsMadePlain(), 0U);
    // Each cell kept stands in a row, a row group and a table of its own.
    EXPECT_LE(cells.nestingDepth(), 100 + 4 * ui::WebPage::kMaxTableNesting + 4);
    EXPECT_TRUE(cells.text().ends_with("x y z"));

    // Nests the given number of markup tables, puts one styled cell into the innermost, and
    // returns how many parts were made plain.
    const auto inMarkupTables = [](std::size_t tables) {
        return ui::WebPage(hostileRepeated("<table><tr><td>", static_cast<int>(tables)) +
                               "<div style=\"display:table-cell\">x y z</div>",
                           "https://edu.example/")
            .tablePartsMadePlain();
    };
    EXPECT_EQ(inMarkupTables(ui::WebPage::kMaxTableNesting - 1), 0U)
        << "its own table is the deepest there may be";
    // The styled cell needs a table of its own, which would be one level past the limit here, so
    // that single cell is made plain.
    EXPECT_EQ(inMarkupTables(ui::WebPage::kMaxTableNesting), 1U);
}

TEST(WebPageTableBoxesTest, TheTablesOfAnOrdinaryPageKeepEveryPart) {
    std::string rows;
    // Two of the three cells in each row hold a link, so 20 rows give the 40 targets expected
    // below. The line breaks and spaces between cells are there as in hand-written markup and must
    // not cost the table its parts.
    for (int row = 0; row < 20; ++row) {
        rows += "<div class=r>\n<span class=c><a href=a" + std::to_string(row) +
                ".html>语文</a></span>\n<span class=c>" +
                "<a href=b.html>数学</a></span> <span class=c>英语 and more</span>\n</div>\n";
    }
    std::string heading;
    for (int row = 0; row < 300; ++row) {
        heading += "<tr><th>周" + std::to_string(row) + "</th><td>课</td></tr>\n";
    }
    // The sheet uses table display in common ways: a table made of divs, a generated table that
    // clears floats, and an inline table.
    const std::string html =
        "<style>.t{display:table;width:100%}.r{display:table-row}.c{display:table-cell;width:33%}"
        ".clear:after{content:\"\";display:table;clear:both}.inline{display:inline-table}</style>"
        "<div class=t>" +
        rows + "</div>" + hostileRepeated("<div class=clear>通知 <b>x</b></div>", 200) +
        "<span class=inline>一 二</span><table><thead>" + heading +
        "</thead><tbody><tr><td>末</td></tr></tbody></table>";
    ui::WebPage page(html, "https://edu.example/");
    EXPECT_EQ(page.tablePartsMadePlain(), 0U);
    EXPECT_LE(page.tableBoxWork(), ui::WebPage::kMaxTableBoxWork / 50) << "far within the bound";
    page.layout({375, 667});
    const auto targets = page.targets();
    ASSERT_EQ(targets.size(), 40U);
    ASSERT_FALSE(targets[0].boxes.empty());
    ASSERT_FALSE(targets[1].boxes.empty());
    // The first two targets are the links in the first row's first two cells. Cells made plain
    // would not be placed as table columns, so a gap to the right and an equal top together show
    // that the row survived.
    EXPECT_GT(targets[1].boxes.front().minX(), targets[0].boxes.front().maxX())
        << "a row's cells side by side";
    EXPECT_EQ(targets[1].boxes.front().minY(), targets[0].boxes.front().minY());
}

TEST(WebPageStyleBoundsTest, SelectorsThatSearchAncestorsCountForEveryAncestorTheyMayTry) {
    struct StyleCase {
        const char* name;
        std::string css;
        std::string kept;
    };
    // With 120 divs open around the text, a selector that searches ancestors has many to try.
    const std::string deep = hostileRepeated("<div>", 120) + "x";
    // A kept rule comes back followed by a line break, and a dropped one leaves nothing. "div p"
    // has one search over at most 120 ancestors and stays. Three div steps in a row can be placed
    // on 120 nested divs in 280,840 ways, so that rule goes. The sibling rule goes too, although
    // the page has none of its elements. Dropping a rule doesn't end the sheet: "p{color:blue}"
    // after it is kept.
    const std::vector<StyleCase> cases{
        {"a child combinator searches one parent", "div > div > p{color:red}", "div > div > p{color:red}\n"},
        {"descendants deep in the page", "span div div div p{color:red}", ""},
        {"one descendant step", "div p{color:red}", "div p{color:red}\n"},
        {"general siblings", "a ~ b ~ i ~ p{color:red}", ""},
        {"a selector of thousands of parts, which the engine would copy for each",
         hostileRepeated("<div>", 3000) + "{color:red}p{color:blue}", "p{color:blue}\n"},
        {"spaces inside brackets and parentheses", "p[title='a b c d']:not(a b){color:red}",
         "p[title='a b c d']:not(a b){color:red}\n"},
        {"comments and strings hold no rules", "/* a{ */p{content:\"}\"}", "p{content:\"}\"}\n"},
        {"media blocks count their rules, nested ones are left out",
         "@media screen{span div div div p{color:red}p{color:blue}@media print{p{x:y}}}",
         "@media screen{p{color:blue}\n}\n"},
    };
    for (const auto& style : cases) {
        SCOPED_TRACE(style.name);
        const std::string bounded =
            ui::boundedWebPageMarkup("<style>" + style.css + "</style>" + deep, kHostilePageLimits);
        // The whole result is compared, so the unclosed divs after the sheet must come back
        // unchanged too.
        EXPECT_EQ(bounded, "<style>" + style.kept + "</style>" + deep);
    }
}

}  // namespace
