/*
 * Checks text handling for the UI, from counting and cutting strings in UTF-16 units, through
 * measuring and wrapping lines, to attributed text and labels. Strings are UTF-8 in memory while
 * ranges and lengths count UTF-16 units, so many cases place a range edge inside an emoji.
 * Expected widths come mostly from faceWidth, which is asked for the same face and size, so few
 * pixel widths are written down, whereas line heights are fixed numbers at 1.2 times the font
 * size. The plain string functions also act as the reference: edits to an attributed string must
 * leave what the same edit on a whole std::string gives. Only the label tests run inside the UI
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/GlyphAdvances.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16Text.h"
#include "support/UiFixture.h"

#include "FaceAdvances.h"

namespace {

const std::string kGrinning = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16

TEST(Utf16TextTest, CountsUtf16UnitsAsThePhoneDoes) {
    EXPECT_EQ(ui::utf16::length("abc"), 3u);
    EXPECT_EQ(ui::utf16::length("你好"), 2u);
    EXPECT_EQ(ui::utf16::length("a" + kGrinning), 3u);
    EXPECT_EQ(ui::utf16::length(""), 0u);
}

// A prefix shrinks to the last whole character, while a range widens to take in each character it
// touches. Prefix 3 would end between hi and lo, so it falls back to 2 units. Range {3, 2} touches
// lo and c, so its start moves back to 2 and its end stays at 5, giving {2, 3}. An empty range
// inside the pair takes nothing in: it moves to the front of the pair, which is why X lands before
// the emoji.
TEST(Utf16TextTest, NeverSplitsASurrogatePair) {
    const std::string text = "ab" + kGrinning + "cd";  // units: a b [hi lo] c d
    EXPECT_EQ(ui::utf16::prefix(text, 3), "ab");
    EXPECT_EQ(ui::utf16::prefix(text, 4), "ab" + kGrinning);
    EXPECT_EQ(ui::utf16::substring(text, {3, 1}), kGrinning);
    EXPECT_EQ(ui::utf16::substring(text, {1, 2}), "b" + kGrinning);
    EXPECT_EQ(ui::utf16::wholeCharacters(text, {3, 2}), (ui::TextRange{2, 3}));
    EXPECT_EQ(ui::utf16::replace(text, {3, 0}, "X"), "abX" + kGrinning + "cd");
    EXPECT_EQ(ui::utf16::replace(text, {2, 2}, ""), "abcd");
    EXPECT_EQ(ui::utf16::utf8Offset(text, 3), 2u);
}

// A start at or past the end gives an empty range there, so replacing {5, 3} in a text of 5 units
// appends. The third argument of find is the unit to search from: starting at 2 skips the match at
// 1 and reports the one at 4.
TEST(Utf16TextTest, RangesPastTheEndAreClamped) {
    EXPECT_EQ(ui::utf16::substring("hello", {3, 100}), "lo");
    EXPECT_EQ(ui::utf16::substring("hello", {9, 1}), "");
    EXPECT_EQ(ui::utf16::replace("hello", {5, 3}, "!"), "hello!");
    EXPECT_EQ(ui::utf16::find("a你好b你好", "你好", 2), (ui::TextRange{4, 2}));
    EXPECT_TRUE(ui::utf16::find("abc", "z").isNotFound());
}

TEST(TextMetricsTest, AdvancesAreThoseOfTheFaceThatDrawsEachCharacter) {
    using ui::Typeface;
    const auto font = ui::Font::system(20);
    const auto bold = ui::Font::boldSystem(20);
    const struct {
        const char* text;
        // A reference, so the fonts declared above have to outlive the table.
        const ui::Font& font;
        Typeface face;
        std::u32string_view characters;  // the characters the face gives room to
    } cases[] = {
        {"a", font, Typeface::Regular, U"a"},
        {"Z9", font, Typeface::Regular, U"Z9"},
        {"a", bold, Typeface::Bold, U"a"},
        {"你", font, Typeface::Regular, U"你"},
        {"\xE3\x81\x82", font, Typeface::Regular, U"\u3042"},
        {" ", font, Typeface::Regular, U" "},
        {",", font, Typeface::Regular, U","},
        {",", bold, Typeface::Bold, U","},
        {"\xF0\x9F\x98\x80", font, Typeface::Emoji, U"\U0001F600"},
        // A character the text face lacks takes the room of the emoji face that draws it.
        {"\xE2\x98\xBA", font, Typeface::Emoji, U"\u263A"},
        // Combining accents, joiners and variation selectors take no room.
        {"e\xCC\x81", font, Typeface::Regular, U"e"},
        {"\xF0\x9F\x98\x80\xEF\xB8\x8F\xE2\x80\x8D", font, Typeface::Emoji, U"\U0001F600"},
    };
    for (const auto& c : cases) {
        // Compared with a tolerance because both sides may add up fractional advances in different
        // ways.
        EXPECT_NEAR(ui::TextMetrics::singleLineWidth(c.text, c.font),
                    lumesca::test::faceWidth(c.face, c.characters, 20), 1e-9)
            << c.text;
    }
    EXPECT_DOUBLE_EQ(ui::TextMetrics::singleLineWidth("\t", font), 20) << "a tab is an em";
    EXPECT_DOUBLE_EQ(ui::TextMetrics::lineHeight(font), 24);
}

TEST(TextMetricsTest, LatinWrapsBetweenWordsAndCjkBetweenCharacters) {
    using lumesca::test::faceWidth;
    const auto font = ui::Font::system(10);  // CJK 10 wide, lines 12 high
    const double aaaa = faceWidth(ui::Typeface::Regular, U"aaaa", 10);
    const double phrase = faceWidth(ui::Typeface::Regular, U"aaaa bbbb", 10);
    // Just short of the whole phrase, the second word moves down whole.
    const auto latin = ui::TextMetrics::measure("aaaa bbbb", font, phrase - 0.01);
    // The widest line sets the width, and which of the two words is wider depends on the face, so
    // the larger is taken.
    EXPECT_DOUBLE_EQ(latin.width, std::max(aaaa, faceWidth(ui::Typeface::Regular, U"bbbb", 10)));
    EXPECT_DOUBLE_EQ(latin.height, 24);
    // A width exactly equal to the phrase still holds it on one line, so the fit test must include
    // equality.
    EXPECT_DOUBLE_EQ(ui::TextMetrics::measure("aaaa bbbb", font, phrase).height, 12);
    // Six CJK characters at width 35 fill three per line.
    const auto cjk = ui::TextMetrics::measure("一二三四五六", font, 35);
    // Width 35 has room for three glyphs of 10, so the result is the 30 actually used, not the 35
    // offered, and two lines of 12.
    EXPECT_EQ(cjk, (ui::Size{30, 24}));
    // A word longer than the line breaks between its characters: three to a line just short of four.
    const auto broken = ui::TextMetrics::measure("aaaaaaaaaa", font, aaaa - 0.01);
    EXPECT_DOUBLE_EQ(broken.width, faceWidth(ui::Typeface::Regular, U"aaa", 10));
    // Ten characters at three to a line make lines of 3, 3, 3 and 1, and four lines of 12 are 48.
    EXPECT_DOUBLE_EQ(broken.height, 48);
    // Newlines always break; an empty text takes no room.
    EXPECT_EQ(ui::TextMetrics::measure("m\ni", font),
              (ui::Size{faceWidth(ui::Typeface::Regular, U"m", 10), 24}));
    EXPECT_EQ(ui::TextMetrics::measure("", font, 100), (ui::Size{0, 0}));
    // The last argument caps the lines. At this width the three words need at least three lines,
    // 36 high, and the cap of 2 holds the height to 24.
    EXPECT_EQ(ui::TextMetrics::measure("aaaa bbbb cccc", font, aaaa + 1, 2).height, 24);
}

// A full-width colon, comma, full stop or closing bracket never starts a line: when it does not fit, the
// character before it goes down with it, as on a phone. Each case is just too narrow for the whole text.
TEST(TextMetricsTest, FullWidthClosingPunctuationNeverStartsALine) {
    const auto font = ui::Font::system(10);
    struct Case {
        const char* text;
        std::size_t secondLineStart;  // in glyphs
    };
    // In the third case both marks are closing ones, so stepping back from the full stop passes
    // the bracket too and stops at glyph 2. In the fourth the character before the colon belongs
    // to a Latin word, which moves down whole from its first letter, again glyph 2. In the last
    // the space at glyph 2 stays behind and the line starts at 3.
    for (const Case& c : {Case{"一二三：", 2}, Case{"一二三，", 2}, Case{"一二三」。", 2}, Case{"使用Lattice：", 2},
                          Case{"一二 三：", 3}}) {
        SCOPED_TRACE(c.text);
        auto glyphs = ui::TextMetrics::glyphs(c.text, font);
        double whole = 0;
        for (const auto& glyph : glyphs) {
            whole += glyph.advance;
        }
        // Half a unit less than the sum of the advances leaves out just the last glyph, so the
        // break is forced by the closing mark alone. The sum has to be taken before the glyphs are
        // moved away.
        const auto laidOut = ui::TextMetrics::layout(std::move(glyphs), whole - 0.5);
        // Fatal, since the next line indexes the second line.
        ASSERT_EQ(laidOut.lines.size(), 2u);
        EXPECT_EQ(laidOut.lines[1].firstGlyph, c.secondLineStart);
    }
    // A mark that fits stays on its line, and one after a space may start the next.
    const auto fits = ui::TextMetrics::glyphs("一二：", font);
    EXPECT_EQ(ui::TextMetrics::layout(fits, 100).lines.size(), 1u);
    auto spaced = ui::TextMetrics::glyphs("一二三 ：", font);
    // Read before the glyphs are moved into layout below. One unit more than these three glyphs is
    // too narrow for the colon, which then opens the second line as glyph 4, after the space at 3.
    const double beforeSpace = spaced[0].advance + spaced[1].advance + spaced[2].advance;
    const auto afterSpace = ui::TextMetrics::layout(std::move(spaced), beforeSpace + 1);
    ASSERT_EQ(afterSpace.lines.size(), 2u);
    EXPECT_EQ(afterSpace.lines[1].firstGlyph, 4u);
}

// Only the bold request is replaced, with a family that should not exist. The problem text has to
// carry both the family and the package, and the absent face answers an advance of 0. The shared
// advances are a separate object and must report no problem, so this test fails on a machine
// without the fonts.
TEST(TextMetricsTest, AMissingFaceIsNamedWithTheDebianPackageThatBringsIt) {
    ui::FaceRequests faces;
    faces.bold = {"Lumesca Absent Sans", "Bold", "fonts-lumesca-absent"};
    const auto advances = std::make_unique<ui::GlyphAdvances>(faces);
    EXPECT_NE(advances->problem().find("Lumesca Absent Sans"), std::string::npos) << advances->problem();
    EXPECT_NE(advances->problem().find("fonts-lumesca-absent"), std::string::npos) << advances->problem();
    EXPECT_EQ(advances->em(ui::Typeface::Bold, U'a'), 0);
    EXPECT_TRUE(ui::GlyphAdvances::shared().problem().empty())
        << "the faces text is drawn with are installed";
}

TEST(TextMetricsTest, HeightsAreStableAndGrowWithTheText) {
    const auto font = ui::Font::system(15);
    std::string text;
    double previous = 0;
    for (int round = 0; round < 12; ++round) {
        text += "家校通知 ";
        const double height = ui::TextMetrics::measure(text, font, 213).height;
        EXPECT_GE(height, previous);
        // Measuring the same text again has to give exactly the same height, so the comparison has
        // no tolerance.
        EXPECT_EQ(height, ui::TextMetrics::measure(text, font, 213).height);
        previous = height;
    }
    // Without this a height that never changed would pass the loop. At size 15 a line is 18 high,
    // so the text must reach more than 36, which is over two lines.
    EXPECT_GT(previous, ui::TextMetrics::lineHeight(font) * 2);
}

TEST(AttributedStringTest, AttributesStayOnTheirCharactersThroughEdits) {
    ui::AttributedString text("hello world");
    text.addForegroundColor({6, 5}, ui::Color::red());
    text.addFont({0, 5}, ui::Font::boldSystem(14));
    EXPECT_EQ(text.attributesAt(0).font, ui::Font::boldSystem(14));
    EXPECT_FALSE(text.attributesAt(5).foregroundColor.has_value());
    EXPECT_EQ(text.attributesAt(6).foregroundColor, ui::Color::red());

    // Three units go in at the front, so every attribute shifts by three: the red of "world" from
    // 6 to 9 and the bold of "hello" from 0 to 3.
    text.insert(0, ui::AttributedString(">> "));
    EXPECT_EQ(text.string(), ">> hello world");
    EXPECT_EQ(text.attributesAt(9).foregroundColor, ui::Color::red());
    EXPECT_EQ(text.attributesAt(3).font, ui::Font::boldSystem(14));

    // Removes "hello " with its bold run and the plain space. What is left is ">> " and the red
    // "world", so no empty runs may remain behind.
    text.deleteCharacters({3, 6});
    EXPECT_EQ(text.string(), ">> world");
    EXPECT_EQ(text.attributesAt(3).foregroundColor, ui::Color::red());
    EXPECT_EQ(text.runs().size(), 2u);
}

// The length kept through edits is the length of the text they leave, emoji, cut pairs and bytes that are no
// UTF-8 included.
TEST(AttributedStringTest, EditsKeepTheLengthOfTheTextTheyLeave) {
    struct Case {
        std::string text;
        ui::TextRange range;
        std::string replacement;
    };
    const Case cases[] = {
        {"hello", {5, 0}, "😀"},
        {"a😀b", {2, 1}, ""},
        {"a😀b", {1, 0}, "中文"},
        {"ab\xff\xfe"
         "cd",
         {1, 2},
         "x"},
        {"中\xe4\xb8", {0, 1}, "\xc3"},
        {"", {0, 0}, "\n\n"},
        {"text", {2, 40}, "👍🏽"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ui::AttributedString text(c.text);
        text.replaceCharacters(c.range, ui::AttributedString(c.replacement));
        // The kept length is compared with a fresh count. Subtracting the requested range would
        // not do: deleting {2, 1} from the second text, 4 units long, removes the whole pair and
        // leaves 2 units, not 3.
        EXPECT_EQ(text.length(), ui::utf16::length(text.string()));
    }
}

// Places in a text are found from the last edit, the start or the end, whichever is nearest, walking back as
// well as forth: every range, edit, piece and glyph agrees with the same done on the whole text at once, for
// texts of emoji, wide characters, line ends and bytes that are no UTF-8.
TEST(AttributedStringTest, EditsAnywhereAgreeWithTheWholeTextEditedAtOnce) {
    const std::vector<std::string> texts = {
        "plain words and 中文 with 😀😀 and\nline ends 👍🏽",
        "ab\xff\xfe"
        "cd",
        "中\xe4\xb8",
        "\x80\x80x\xf0\x9f\x98" + kGrinning,
        "a\xed\xa0\x80z\xc0\xafq\xf4\x90\x80\x80" + kGrinning,
    };
    const std::vector<std::string> replacements = {"",   "x",    "中文",    kGrinning, "a" + kGrinning + "b",
                                                   "\n", "\xff", "\xe4\xb8"};
    // The length given here is meant to run past any end and be clamped, so the result covers the
    // whole text.
    const auto wholeText = [](const std::string& text) {
        return ui::utf16::substring(text, {0, ui::TextRange::kNotFound});
    };
    const ui::Font font = ui::Font::system(14);
    // The fatal check on the size guards the indexing below it. It returns from this lambda only,
    // so the test itself carries on with the next edit.
    const auto expectSameGlyphs = [&](const ui::AttributedString& text, const std::string& expected) {
        const auto actual = text.glyphs(font);
        const auto wanted = ui::TextMetrics::glyphs(wholeText(expected), font);
        ASSERT_EQ(actual.size(), wanted.size());
        for (std::size_t index = 0; index < wanted.size(); ++index) {
            EXPECT_EQ(actual[index].character, wanted[index].character) << index;
            EXPECT_EQ(actual[index].utf16Index, wanted[index].utf16Index) << index;
        }
    };
    for (const auto& initial : texts) {
        SCOPED_TRACE(initial);
        ui::AttributedString text(initial);
        std::string expected = initial;
        ASSERT_EQ(text.length(), ui::utf16::length(expected));
        // Goes one unit past the end to cover clamping. Lengths 0 to 3 are enough to begin in the
        // low half of one emoji and reach into the next: of two adjacent pairs, a range of 2 from
        // the first low half widens to all 4 units.
        for (std::size_t location = 0; location <= text.length() + 1; ++location) {
            for (std::size_t length = 0; length < 4; ++length) {
                const ui::TextRange range{location, length};
                EXPECT_EQ(text.wholeCharacters(range), ui::utf16::wholeCharacters(expected, range))
                    << location << "+" << length;
                EXPECT_EQ(text.substring(range).string(), ui::utf16::substring(expected, range))
                    << location << "+" << length;
            }
        }
        expectSameGlyphs(text, expected);

        // Seeded from the size of the text, so the same edits come on every run and a failure can
        // be repeated.
        std::mt19937 random(static_cast<unsigned>(initial.size()));
        for (int edit = 0; edit < 60; ++edit) {
            SCOPED_TRACE(edit);
            // Mostly next to the last edit, as typing and deleting go, else anywhere.
            const std::size_t length = text.length();
            // About half the edits fall anywhere from 0 to one past the end. The others start at
            // the end of the text, where the range is clamped to nothing and the replacement is
            // appended.
            const std::size_t location = random() % 2 == 0 ? random() % (length + 2) : length;
            const ui::TextRange range{location, random() % 4};
            const std::string& replacement = replacements[random() % replacements.size()];
            // Asked before the edit, so the lookup starts from whatever position the previous
            // round left behind.
            EXPECT_EQ(text.wholeCharacters(range), ui::utf16::wholeCharacters(expected, range));
            text.replaceCharacters(range, ui::AttributedString(replacement));
            expected = ui::utf16::replace(expected, range, replacement);
            // Fatal, because each edit builds on the last and one difference would make all later
            // comparisons meaningless.
            ASSERT_EQ(text.string(), expected);
            ASSERT_EQ(text.length(), ui::utf16::length(expected));
            if (edit % 7 == 0) {
                // Runs of their own, so the glyphs are gathered run by run.
                text.addForegroundColor({random() % (text.length() + 1), random() % 5}, ui::Color::red());
            }
            // May start past the end or inside a pair, and follows the edit so that it reads text
            // just changed.
            const ui::TextRange piece{random() % (text.length() + 2), random() % 6};
            EXPECT_EQ(text.substring(piece).string(), ui::utf16::substring(expected, piece));
            expectSameGlyphs(text, expected);
        }
    }
}

TEST(AttributedStringTest, AttributeRangesWidenToWholeCharacters) {
    ui::AttributedString text("a" + kGrinning + "b");
    // The units are a, hi, lo, b, so {2, 1} widens to {1, 2}: both halves are struck and b at 3 is
    // not.
    text.addStrikethrough({2, 1});  // the low half of the pair
    EXPECT_TRUE(text.attributesAt(1).strikethrough);
    EXPECT_TRUE(text.attributesAt(2).strikethrough);
    EXPECT_FALSE(text.attributesAt(3).strikethrough);
    EXPECT_EQ(text.substring({2, 2}).string(), kGrinning + "b");
}

TEST(AttributedStringTest, AttachmentsTakeOneCharacterAndTheirOwnRoom) {
    ui::AttributedString text("ab", {ui::Font::system(10)});
    // The attachment counts as one unit, and its room comes from the 30 by 30 rectangle, not from
    // a font.
    text.append(ui::AttributedString::attachment({nullptr, {0, 0, 30, 30}}));
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(text.attachments().size(), 1u);
    const auto bounds = text.boundingRect({0, 0}, ui::Font::system(10));
    EXPECT_DOUBLE_EQ(bounds.width(), lumesca::test::faceWidth(ui::Typeface::Regular, U"ab", 10) + 30);
    EXPECT_DOUBLE_EQ(bounds.height(), 30);
}

TEST(AttributedStringTest, MixedFontsTakeTheTallestLine) {
    ui::AttributedString text("ab", {ui::Font::system(10)});
    text.append("cd", {ui::Font::system(20)});
    const auto bounds = text.boundingRect({1000, 0});
    EXPECT_DOUBLE_EQ(bounds.width(), lumesca::test::faceWidth(ui::Typeface::Regular, U"ab", 10) +
                                         lumesca::test::faceWidth(ui::Typeface::Regular, U"cd", 20));
    // The line takes 24 from the size 20 run; the size 10 run alone would need 12.
    EXPECT_DOUBLE_EQ(bounds.height(), 24);
}

using LabelTest = lumesca::test::UiFixture;

TEST_F(LabelTest, OneLineLabelsIgnoreTheWidthAndWrappedOnesRoundUp) {
    auto label = ui::make<ui::Label>();
    label->setFont(ui::Font::system(15));
    label->setText("hello world");
    using lumesca::test::faceWidth;
    const double line = faceWidth(ui::Typeface::Regular, U"hello world", 15);
    // A new label has one line, so the offered 20 does not narrow it: the full line is returned,
    // its width rounded up to a whole number, with a height of 18 for size 15.
    EXPECT_EQ(label->sizeThatFits({20, 0}), (ui::Size{std::ceil(line), 18}));
    // Zero means no limit on lines, which lets the label wrap.
    label->setNumberOfLines(0);
    const double wider = std::max(faceWidth(ui::Typeface::Regular, U"hello", 15),
                                  faceWidth(ui::Typeface::Regular, U"world", 15));
    // These two checks hold up the choice of 50: each word must fit in it and the whole phrase
    // must not, or the two lines expected below would not come about.
    ASSERT_LT(wider, 50);
    ASSERT_GT(line, 50);
    EXPECT_EQ(label->sizeThatFits({50, 0}), (ui::Size{std::ceil(wider), 36}));
    // The two setters replace each other's content: attributed text also supplies the plain text,
    // and setting plain text drops the attributed one.
    label->setAttributedText(ui::AttributedString("x"));
    EXPECT_EQ(label->text(), "x");
    label->setText("y");
    EXPECT_FALSE(label->attributedText().has_value());
}

}  // namespace
