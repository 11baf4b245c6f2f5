// Text as a person sees it in a picture: glyphs of the installed Noto faces, compared with reference
// pictures in tests/data/text_rendering (see the README there for remaking them when the fonts change).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextRange.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16Text.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using TextRenderingTest = lumesca::test::UiFixture;

// Anti-aliasing may move by a step between builds of the same fonts; a wrong glyph moves far more.
constexpr int kChannelTolerance = 24;

std::filesystem::path referencePath(const std::string& name) {
    const char* data = std::getenv("LUMESCA_TEST_DATA");
    return std::filesystem::path(data ? data : "tests/data") / "text_rendering" / (name + ".png");
}

int channelDistance(const img::Pixel& a, const img::Pixel& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Compares with the reference picture, or writes it when LUMESCA_REMAKE_REFERENCES is set.
void expectLooksLikeReference(const img::Bitmap& drawn, const std::string& name) {
    ASSERT_FALSE(drawn.empty()) << "nothing drawn (is a font missing? see the log)";
    const auto path = referencePath(name);
    if (std::getenv("LUMESCA_REMAKE_REFERENCES") != nullptr) {
        const auto png = img::encodePng(drawn);
        ASSERT_TRUE(png);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        GTEST_SKIP() << "remade " << path;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const auto reference = img::decodePng(bytes);
    ASSERT_TRUE(reference) << "cannot read " << path;
    ASSERT_EQ(drawn.width(), reference->width());
    ASSERT_EQ(drawn.height(), reference->height());
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (const int distance = channelDistance(drawn.at(x, y), reference->at(x, y)); distance > worst) {
                worst = distance;
                worstX = x;
                worstY = y;
            }
        }
    }
    EXPECT_LE(worst, kChannelTolerance)
        << "first differs most at " << worstX << "," << worstY << " from " << path;
}

std::shared_ptr<ui::Label> whiteLabel(ui::Rect frame) {
    auto label = ui::make<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::white());
    return label;
}

ui::TextRange rangeOf(const std::string& text, const std::string& part) {
    const auto start = text.find(part);
    return {ui::utf16::length(text.substr(0, start)), ui::utf16::length(part)};
}

TEST_F(TextRenderingTest, ALabelShowsChineseLatinAndDigitsInItsColour) {
    auto label = whiteLabel({0, 0, 190, 30});
    label->setFont(ui::Font::system(17));
    label->setTextColor(ui::Color::rgb(51, 51, 51));
    label->setText("登录 Lumesca 2026!");
    expectLooksLikeReference(ui::render(*label, 2.0), "label");
}

TEST_F(TextRenderingTest, AttributedTextKeepsItsRunsLinksEmojiAndPictures) {
    const std::string text =
        "王老师：今天的作业见 lumesca.cn/hw 😀\n家长请签字 \xEF\xBF\xBC \xEF\xBF\xBC 谢谢";
    ui::AttributedString attributed(text, {.font = ui::Font::system(15)});
    attributed.addFont(rangeOf(text, "王老师："), ui::Font::boldSystem(15));
    attributed.addForegroundColor(rangeOf(text, "lumesca.cn/hw"), ui::Color::rgb(0, 122, 255));
    attributed.addLink(rangeOf(text, "lumesca.cn/hw"), "https://lumesca.cn/hw");
    attributed.addForegroundColor(rangeOf(text, "谢谢"), ui::Color::rgb(230, 80, 60));
    // An emoji code whose picture the bundle lacks keeps its box; one with a picture shows it.
    const auto attachments = text.find("\xEF\xBF\xBC");
    const std::size_t missing = ui::utf16::length(text.substr(0, attachments));
    ui::TextAttributes lacking;
    lacking.attachment = ui::TextAttachment{ui::Image::named("Expression_1"), {0, -3, 18, 18}};
    attributed.setAttributes({missing, 1}, lacking);
    auto picture = std::make_shared<img::Bitmap>(6, 6);
    picture->fill({40, 170, 90, 255});
    ui::TextAttributes shown;
    shown.attachment = ui::TextAttachment{ui::Image::withBitmap(picture), {0, -3, 18, 18}};
    attributed.setAttributes({missing + 2, 1}, shown);

    auto label = whiteLabel({0, 0, 220, 0});
    label->setNumberOfLines(0);
    label->setTextColor(ui::Color::black());
    label->setAttributedText(attributed);
    const ui::Size fitting = label->sizeThatFits({220, 0});
    label->setFrame({0, 0, 220, fitting.height});
    expectLooksLikeReference(ui::render(*label, 2.0), "attributed");
}

TEST_F(TextRenderingTest, ATextFieldShowsItsPlaceholderInGreyUntilTextIsTyped) {
    auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 36});
    field->setBackgroundColor(ui::Color::white());
    field->setFont(ui::Font::system(15));
    field->setPlaceholder("请输入手机号 Phone");
    expectLooksLikeReference(ui::render(*field, 2.0), "placeholder");

    field->setTextColor(ui::Color::red());
    field->setText("138");
    const auto typed = ui::render(*field, 2.0);
    int red = 0;
    int grey = 0;
    for (int y = 0; y < typed.height(); ++y) {
        for (int x = 0; x < typed.width(); ++x) {
            const auto pixel = typed.at(x, y);
            red += pixel.r == 255 && pixel.g < 100 && pixel.b < 100;
            grey += pixel.r < 230 && pixel.r == pixel.g && pixel.b > pixel.r;
        }
    }
    EXPECT_GT(red, 50) << "the typed digits show in the text colour";
    EXPECT_EQ(grey, 0) << "the placeholder is gone";
}

TEST_F(TextRenderingTest, TheCaretShowsAfterTheTextOnlyWhileTheFieldHasTheFocus) {
    auto screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver{screen};
    auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 36});
    field->setFont(ui::Font::system(20));
    field->setText("ab");
    screen->view()->addSubview(field);
    const auto caretAt = [&field] {
        const auto drawn = ui::render(*field, 1.0);
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.at(x, 18) == img::Pixel{0, 122, 255, 255}) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_EQ(caretAt(), -1);
    ASSERT_TRUE(field->focus());
    EXPECT_EQ(caretAt(), 20) << "after two letters of 10 points each";
    field->setText("");
    EXPECT_EQ(caretAt(), 0) << "before the placeholder";
}

TEST_F(TextRenderingTest, ATextViewShowsItsTextInsideItsInsetAndScrollsIt) {
    auto view = ui::make<ui::TextView>(ui::Rect{0, 0, 120, 60});
    view->setFont(ui::Font::system(20));
    view->setTextColor(ui::Color::blue());
    view->setText("家长会");
    // Where the drawing is blue: left, top, right and bottom, in pixels.
    struct Ink {
        int left = 1000;
        int top = 1000;
        int right = -1;
        int bottom = -1;
    };
    const auto inkOf = [&view] {
        const auto drawn = ui::render(*view, 1.0);
        Ink ink;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const auto pixel = drawn.at(x, y);
                if (pixel.a > 128 && pixel.b > 128 && pixel.r < 64) {
                    ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                           std::max(ink.bottom, y + 1)};
                }
            }
        }
        return ink;
    };
    const Ink shown = inkOf();
    EXPECT_GE(shown.left, 5) << "after the line padding";
    EXPECT_GE(shown.top, 8) << "below the top inset";
    EXPECT_LE(shown.right, 5 + 3 * 20) << "three characters of 20 points";
    EXPECT_GT(shown.right - shown.left, 2 * 20);
    view->setContentOffset({0, 4});
    EXPECT_EQ(inkOf().top, shown.top - 4) << "the text scrolls with the content";
}

// A text longer than its view shows only inside the view's frame, however it is scrolled: the views around
// it (a counter, a bar below) are never drawn over.
TEST_F(TextRenderingTest, ATextViewKeepsALongTextInsideItsFrame) {
    auto page = whiteLabel({0, 0, 120, 120});
    auto view = ui::make<ui::TextView>(ui::Rect{0, 20, 120, 40});
    view->setFont(ui::Font::system(14));
    view->setTextColor(ui::Color::blue());
    std::string text;
    for (int line = 0; line < 12; ++line) {
        text += "家长会\n";
    }
    view->setText(text);
    page->addSubview(view);
    const auto inkRows = [&page] {
        const auto drawn = ui::render(*page, 1.0);
        std::vector<int> rows;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const auto pixel = drawn.at(x, y);
                if (pixel.b > 128 && pixel.r < 64) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    for (const double offset : {0.0, 30.0, view->maximumContentOffset().y}) {
        SCOPED_TRACE(offset);
        view->setContentOffset({0, offset});
        const auto rows = inkRows();
        ASSERT_FALSE(rows.empty()) << "some of the text shows";
        EXPECT_GE(rows.front(), 20);
        EXPECT_LT(rows.back(), 60);
    }
}

TEST_F(TextRenderingTest, AMissingFaceIsAnErrorNamingItsPackage) {
    ui::FaceRequests faces;
    faces.regular = {"Lumesca Absent Sans", "Regular", "fonts-lumesca-absent"};
    ui::GlyphCache glyphs(faces);
    auto label = whiteLabel({0, 0, 60, 20});
    label->setText("登录");
    EXPECT_TRUE(ui::render(*label, 1.0, glyphs).empty()) << "a picture without its text would mislead";

    EXPECT_EQ(glyphs.glyph(ui::Typeface::Regular, 17, U'a'), nullptr);
    const auto error = glyphs.takeError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Lumesca Absent Sans"), std::string::npos) << *error;
    EXPECT_NE(error->find("fonts-lumesca-absent"), std::string::npos) << *error;

    label->setText("");
    EXPECT_FALSE(ui::render(*label, 1.0, glyphs).empty()) << "a view without text needs no font";
}

}  // namespace
