// A web view's page as a person sees it: laid out by the HTML engine, its text in the installed Noto faces,
// its pictures from the image catalogue, compared with reference pictures in tests/data/text_rendering where
// a picture says it best.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "ReferencePicture.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Bundle.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/WebView.h"
#include "support/UiFixture.h"

namespace {

using lumesca::test::expectLooksLikeReference;

// Where a colour is drawn: the smallest box holding every pixel that `matches`, in pixels.
struct Ink {
    // These start values are a box turned inside out, so the first matching pixel replaces all
    // four of them through std::min and std::max. 1 << 20 stands for a coordinate larger than
    // these small pictures have.
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;

    // A match sets right to x + 1, which is at least 1, so right stays negative only when no pixel
    // matched.
    bool empty() const { return right < 0; }
};

template <typename Matches>
Ink inkOf(const img::Bitmap& drawn, Matches matches) {
    Ink ink;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (matches(drawn.at(x, y))) {
                // Right and bottom are one past the last matching pixel, so right - left is the
                // width: a lone match at (3, 5) gives {3, 5, 4, 6}.
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
        }
    }
    return ink;
}

// Pale, smoothed edges of a glyph fail this test, so a box of dark ink can be slightly tighter
// than the glyph. Coloured text can fail it too: #c03020 has a red of 192.
bool isDark(const img::Pixel& pixel) {
    return pixel.a > 128 && pixel.r < 128 && pixel.g < 128 && pixel.b < 128;
}

class WebPageDrawingTest : public lumesca::test::UiFixture {
  protected:
    // White can't pass isDark, so dark pixels found in a page on this view come from what the page
    // draws.
    std::shared_ptr<ui::WebView> whitePage(ui::Rect frame) {
        auto web = ui::make<ui::WebView>(frame);
        web->setBackgroundColor(ui::Color::white());
        return web;
    }
};

TEST_F(WebPageDrawingTest, APagesTextShowsInTheFrameInItsFontsAndColours) {
    auto web = whitePage({0, 0, 220, 90});
    ASSERT_TRUE(web->loadHTMLString(
        "<html><body><p style='margin:0'>家长会 <b>Lumesca</b> 2026</p>"
        "<p style='color:#c03020;margin:6px 0 0 0'>请<a href='#'>签字</a>，谢谢</p></body></html>"));
    expectLooksLikeReference(ui::render(*web, 2.0), "text_rendering", "web_page");
}

TEST_F(WebPageDrawingTest, AParagraphWrapsAtTheFramesWidth) {
    // 17 characters of 16 points: one line in a wide frame, three lines of six at most in a narrow one
    // (no line starts with the full-width colon), and the body tells the page's scripts how high it is.
    const std::string page = "<p style='margin:0'>家长会通知：本周五下午三点开家长会</p>";
    struct Case {
        double width;
        int lines;
    };
    // The body's margin takes 8 points on each side. In 300 points, 17 * 16 = 272 fit into the 284
    // left, on one line; in 120 points, the 104 left hold six characters, so the 17 need three
    // lines.
    for (const Case& shown : {Case{300, 1}, Case{120, 3}}) {
        SCOPED_TRACE(shown.width);
        auto web = whitePage({0, 0, shown.width, 100});
        web->loadHTMLString(page);
        // std::stoi throws on an empty answer, so a page without a height fails here. The division
        // rounds down (58 / 3 is also 19), which is why the exact total is compared as well.
        const int lineHeight =
            std::stoi(web->stringByEvaluatingJavaScript("document.body.offsetHeight")) / shown.lines;
        EXPECT_EQ(web->stringByEvaluatingJavaScript("document.body.offsetHeight"),
                  std::to_string(shown.lines * 19));
        EXPECT_EQ(lineHeight, 19);

        const Ink text = inkOf(ui::render(*web, 1.0), isDark);
        ASSERT_FALSE(text.empty());
        EXPECT_GE(text.left, 8) << "inside the body's margin";
        EXPECT_LE(text.right, static_cast<int>(shown.width) - 8) << "wrapped before the margin on the right";
        // With three lines the last one covers 46 to 65, that is 8 + 2 * 19 to 8 + 3 * 19; ink
        // must reach below 46 and end by 65.
        EXPECT_GT(text.bottom, 8 + (shown.lines - 1) * 19) << "the last line is drawn";
        EXPECT_LE(text.bottom, 8 + shown.lines * 19);
    }
    // A Latin word is not cut: the frame's width holds "Lumesca" but not "Lumesca Lumesca".
    auto web =
        whitePage({0, 0, 16 + ui::TextMetrics::singleLineWidth("Lumesca ", ui::Font::system(16)) + 2, 100});
    // The frame adds up the two margins of 8, one measured word with its space, and 2 points of
    // slack. Measuring the word keeps the test independent of the installed font's exact widths.
    web->loadHTMLString("<body>Lumesca Lumesca</body>");
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.body.offsetHeight"), "38");
}

// Heights are counted in lines of 19 points. offsetHeight leaves out the body's margin, so the
// lines alone make up the number.
TEST_F(WebPageDrawingTest, LineBreaksEndLinesAndMakeEmptyOnesWhereNothingPrecedesThem) {
    struct Case {
        std::string body;
        int lines;
    };
    // In "a<br><br>b" the first break ends the line of "a", the second has nothing before it and
    // makes an empty line, and "b" is the third: 57 points. A space between two breaks doesn't
    // fill the line, and a break at the very end adds none. After a closed div, a break starts on
    // a line of its own.
    const Case cases[] = {
        {"a<br>b", 2}, {"a<br><br>b", 3}, {"a<br> <br>b", 3},       {"a<br><br><br>b", 4},
        {"<br>a", 2},  {"a<br>", 1},      {"<div>a</div><br>b", 3},
    };
    for (const auto& page : cases) {
        SCOPED_TRACE(page.body);
        auto web = whitePage({0, 0, 200, 100});
        web->loadHTMLString("<body>" + page.body + "</body>");
        EXPECT_EQ(web->stringByEvaluatingJavaScript("document.body.offsetHeight"),
                  std::to_string(page.lines * 19));
    }
}

TEST_F(WebPageDrawingTest, APictureTheAppHasShowsInItsBoxAndNothingIsFetched) {
    // One flat colour survives the stretch from 4 by 4 to 40 by 20 unchanged, so the pixels can be
    // compared exactly.
    auto green = std::make_shared<img::Bitmap>(4, 4);
    green->fill({40, 170, 90, 255});
    ui::ImageCatalog::shared().add("http://files.example/class/photo.png", green);
    // This entry has no folder and no extension, yet the cases below ask for it as a file,
    // Expression_9.png, in the resource folder.
    ui::ImageCatalog::shared().add("Expression_9", green);
    // front() needs the bundle to have at least one resource folder.
    const std::string resources = os::Bundle::main().resourceFolders().front().string();
    struct Case {
        std::string base;
        std::string source;
        bool shows;
    };
    // The first two sources resolve against their base to the catalogued address, and the third is
    // already complete. "photo.png" under about:blank has no address to resolve against, and "../"
    // steps out of the resource folder.
    const Case cases[] = {
        {"http://files.example/class/", "photo.png", true},
        {"http://files.example/", "/class/photo.png", true},
        {"about:blank", "http://files.example/class/photo.png", true},
        {"file://" + resources + "/", resources + "/Expression_9.png", true},
        {"file://" + resources + "/", "Expression_9.png", true},
        // Not in the catalogue, or not the app's: nothing is fetched or read, the box stays empty.
        {"http://files.example/class/", "other.png", false},
        {"about:blank", "photo.png", false},
        {"file://" + resources + "/", "../Expression_9.png", false},
        {"file:///tmp/", "Expression_9.png", false},
    };
    for (const auto& picture : cases) {
        SCOPED_TRACE(picture.base + " " + picture.source);
        auto web = whitePage({0, 0, 100, 60});
        web->loadHTMLString("<body><img src='" + picture.source + "' width='40' height='20'></body>",
                            picture.base);
        const Ink shown = inkOf(ui::render(*web, 1.0), [](const img::Pixel& pixel) {
            return pixel == img::Pixel{40, 170, 90, 255};
        });
        if (!picture.shows) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        // The picture starts at the body's margin of 8 and ends at 8 + 40 = 48 and 8 + 20 = 28; an
        // edge off by one pixel fails.
        EXPECT_EQ(shown.left, 8);
        EXPECT_EQ(shown.top, 8);
        EXPECT_EQ(shown.right, 48);
        EXPECT_EQ(shown.bottom, 28);
    }
}

TEST_F(WebPageDrawingTest, ALongPageScrollsInsideItsFrame) {
    auto web = whitePage({0, 0, 100, 50});
    web->loadHTMLString(
        "<body style='margin:0'><div style='height:40px'></div>"
        "<div style='height:20px;background:#102030'></div><div style='height:60px'></div></body>");
    web->layoutIfNeeded();
    // The height is the sum of the three blocks, 40 + 20 + 60 = 120, and the width is the frame's.
    EXPECT_EQ(web->scrollView()->contentSize(), (ui::Size{100, 120}));

    // These are the decimal values of #102030.
    const auto band = [](const img::Pixel& pixel) { return pixel == img::Pixel{16, 32, 48, 255}; };
    const Ink before = inkOf(ui::render(*web, 1.0), band);
    EXPECT_EQ(before.top, 40);
    EXPECT_EQ(before.bottom, 50) << "cut at the frame's bottom";
    // The band lies at 40 to 60 in the page, so an offset of 30 shows it whole at 10 to 30.
    web->scrollView()->setContentOffset({0, 30});
    const Ink after = inkOf(ui::render(*web, 1.0), band);
    EXPECT_EQ(after.top, 10);
    EXPECT_EQ(after.bottom, 30);
}

TEST_F(WebPageDrawingTest, OnlyMarkupIsDrawnAndScriptsStillGetTheirAnswers) {
    const auto drawsText = [](ui::WebView& web) { return !inkOf(ui::render(web, 1.0), isDark).empty(); };
    auto web = whitePage({0, 0, 200, 60});
    web->loadData({"<p>成绩单</p>", "text/html", "UTF-8"}, "http://edu.example/");
    EXPECT_TRUE(drawsText(*web));
    web->loadData({"<p>成绩单</p>", "application/pdf", ""}, "http://edu.example/");
    // The same markup was drawn a moment ago as text/html, so this also shows that the new load
    // took the old page's text away.
    EXPECT_FALSE(drawsText(*web));
    // A page loaded by its address is not fetched: nothing to draw, no height to give.
    web->loadRequest({"http://edu.example/report"});
    EXPECT_FALSE(drawsText(*web));
    // The answer is an empty string, not "0".
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.body.offsetHeight"), "");

    // The test's script answers come first, as before.
    web->loadHTMLString("<p>A</p>");
    // Returning nullopt passes a script on to the view's own answers, which the
    // navigator.userAgent check below relies on.
    web->setScriptResponder([](const std::string& script) -> std::optional<std::string> {
        return script == "document.body.offsetHeight" ? std::optional<std::string>("480") : std::nullopt;
    });
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.body.offsetHeight"), "480");
    EXPECT_EQ(web->stringByEvaluatingJavaScript("navigator.userAgent"), ui::WebView::kDefaultUserAgent);
}

}  // namespace
