#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using Glyphs = std::vector<ui::TextMetrics::Glyph>;

void expectSameLayout(const ui::TextMetrics::Layout& actual, const ui::TextMetrics::Layout& expected) {
    ASSERT_EQ(actual.lines.size(), expected.lines.size());
    for (std::size_t index = 0; index < expected.lines.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(actual.lines[index].firstGlyph, expected.lines[index].firstGlyph);
        EXPECT_EQ(actual.lines[index].endGlyph, expected.lines[index].endGlyph);
        EXPECT_EQ(actual.lines[index].width, expected.lines[index].width);
        EXPECT_EQ(actual.lines[index].height, expected.lines[index].height);
        EXPECT_EQ(actual.lines[index].y, expected.lines[index].y);
    }
    EXPECT_EQ(actual.size, expected.size);
}

// Renumbers the glyphs in UTF-16 units, as the glyphs of one text are.
void renumber(Glyphs& glyphs) {
    std::size_t index = 0;
    for (auto& glyph : glyphs) {
        glyph.utf16Index = index;
        index += glyph.character > 0xFFFF ? 2 : 1;
    }
}

// Edits anywhere in texts of words, wide characters, emoji with marks, spaces, line ends, words longer than a
// line and a second, larger font: after each edit the lines broken again from where the edit can reach are
// those of the whole text laid out anew, and so is the height of every text before a caret.
TEST(TextRelayoutTest, AnEditLaidOutAgainGivesTheLayoutOfTheWholeEditedText) {
    const std::vector<std::string> fragments = {
        "a",        "word",    " ",    "  ", "\n",
        "\n\n",     "中",      "文字", "😀",  "\u0301",
        "e\u0301",  ",",       "\t",   "x",  "supercalifragilisticexpialidocious",
        "中\u0301", "👍🏽", "：", "。」"};
    const ui::Font regular = ui::Font::system(15);
    const ui::Font large = ui::Font::boldSystem(22);
    struct Case {
        double width;
        double lineSpacing;
    };
    for (const Case& c : {Case{0, 0}, Case{40, 0}, Case{120, 3}, Case{300, 0}}) {
        SCOPED_TRACE(c.width);
        std::mt19937 random(static_cast<unsigned>(c.width) + 7);
        Glyphs glyphs;
        auto layout = ui::TextMetrics::layout(glyphs, c.width, 0, c.lineSpacing, 18);
        for (int edit = 0; edit < 120; ++edit) {
            SCOPED_TRACE(edit);
            // Mostly typing at the end, as a person does, else anywhere; one edit in four removes glyphs.
            const std::size_t at = random() % 3 == 0 ? random() % (glyphs.size() + 1) : glyphs.size();
            const std::size_t removed =
                random() % 4 == 0 ? std::min<std::size_t>(random() % 6, glyphs.size() - at) : 0;
            const auto inserted = ui::TextMetrics::glyphs(fragments[random() % fragments.size()],
                                                          random() % 5 == 0 ? large : regular);
            glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(at),
                         glyphs.begin() + static_cast<std::ptrdiff_t>(at + removed));
            glyphs.insert(glyphs.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
            renumber(glyphs);

            layout.glyphs = glyphs;
            layout = ui::TextMetrics::relayout(std::move(layout), at, c.width, c.lineSpacing, 18);
            const auto whole = ui::TextMetrics::layout(glyphs, c.width, 0, c.lineSpacing, 18);
            expectSameLayout(layout, whole);
            if (testing::Test::HasFailure()) {
                return;
            }
            for (std::size_t caret = 0; caret <= glyphs.size(); caret += 1 + random() % 8) {
                const auto before = ui::TextMetrics::layout(Glyphs(glyphs.begin(), glyphs.begin() + caret),
                                                            c.width, 0, c.lineSpacing, 18);
                EXPECT_EQ(ui::TextMetrics::heightOfFirst(layout, caret, c.width, c.lineSpacing, 18),
                          before.size.height)
                    << caret;
            }
        }
    }
}

class TextViewTypingTest : public lumesca::test::UiFixture {
  protected:
    std::shared_ptr<ui::ViewController> screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver{screen};
};

// A long notice typed key by key, with line ends, emoji and pasted and deleted text, measures and scrolls as
// the same text given at once.
TEST_F(TextViewTypingTest, TypedTextMeasuresAsTheSameTextGivenAtOnce) {
    auto typed = ui::make<ui::TextView>(ui::Rect{0, 0, 300, 120});
    typed->setFont(ui::Font::system(16));
    screen->view()->addSubview(typed);
    ASSERT_TRUE(typed->focus());
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
        typed->typeText("家长们好，明天的班会请准时到 the school hall 😀 谢谢");
        typed->paste(" supercalifragilisticexpialidocious,");
        typed->deleteBackward();
        typed->pressReturn();
    }
    typed->setSelectedRange({10, 0});
    typed->typeText("插入 inserted words ");
    typed->replace({40, 12}, "换");

    auto given = ui::make<ui::TextView>(ui::Rect{0, 0, 300, 120});
    given->setFont(ui::Font::system(16));
    given->setText(typed->text());
    EXPECT_EQ(typed->contentSize(), given->contentSize());
    EXPECT_EQ(typed->sizeThatFits({200, 0}), given->sizeThatFits({200, 0}));
    // The caret's line shows: the view scrolled to the line after the inserted words.
    const double lineHeight = ui::Font::system(16).lineHeight();
    const auto before = given->attributedText().substring({0, typed->selectedRange().location});
    const double caretBottom = 8 + std::max(before.layout(290, ui::Font::system(16)).size.height, lineHeight);
    EXPECT_LE(typed->contentOffset().y, caretBottom - lineHeight - 8);
    EXPECT_GE(typed->contentOffset().y + 120, caretBottom + 8);
}

}  // namespace
