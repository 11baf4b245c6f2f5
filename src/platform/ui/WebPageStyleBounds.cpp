#include "platform/ui/WebPageStyleBounds.h"

#include <algorithm>
#include <cctype>

#include "platform/os/AsciiCase.h"
#include "platform/ui/WebPageWorkCount.h"

namespace ui {
namespace {

// Applying a matched rule's declaration to an element takes the engine some twenty times as long as trying a
// selector that does not match (measured in the release build).
constexpr std::size_t kStyleBoundsStepsPerDeclaration = 20;

// The engine reads a selector by splitting it at each combinator and copying what lies on either side, so
// its memory grows with the square of the selector's parts: a longer selector is left out, as no page needs.
constexpr std::size_t kStyleBoundsMaxSelectorBytes = 1024;
constexpr std::size_t kStyleBoundsMaxCombinators = 32;

// The most ancestors a match through `combinators` descendant combinators visits among `depth`: every choice
// of up to that many of them.
std::size_t styleBoundsAncestorChoices(std::size_t depth, std::size_t combinators) {
    std::size_t total = 1;
    std::size_t choices = 1;
    for (std::size_t taken = 1; taken <= combinators && taken <= depth; ++taken) {
        // C(depth, taken) from C(depth, taken - 1), kept whole by dividing after multiplying.
        choices = webPageWorkProduct(choices, depth - taken + 1) / taken;
        total = webPageWorkSum(total, choices);
    }
    return total;
}

bool styleBoundsIsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Reads CSS text, past comments and quoted strings.
class StyleText {
  public:
    explicit StyleText(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    std::size_t at() const { return at_; }
    std::string_view between(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }

    void skipSpaceAndComments() {
        while (!atEnd()) {
            if (styleBoundsIsSpace(text_[at_])) {
                ++at_;
            } else if (text_.substr(at_, 2) == "/*") {
                skipComment();
            } else {
                return;
            }
        }
    }

    // Moves to the first of `stops` outside comments, strings, brackets and parentheses (the end when none).
    void skipTo(std::string_view stops) {
        std::size_t nesting = 0;
        skipUntil([&](char c) {
            if (nesting == 0 && stops.find(c) != std::string_view::npos) {
                return true;
            }
            if (c == '(' || c == '[') {
                ++nesting;
            } else if ((c == ')' || c == ']') && nesting > 0) {
                --nesting;
            }
            return false;
        });
    }

    // Moves past the block whose "{" is at the reading point, to just after its "}" (the end when unclosed).
    void skipBlock() {
        std::size_t depth = 0;
        bool closed = false;
        skipUntil([&](char c) {
            if (closed) {
                return true;
            }
            if (c == '{') {
                ++depth;
            } else if (c == '}' && depth > 0 && --depth == 0) {
                closed = true;
            }
            return false;
        });
    }

    void advance() { ++at_; }

  private:
    // Moves on, past comments and strings whole, to the first character outside them that `stopsAt` (shown
    // every such character in turn) stops at; the end when none.
    void skipUntil(auto&& stopsAt) {
        while (!atEnd()) {
            const char c = text_[at_];
            if (stopsAt(c)) {
                return;
            }
            if (c == '"' || c == '\'') {
                skipString(c);
            } else if (text_.substr(at_, 2) == "/*") {
                skipComment();
            } else {
                ++at_;
            }
        }
    }

    void skipComment() {
        const std::size_t end = text_.find("*/", at_ + 2);
        at_ = end == std::string_view::npos ? text_.size() : end + 2;
    }

    void skipString(char quote) {
        ++at_;
        while (!atEnd() && text_[at_] != quote && text_[at_] != '\n') {
            at_ += text_[at_] == '\\' ? 2 : 1;
        }
        at_ = std::min(at_ + 1, text_.size());
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::size_t webPageSelectorSteps(std::string_view selector, std::size_t declarations, std::size_t elements,
                                 std::size_t depth) {
    if (selector.size() > kStyleBoundsMaxSelectorBytes) {
        return kWebPageWorkLargest;
    }
    std::size_t descendants = 0;
    std::size_t siblings = 0;
    // The combinators that search no ancestors ("+", ">") and those that search siblings.
    std::size_t others = 0;
    // Whether a part of the selector has been read and no combinator has followed it yet.
    bool afterPart = false;
    bool spaceAfterPart = false;
    std::size_t nesting = 0;
    for (const char c : selector) {
        if (c == '(' || c == '[') {
            ++nesting;
        } else if ((c == ')' || c == ']') && nesting > 0) {
            --nesting;
            continue;
        }
        if (nesting > 0) {
            continue;
        }
        if (styleBoundsIsSpace(c)) {
            spaceAfterPart = afterPart;
            continue;
        }
        if (c == '>' || c == '+' || c == '~') {
            siblings += c == '~' ? 1 : 0;
            ++others;
            afterPart = false;
            spaceAfterPart = false;
            continue;
        }
        if (spaceAfterPart) {
            ++descendants;
        }
        afterPart = true;
        spaceAfterPart = false;
    }
    if (descendants + others > kStyleBoundsMaxCombinators) {
        return kWebPageWorkLargest;
    }
    const std::size_t applying =
        webPageWorkProduct(std::max<std::size_t>(declarations, 1), kStyleBoundsStepsPerDeclaration);
    std::size_t steps =
        webPageWorkProduct(std::max<std::size_t>(elements, 1),
                           webPageWorkSum(applying, styleBoundsAncestorChoices(depth, descendants)));
    for (std::size_t sibling = 0; sibling < siblings; ++sibling) {
        steps = webPageWorkProduct(steps, std::max<std::size_t>(elements, 1));
    }
    return steps;
}

std::size_t WebPageStyleBudget::ruleSteps(std::string_view selectors, std::string_view block) const {
    const std::size_t declarations = static_cast<std::size_t>(std::ranges::count(block, ';')) + 1;
    std::size_t steps = 0;
    StyleText text(selectors);
    while (!text.atEnd()) {
        const std::size_t start = text.at();
        text.skipTo(",");
        steps = webPageWorkSum(
            steps, webPageSelectorSteps(text.between(start, text.at()), declarations, elements_, depth_));
        if (!text.atEnd()) {
            text.advance();
        }
    }
    return steps;
}

std::string WebPageStyleBudget::bounded(std::string_view css) {
    return boundedRules(css, false);
}

std::string WebPageStyleBudget::boundedRules(std::string_view css, bool insideMedia) {
    std::string kept;
    kept.reserve(css.size());
    StyleText text(css);
    while (true) {
        text.skipSpaceAndComments();
        if (text.atEnd()) {
            break;
        }
        const std::size_t start = text.at();
        text.skipTo("{;}");
        const std::string_view prelude = text.between(start, text.at());
        if (text.atEnd()) {
            break;
        }
        const std::size_t blockStart = text.at();
        if (css[blockStart] != '{') {
            // A statement at-rule ("@import ...;") is kept; a stray ";" or "}" ends what no rule holds.
            text.advance();
            if (css[blockStart] == ';' && prelude.starts_with("@")) {
                kept.append(text.between(start, text.at()));
            }
            continue;
        }
        text.skipBlock();
        const std::size_t blockEnd = text.at();
        // Media blocks hold rules; one inside another is left out, as the engine would read it by recursion.
        if (os::asciiLowercase(prelude.substr(0, 6)) == "@media") {
            if (insideMedia) {
                continue;
            }
            const std::size_t innerEnd = blockEnd > blockStart + 1 && css[blockEnd - 1] == '}' ? blockEnd - 1 : blockEnd;
            kept.append(prelude);
            kept += '{';
            kept += boundedRules(text.between(blockStart + 1, innerEnd), true);
            kept += "}\n";
            continue;
        }
        const std::size_t steps =
            prelude.starts_with("@") ? 0 : ruleSteps(prelude, text.between(blockStart, blockEnd));
        if (steps <= stepsLeft_) {
            stepsLeft_ -= steps;
            kept.append(text.between(start, blockEnd));
            kept += '\n';
        }
    }
    return kept;
}

}  // namespace ui
