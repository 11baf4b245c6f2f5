// Text as a person sees it in a picture: glyphs of the installed Noto faces, compared with reference
// pictures in tests/data/text_rendering (see the README there for remaking them when the fonts change).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ReferencePicture.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextRange.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16Text.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

#include "FaceAdvances.h"

namespace {

using TextRenderingTest = lumesca::test::UiFixture;

// Fixes the picture folder for the tests below, which then name just the picture they are compared
// with.
void expectLooksLikeTextReference(const img::Bitmap& drawn, const std::string& name) {
    lumesca::test::expectLooksLikeReference(drawn, "text_rendering", name);
}

// The white ground matters to the pixel checks: ink is recognised by how far a pixel departs from
// white, and letter coverage is read from how dark it gets.
std::shared_ptr<ui::Label> whiteLabel(ui::Rect frame) {
    auto label = ui::make<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::white());
    return label;
}

// Finds the first occurrence by bytes and converts it to UTF-16 units, which is what attributed
// text counts in. In "标签 数学" the part "数学" starts at byte 7 but at unit 3, so the result is {3,
// 2}. The part must occur in the text: otherwise the whole text is measured and the range starts
// at its end.
ui::TextRange rangeOf(const std::string& text, const std::string& part) {
    const auto start = text.find(part);
    return {ui::utf16::length(text.substr(0, start)), ui::utf16::length(part)};
}

TEST_F(TextRenderingTest, ALabelShowsChineseLatinAndDigitsInItsColour) {
    auto label = whiteLabel({0, 0, 190, 30});
    label->setFont(ui::Font::system(17));
    label->setTextColor(ui::Color::rgb(51, 51, 51));
    label->setText("登录 Lumesca 2026!");
    expectLooksLikeTextReference(ui::render(*label, 2.0), "label");
}

// Words whose letters differ most in width: on a grid of equal steps their letters overlap or gape.
constexpr std::u32string_view kProportionalWords[] = {U"Lumesca", U"QQ", U"Skolva", U"Lattice"};

// Encodes in one, two or three bytes, which covers code points up to U+FFFF; the words and the
// ellipsis used here stay within that. U+2026, for example, takes the last branch and becomes E2
// 80 A6.
std::string utf8Of(std::u32string_view text) {
    std::string out;
    for (const char32_t character : text) {
        if (character < 0x80) {
            out += static_cast<char>(character);
        } else if (character < 0x800) {
            out += static_cast<char>(0xC0 | (character >> 6));
            out += static_cast<char>(0x80 | (character & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (character >> 12));
            out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (character & 0x3F));
        }
    }
    return out;
}

TEST_F(TextRenderingTest, ProportionalWordsShowEachLetterAtItsOwnWidth) {
    std::u32string words;
    for (const auto word : kProportionalWords) {
        words += (words.empty() ? U"" : U" ") + std::u32string(word);
    }
    const std::string line = utf8Of(words);
    // The same line twice, so that the picture sets the regular face directly above the bold one.
    ui::AttributedString text(line + "\n" + line, {.font = ui::Font::system(17)});
    // Starts one unit past the first line to step over the line end, which leaves that line in the
    // regular font.
    text.addFont({ui::utf16::length(line) + 1, ui::utf16::length(line)}, ui::Font::boldSystem(17));
    auto label = whiteLabel({});
    label->setNumberOfLines(0);
    label->setAttributedText(text);
    const ui::Size fitting = label->sizeThatFits({0, 0});
    // The label's width is the exact sum of the bold advances rounded up to a whole point, so the
    // last letter is not cut off by a fraction.
    EXPECT_EQ(fitting.width, std::ceil(lumesca::test::faceWidth(ui::Typeface::Bold, words, 17)))
        << "as wide as the wider, bold line";
    label->setFrame({{0, 0}, fitting});
    expectLooksLikeTextReference(ui::render(*label, 2.0), "proportional");
}

// A word drawn whole looks exactly like its letters drawn one by one, each moved right by the advances
// of the face's letters before it: the drawing puts every letter where the measuring counted it, without
// overlap and without gap.
TEST_F(TextRenderingTest, EachLetterIsDrawnOneFaceAdvanceAfterTheLetterBefore) {
    constexpr double kScale = 2.0;
    const struct {
        ui::Font font;
        ui::Typeface face;
    } weights[] = {{ui::Font::system(17), ui::Typeface::Regular},
                   {ui::Font::boldSystem(17), ui::Typeface::Bold}};
    for (const auto& weight : weights) {
        for (const auto word : kProportionalWords) {
            const double width = lumesca::test::faceWidth(weight.face, word, 17);
            // Each letter is later drawn in this same frame, so all the bitmaps have one size and
            // one baseline and can be compared pixel by pixel. The 4 extra points leave room at
            // the right of the word.
            const ui::Rect frame{0, 0, std::ceil(width) + 4, 24};
            const auto drawnAlone = [&](std::u32string_view letters) {
                auto label = whiteLabel(frame);
                label->setFont(weight.font);
                label->setText(utf8Of(letters));
                return ui::render(*label, kScale);
            };
            // Checks the measuring side against the face's own advances; the pixels below then
            // check the drawing side against the same advances.
            EXPECT_DOUBLE_EQ(ui::TextMetrics::singleLineWidth(utf8Of(word), weight.font), width);
            const img::Bitmap whole = drawnAlone(word);
            // A render that lacks its font gives an empty bitmap, and the pixel reads below would
            // have nothing to read.
            ASSERT_FALSE(whole.empty());
            // Black on white: each letter darkens what is under it by its own coverage.
            std::vector<double> expected(static_cast<std::size_t>(whole.width() * whole.height()), 1.0);
            for (std::size_t index = 0; index < word.size(); ++index) {
                // The advances of all the letters before this one are summed first and rounded to
                // a pixel once. Rounding each advance by itself would let the error grow along the
                // word.
                const auto pen = static_cast<int>(
                    std::lround(lumesca::test::faceWidth(weight.face, word.substr(0, index), 17) * kScale));
                const img::Bitmap letter = drawnAlone(word.substr(index, 1));
                for (int y = 0; y < whole.height(); ++y) {
                    // Shifts the lone letter right by the pen position. Starting at the pen keeps
                    // x - pen from going negative, and as both bitmaps are equally wide it also
                    // stays below the width.
                    for (int x = pen; x < whole.width(); ++x) {
                        // Shades multiply where letters touch: two letters that each leave half
                        // the light through leave 0.5 * 0.5 = 0.25 of it, as one drawn over the
                        // other would.
                        expected[static_cast<std::size_t>(y * whole.width() + x)] *=
                            letter.at(x - pen, y).r / 255.0;
                    }
                }
            }
            int worst = 0;
            for (int y = 0; y < whole.height(); ++y) {
                for (int x = 0; x < whole.width(); ++x) {
                    const double shade = expected[static_cast<std::size_t>(y * whole.width() + x)] * 255.0;
                    // Red alone is enough, as black on white has equal channels. The largest
                    // difference is kept, so a single misplaced stroke shows up, and 2 steps of
                    // 255 are allowed for rounding.
                    worst =
                        std::max(worst, std::abs(whole.at(x, y).r - static_cast<int>(std::lround(shade))));
                }
            }
            EXPECT_LE(worst, 2) << utf8Of(word) << (weight.font.isBold() ? " bold" : "");
        }
    }
}

TEST_F(TextRenderingTest, ATooLongLabelEndsInAnEllipsisAfterTheLastCharacterThatFits) {
    using lumesca::test::faceWidth;
    const ui::Font font = ui::Font::system(17);
    const auto width = [](std::u32string_view text) { return faceWidth(ui::Typeface::Regular, text, 17); };
    const double ellipsis = width(U"\u2026");
    // Spells out each line from the glyphs it spans, the end being exclusive, so the result is
    // what the label shows and not the text it was given.
    const auto shown = [](const ui::TextMetrics::Layout& layout) {
        std::vector<std::u32string> lines;
        for (const auto& line : layout.lines) {
            std::u32string characters;
            for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
                characters += layout.glyphs[index].character;
            }
            lines.push_back(characters);
        }
        return lines;
    };
    const std::u32string text = U"Lumesca Skolva Lattice";
    // The widths sit right at the limits. The full width shows everything; room for "Lumesca Sk"
    // plus the ellipsis shows just that; a hundredth of a point less costs the "k".
    const struct {
        double width;
        std::u32string shows;
    } cases[] = {
        {width(text), text},
        {width(U"Lumesca Sk") + ellipsis, U"Lumesca Sk\u2026"},
        {width(U"Lumesca Sk") + ellipsis - 0.01, U"Lumesca S\u2026"},
        // The space before the cut goes.
        {width(U"Lumesca ") + ellipsis + 0.5, U"Lumesca\u2026"},
    };
    for (const auto& c : cases) {
        auto label = whiteLabel({0, 0, c.width, 30});
        label->setFont(font);
        label->setText(utf8Of(text));
        EXPECT_EQ(shown(label->textLayout()), std::vector<std::u32string>{c.shows}) << c.width;
        // Truncation belongs to the layout alone; a caller that reads the text back gets all of
        // it.
        EXPECT_EQ(label->text(), utf8Of(text)) << "the label keeps its whole text";
        // Drawn just as the characters it keeps, "…" included, would be.
        auto kept = whiteLabel(label->frame());
        kept->setFont(font);
        kept->setText(utf8Of(c.shows));
        // Compares every pixel with a label that really holds the shortened text, so the ellipsis
        // must have the same shape and place as a typed one.
        EXPECT_TRUE(ui::render(*label, 2.0) == ui::render(*kept, 2.0)) << c.width;
    }

    // A label of two lines keeps its first line and ends the second where the rest of the text is cut.
    auto label = whiteLabel({0, 0, width(U"Lumesca Skolva") + 1, 60});
    label->setFont(font);
    // The frame is one point wider than "Lumesca Skolva", so the first line breaks after those two
    // words and the remaining three have to share the second.
    label->setNumberOfLines(2);
    label->setText("Lumesca Skolva Lattice Lumesca Skolva");
    const std::u32string rest = U"Lattice Lumesca Skolva";
    std::size_t fits = 0;
    // Works out the expected cut independently of the label: the longest start of the rest that,
    // with the ellipsis behind it, is still no wider than the frame.
    while (fits < rest.size() && width(rest.substr(0, fits + 1)) + ellipsis <= label->frame().width()) {
        ++fits;
    }
    // Confirms that the rest is too long for its line; if it all fitted, there would be no cut to
    // check.
    ASSERT_LT(fits, rest.size());
    // The first line keeps the space it was broken at, since that line is wrapped and not cut.
    const std::vector<std::u32string> lines{U"Lumesca Skolva ", rest.substr(0, fits) + U"\u2026"};
    EXPECT_EQ(shown(label->textLayout()), lines);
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
    // A small bitmap of 6 by 6 pixels in an 18-point box, so the picture also has to be scaled to
    // the bounds given with it.
    auto picture = std::make_shared<img::Bitmap>(6, 6);
    picture->fill({40, 170, 90, 255});
    ui::TextAttributes shown;
    shown.attachment = ui::TextAttachment{ui::Image::withBitmap(picture), {0, -3, 18, 18}};
    // Two units on: one for the first attachment's character and one for the space between them.
    attributed.setAttributes({missing + 2, 1}, shown);

    auto label = whiteLabel({0, 0, 220, 0});
    label->setNumberOfLines(0);
    label->setTextColor(ui::Color::black());
    label->setAttributedText(attributed);
    // The label starts with no height. It is measured at its fixed width of 220 and then given the
    // height its wrapped lines need.
    const ui::Size fitting = label->sizeThatFits({220, 0});
    label->setFrame({0, 0, 220, fitting.height});
    expectLooksLikeTextReference(ui::render(*label, 2.0), "attributed");
}

TEST_F(TextRenderingTest, ARunsBackgroundFillsItsCharactersFromTheTopOfTheLineToTheBottom) {
    const std::string text = "标签 数学";
    const ui::Font font = ui::Font::system(15);
    ui::AttributedString attributed(text, {.font = font});
    attributed.addForegroundColor(rangeOf(text, "数学"), ui::Color::white());
    attributed.addBackgroundColor(rangeOf(text, "数学"), ui::Color::hex("808080"));
    auto label = whiteLabel({0, 0, 120, 30});
    label->setAttributedText(attributed);
    const auto drawn = ui::render(*label, 2.0);

    const img::Pixel tagGrey{128, 128, 128, 255};
    const img::Pixel white{255, 255, 255, 255};
    // The run starts where the advances of the three characters before it end, the space included.
    const double runLeft = ui::TextMetrics::advance(U'标', font) + ui::TextMetrics::advance(U'签', font) +
                           ui::TextMetrics::advance(U' ', font);
    const double runWidth = ui::TextMetrics::advance(U'数', font) + ui::TextMetrics::advance(U'学', font);
    // A single line stands in the middle of the 30-point label, so half of the free height lies
    // above it.
    const double lineTop = (30 - font.lineHeight()) / 2;
    const int top = static_cast<int>(std::ceil(2 * lineTop));
    const int bottom = static_cast<int>(2 * (lineTop + font.lineHeight())) - 1;
    const int left = static_cast<int>(std::ceil(2 * runLeft));
    const int right = static_cast<int>(2 * (runLeft + runWidth)) - 1;
    for (const int y : {top, bottom}) {
        EXPECT_EQ(drawn.at(left, y), tagGrey) << "the run's corner at row " << y;
        EXPECT_EQ(drawn.at(right, y), tagGrey) << "the run's corner at row " << y;
        // Two pixels out and not one, because the pixel right at the edge may be covered in part
        // and have a shade in between.
        EXPECT_EQ(drawn.at(left - 2, y), white) << "the plain text has none";
        EXPECT_EQ(drawn.at(right + 2, y), white) << "nor does the label past the run";
    }
    EXPECT_EQ(drawn.at(left, top - 2), white) << "above the line";
    EXPECT_EQ(drawn.at(left, bottom + 2), white) << "below the line";
    int whiteInk = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // 200 lies between the tag's grey of 128 and white, so this counts the strokes of the
            // letters and not the ground they stand on.
            whiteInk += drawn.at(x, y).r > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(whiteInk, 50) << "the run's white words read on their grey";
}

// Where the ink of a drawn stroke stands across the picture, in the top and the bottom third of its rows.
struct InkLean {
    // The mean column of the dark pixels in that third, in pixels, or -1 when there are none. A
    // stroke that leans right has a larger value at the top than at the bottom.
    double top = 0;
    double bottom = 0;
};

// Finds the rows that hold ink and averages the dark columns in their top and bottom thirds. A
// drawing without ink leaves the first row below the last, both ranges come out empty, and both
// values are -1.
InkLean inkLeanOf(const img::Bitmap& drawn) {
    int firstRow = drawn.height();
    int lastRow = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.at(x, y).r < 128) {
                firstRow = std::min(firstRow, y);
                lastRow = std::max(lastRow, y);
            }
        }
    }
    const auto centreOfRows = [&drawn](int from, int to) {
        double sum = 0;
        int count = 0;
        for (int y = from; y <= to; ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.at(x, y).r < 128) {
                    sum += x;
                    ++count;
                }
            }
        }
        return count > 0 ? sum / count : -1.0;
    };
    // Whole rows only, with what is left over going to the middle: 25 inked rows give thirds of 8,
    // so rows 0 to 7 and 17 to 24 are compared.
    const int third = (lastRow - firstRow + 1) / 3;
    return {centreOfRows(firstRow, firstRow + third - 1), centreOfRows(lastRow - third + 1, lastRow)};
}

// The faces have no italic: an italic font leans the regular glyphs right from their baseline, as a phone
// does, and keeps their place on the line.
TEST_F(TextRenderingTest, AnItalicFontIsTheRegularFaceSlantedFromItsBaseline) {
    const auto drawnIn = [](const ui::Font& font) {
        auto label = whiteLabel({0, 0, 40, 30});
        label->setFont(font);
        label->setTextColor(ui::Color::black());
        // A lowercase "l" is little more than one upright stroke, so its mean column follows the
        // slant and not the shape of the letter.
        label->setText("l");
        return ui::render(*label, 2.0);
    };
    const InkLean upright = inkLeanOf(drawnIn(ui::Font::system(16)));
    const InkLean slanted = inkLeanOf(drawnIn(ui::Font::italicSystem(16)));
    const InkLean named = inkLeanOf(drawnIn(ui::Font::named("Helvetica-Oblique", 16)));
    // Rules out the -1 of an empty drawing, with which the upright comparison below would hold for
    // no good reason.
    ASSERT_GE(upright.top, 0);
    EXPECT_NEAR(upright.top, upright.bottom, 1.0) << "the regular face stands upright";
    EXPECT_GT(slanted.top - slanted.bottom, 3.0) << "the italic leans right";
    // The slant pivots on the baseline, so the foot hardly moves while the top goes right.
    // Shifting the whole glyph would fail here.
    EXPECT_NEAR(slanted.bottom, upright.bottom, 2.0) << "its foot stays where the upright one stands";
    EXPECT_GT(named.top - named.bottom, 3.0) << "a named oblique face leans too";
}

TEST_F(TextRenderingTest, ATextFieldShowsItsPlaceholderInGreyUntilTextIsTyped) {
    auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 36});
    field->setBackgroundColor(ui::Color::white());
    field->setFont(ui::Font::system(15));
    field->setPlaceholder("请输入手机号 Phone");
    expectLooksLikeTextReference(ui::render(*field, 2.0), "placeholder");

    field->setTextColor(ui::Color::red());
    field->setText("138");
    const auto typed = ui::render(*field, 2.0);
    int red = 0;
    int grey = 0;
    for (int y = 0; y < typed.height(); ++y) {
        for (int x = 0; x < typed.width(); ++x) {
            const auto pixel = typed.at(x, y);
            // Red on white keeps its red channel at 255 even on soft edges, while green and blue
            // fall with coverage; below 100 counts the pixels that are mostly ink.
            red += pixel.r == 255 && pixel.g < 100 && pixel.b < 100;
            // The placeholder's grey has equal red and green and slightly more blue. That tells it
            // apart from the red digits and from the white ground.
            grey += pixel.r < 230 && pixel.r == pixel.g && pixel.b > pixel.r;
        }
    }
    EXPECT_GT(red, 50) << "the typed digits show in the text colour";
    EXPECT_EQ(grey, 0) << "the placeholder is gone";
}

TEST_F(TextRenderingTest, AnAttributedPlaceholderShowsInItsOwnColourAndAPlainOneInTheGrey) {
    auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 36});
    field->setBackgroundColor(ui::Color::white());
    field->setFont(ui::Font::system(15));
    // Draws the field afresh on each call, so it reports the state at that moment. The match is
    // exact, so soft edges blended with the white do not count and the two greys cannot be
    // mistaken for each other.
    const auto count = [&field](const img::Pixel& colour) {
        const auto drawn = ui::render(*field, 2.0);
        int found = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                found += drawn.at(x, y) == colour ? 1 : 0;
            }
        }
        return found;
    };
    const img::Pixel darkGrey{85, 85, 85, 255};
    const img::Pixel placeholderGrey{199, 199, 205, 255};
    field->setAttributedPlaceholder(
        ui::AttributedString("请输入帖子标题", {.foregroundColor = ui::Color::darkGray()}));
    EXPECT_GT(count(darkGrey), 50) << "the placeholder's own dark grey";
    EXPECT_EQ(count(placeholderGrey), 0);
    field->setPlaceholder("请输入帖子标题");
    EXPECT_EQ(count(darkGrey), 0) << "a plain placeholder replaces the attributed one";
    EXPECT_GT(count(placeholderGrey), 50);
}

// A field's text, its placeholder and its caret start where its left view (a magnifier, a margin) ends, so
// that nothing typed is drawn under the picture or on the field's border.
TEST_F(TextRenderingTest, AFieldsTextStartsWhereItsLeftViewEnds) {
    const struct {
        const char* name;
        double leftViewWidth;  // 0: none
        bool hidden;
        int firstInk;  // the leftmost column the text may reach, in points
    } cases[] = {
        {"no left view", 0, false, 0},
        {"a 30-point margin", 30, false, 30},
        {"a hidden margin", 30, true, 0},
    };
    for (const auto& fieldCase : cases) {
        SCOPED_TRACE(fieldCase.name);
        auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 36});
        field->setBackgroundColor(ui::Color::white());
        field->setFont(ui::Font::system(15));
        field->setTextColor(ui::Color::red());
        field->setText("138");
        // A width of 0 stands for no left view at all, which is a different case from a view that
        // is set but hidden.
        if (fieldCase.leftViewWidth > 0) {
            auto margin = ui::make<ui::View>(ui::Rect{0, 0, fieldCase.leftViewWidth, 36});
            margin->setHidden(fieldCase.hidden);
            field->setLeftView(margin);
        }
        // At scale 1 a pixel is a point, so the columns found compare directly with the table.
        const auto drawn = ui::render(*field, 1.0);
        // Starts at the full width, so a drawing without red text fails the upper bound below
        // instead of passing unnoticed.
        int leftmost = drawn.width();
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const auto pixel = drawn.at(x, y);
                if (pixel.r > 200 && pixel.g < 150 && pixel.b < 150) {
                    leftmost = std::min(leftmost, x);
                }
            }
        }
        EXPECT_GE(leftmost, fieldCase.firstInk);
        EXPECT_LT(leftmost, fieldCase.firstInk + 5) << "the text starts right there";
    }
}

TEST_F(TextRenderingTest, TheCaretShowsAfterTheTextOnlyWhileTheFieldHasTheFocus) {
    auto screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver{screen};
    auto field = ui::make<ui::TextField>(ui::Rect{0, 0, 200, 36});
    field->setFont(ui::Font::system(20));
    field->setText("ab");
    // The field needs a place in a screen before it can be given the focus.
    screen->view()->addSubview(field);
    // Looks along row 18, the middle of the 36-point field, for the first pixel in exactly the
    // caret's blue. The result is its column in points, or -1 when no caret is drawn.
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
    // The caret stands at the sum of both advances rounded to a pixel; a fixed step for each
    // letter would put it elsewhere.
    EXPECT_EQ(caretAt(), std::lround(lumesca::test::faceWidth(ui::Typeface::Regular, U"ab", 20)))
        << "after the two letters' own advances";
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
        // The box starts inside out, beyond any pixel of a 120 by 60 picture, so the first blue
        // pixel sets all four sides. Right and bottom are exclusive, which makes right minus left
        // the width of the ink.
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
                // The view is given no background here, so alpha is checked along with the colour
                // before a pixel counts as text.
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
    // Line padding of 5 plus three advances of 20 points each gives 65; the check after it asks
    // for more than two characters' width, so the third one must be showing.
    EXPECT_LE(shown.right, 5 + 3 * 20) << "three characters of 20 points";
    EXPECT_GT(shown.right - shown.left, 2 * 20);
    view->setContentOffset({0, 4});
    // Scrolling by 4 lifts the ink by exactly 4 rows. It starts at row 8 or below, so its top is
    // still in view afterwards.
    EXPECT_EQ(inkOf().top, shown.top - 4) << "the text scrolls with the content";
}

TEST_F(TextRenderingTest, ButtonTitlesAreDrawnWhereTheContentAlignmentPutsThem) {
    // Each title label is told the other way, as screens' code may tell it: a button does not follow it.
    const auto titled = [](ui::Rect frame, const std::string& title, ui::TextAlignment labelAlignment) {
        auto button = ui::make<ui::Button>(frame);
        button->setTitle(title);
        button->setTitleColor(ui::Color::black());
        button->titleLabel()->setFont(ui::Font::system(13));
        button->titleLabel()->setTextAlignment(labelAlignment);
        return button;
    };
    auto left = titled({0, 0, 150, 24}, "通过短信登录", ui::TextAlignment::Right);
    left->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    // The left button insets its title and the right one its content, so one picture covers both
    // kinds of inset together with both alignments.
    left->setTitleEdgeInsets({0, 10, 0, 0});
    auto right = titled({0, 24, 150, 24}, "注册", ui::TextAlignment::Left);
    right->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Right);
    right->setContentEdgeInsets({0, 0, 0, 5});
    // The buttons are stacked at 0 and 24 points, so a panel 48 high shows both in a single
    // reference picture.
    auto panel = ui::make<ui::View>(ui::Rect{0, 0, 150, 48});
    panel->setBackgroundColor(ui::Color::white());
    panel->addSubview(left);
    panel->addSubview(right);
    expectLooksLikeTextReference(ui::render(*panel, 2.0), "button_titles");
}

// A text longer than its view shows only inside the view's frame, however it is scrolled: the views around
// it (a counter, a bar below) are never drawn over.
TEST_F(TextRenderingTest, ATextViewKeepsALongTextInsideItsFrame) {
    auto page = whiteLabel({0, 0, 120, 120});
    auto view = ui::make<ui::TextView>(ui::Rect{0, 20, 120, 40});
    view->setFont(ui::Font::system(14));
    view->setTextColor(ui::Color::blue());
    std::string text;
    // Twelve lines are far more than 40 points can show, so there is text to spill at the top or
    // the bottom whichever way the view is scrolled.
    for (int line = 0; line < 12; ++line) {
        text += "家长会\n";
    }
    view->setText(text);
    page->addSubview(view);
    // Lists each row of the page that holds blue ink, once and from the top down, so the first and
    // last entries are the extremes.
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
    // The start, a place in between where text continues at both ends, and the very end.
    for (const double offset : {0.0, 30.0, view->maximumContentOffset().y}) {
        SCOPED_TRACE(offset);
        view->setContentOffset({0, offset});
        const auto rows = inkRows();
        ASSERT_FALSE(rows.empty()) << "some of the text shows";
        EXPECT_GE(rows.front(), 20);
        // The view starts at 20 and is 40 high, so row 59 is the last one that its text may touch.
        EXPECT_LT(rows.back(), 60);
    }
}

TEST_F(TextRenderingTest, ADatePickerShowsItsDayHourAndMinuteWheelsSetToNowBetweenTwoLines) {
    // The clock is set before the picker is made, as no date is given to it and its wheels are
    // expected to stand at the present time.
    clock().set(1797242700);  // Monday 14 December 2026, 18:05 in Shanghai
    auto picker = ui::make<ui::DatePicker>(ui::Rect{0, 0, 320, 216});
    picker->setBackgroundColor(ui::Color::rgb(188, 188, 188));
    picker->setTimeZone("Asia/Shanghai");
    picker->setMinimumDate(now());
    const auto drawn = ui::render(*picker, 2.0);
    expectLooksLikeTextReference(drawn, "date_picker");

    const img::Pixel ground{188, 188, 188, 255};
    const img::Pixel line{200, 199, 204, 255};
    // The chosen row is 32 points high in the middle of 216: (216 - 32) / 2 = 92 to 124. Both are
    // doubled for the scale, and the lower line is read in the last pixel row before 124.
    EXPECT_EQ(drawn.at(10, 2 * 92), line) << "the line above the chosen row";
    EXPECT_EQ(drawn.at(630, 2 * 124 - 1), line) << "the line below it";
    // Inside the chosen row but near the left edge, where no text stands: the row is marked by its
    // lines and has no fill of its own.
    EXPECT_EQ(drawn.at(10, 2 * 100), ground);
    // Black ink only in the chosen row of each wheel (the day, the hour, the minute); grey ink above and
    // below it.
    const auto inkIn = [&drawn](int left, int right, int top, int bottom, auto counts) {
        int found = 0;
        for (int y = 2 * top; y < 2 * bottom; ++y) {
            for (int x = 2 * left; x < 2 * right; ++x) {
                found += counts(drawn.at(x, y)) ? 1 : 0;
            }
        }
        return found;
    };
    const auto black = [](const img::Pixel& pixel) { return pixel.r < 60; };
    // Between 60 and 168, which leaves out black ink, the ground at 188 and the separating lines
    // at 200.
    const auto grey = [&ground](const img::Pixel& pixel) { return pixel.r < ground.r - 20 && pixel.r >= 60; };
    // The left and right bounds of the three wheels, in points: 160 for the day and 80 each for
    // the hour and the minute.
    for (const auto& [left, right] : std::vector<std::pair<int, int>>{{0, 160}, {160, 240}, {240, 320}}) {
        // One point in from either line, so that just the text of the chosen row is counted.
        EXPECT_GT(inkIn(left, right, 93, 123, black), 40) << "the chosen row from " << left;
        EXPECT_EQ(inkIn(left, right, 0, 92, black), 0) << "nothing black above it from " << left;
        EXPECT_GT(inkIn(left, right, 60, 92, grey), 40) << "the row above in grey from " << left;
        EXPECT_GT(inkIn(left, right, 124, 156, grey), 40) << "the row below in grey from " << left;
    }

    const auto today = ui::render(*picker, 2.0);
    // A day later to the second, so the hour and minute stay the same and the difference must come
    // from the day wheel.
    picker->setDate(now() + 86400);
    EXPECT_NE(ui::render(*picker, 2.0), today) << "tomorrow reads otherwise than 今天";
}

TEST_F(TextRenderingTest, AMissingFaceIsAnErrorNamingItsPackage) {
    ui::FaceRequests faces;
    faces.regular = {"Lumesca Absent Sans", "Regular", "fonts-lumesca-absent"};
    // A cache of its own, passed to the render calls below, so the missing face concerns this test
    // alone.
    ui::GlyphCache glyphs(faces);
    auto label = whiteLabel({0, 0, 60, 20});
    label->setText("登录");
    EXPECT_TRUE(ui::render(*label, 1.0, glyphs).empty()) << "a picture without its text would mislead";

    // Asking for a single glyph fails in the same way, with a null pointer, and the reason is then
    // fetched from the cache.
    EXPECT_EQ(glyphs.glyph(ui::Typeface::Regular, 17, U'a'), nullptr);
    const auto error = glyphs.takeError();
    // Stops here when there is no message, since the lines below read through it.
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Lumesca Absent Sans"), std::string::npos) << *error;
    EXPECT_NE(error->find("fonts-lumesca-absent"), std::string::npos) << *error;

    label->setText("");
    // The same cache, whose face could not be found, still gives a picture once there is nothing
    // to write.
    EXPECT_FALSE(ui::render(*label, 1.0, glyphs).empty()) << "a view without text needs no font";
}

}  // namespace
