#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// The steps the layout engine may take at worst to match one selector of a rule of `declarations`
// declarations against every element of a page of `elements` elements nested `depth` deep: each element is
// tried, and may match and take the rule's declarations, and each descendant combinator (" ") tries every
// ancestor, each general sibling combinator ("~") every earlier sibling, for the selector's part before it,
// and again for every part further left. A selector longer than the engine reads in little memory (over a
// kilobyte, or of more than 32 combinators) counts as more than any budget.
std::size_t webPageSelectorSteps(std::string_view selector, std::size_t declarations, std::size_t elements,
                                 std::size_t depth);

// The style sheets of one page kept within the matching work the page may ask of the layout engine, as the
// markup is kept within its bounds: a page's rules are matched against every element, so a style sheet of a
// few hundred kilobytes would hold the app for seconds. Rules are kept in the order they come while the steps
// their selectors may take (see webPageSelectorSteps) fit in what is left; a rule that does not fit is left
// out, and later ones that still fit are kept. Rules inside @media blocks count as any other.
class WebPageStyleBudget {
  public:
    WebPageStyleBudget(std::size_t maxSteps, std::size_t elements, std::size_t depth)
        : stepsLeft_(maxSteps), elements_(elements), depth_(depth) {}

    // The text of one style sheet with the rules that do not fit left out.
    std::string bounded(std::string_view css);

  private:
    std::string boundedRules(std::string_view css, bool insideMedia);
    std::size_t ruleSteps(std::string_view selectors, std::string_view block) const;

    std::size_t stepsLeft_;
    std::size_t elements_;
    std::size_t depth_;
};

}  // namespace ui
