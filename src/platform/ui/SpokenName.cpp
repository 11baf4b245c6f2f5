#include "platform/ui/SpokenName.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/ui/Gestures.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace ui {
namespace {

// The words of the labels inside `view`, in drawing order.
std::string spokenWordsInside(const View& view) {
    std::string words;
    for (const auto& child : view.subviews()) {
        if (child->isHidden()) {
            continue;
        }
        const auto* label = dynamic_cast<const Label*>(child.get());
        const std::string own = label ? label->text() : spokenWordsInside(*child);
        if (!own.empty()) {
            words += words.empty() ? own : " " + own;
        }
    }
    return words;
}

// Whether a single tap of one finger on `view` runs something of its own. A recognizer that lets the touch
// through to the view as well only watches it (a list's header that ends the typing when touched).
bool answersSingleTap(const View& view) {
    const auto& recognizers = view.gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
        const auto* tap = dynamic_cast<const TapGestureRecognizer*>(recognizer.get());
        return tap != nullptr && tap->isEnabled() && tap->hasActions() && tap->cancelsTouchesInView() &&
               tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
    });
}

// Whether a screen reader stops on something inside `view`.
bool spokenHoldsElement(const View& view) {
    return std::any_of(view.subviews().begin(), view.subviews().end(), [](const auto& child) {
        return isAccessibilityElement(*child) || spokenHoldsElement(*child);
    });
}

}  // namespace

std::string spokenName(const View& view) {
    if (!view.accessibilityLabel().empty()) {
        return view.accessibilityLabel();
    }
    if (const auto* field = dynamic_cast<const TextField*>(&view)) {
        return field->attributedPlaceholder() ? field->attributedPlaceholder()->string()
                                              : field->placeholder();
    }
    if (const auto* pages = dynamic_cast<const PageControl*>(&view)) {
        return pages->numberOfPages() > 0
                   ? fmt::format("第 {} 页，共 {} 页", pages->currentPage() + 1, pages->numberOfPages())
                   : std::string();
    }
    // A button shows its title; a control drawing its own caption (a page's link) says what it shows.
    if (dynamic_cast<const Control*>(&view) != nullptr) {
        return view.displayedText();
    }
    if (dynamic_cast<const TextView*>(&view) != nullptr) {
        return {};
    }
    if (const auto* label = dynamic_cast<const Label*>(&view)) {
        return label->text();
    }
    return spokenWordsInside(view);
}

bool isAccessibilityElement(const View& view) {
    if (!view.isReachable()) {
        return false;
    }
    for (const View* around = &view; around != nullptr; around = around->superview().get()) {
        if (around->accessibilityElementsHidden() ||
            (around != &view && dynamic_cast<const Control*>(around) != nullptr)) {
            return false;
        }
    }
    if (dynamic_cast<const Control*>(&view) != nullptr) {
        return true;
    }
    if (const auto* textView = dynamic_cast<const TextView*>(&view)) {
        return textView->isEditable();
    }
    // A scrolling list or page is read through what it holds; a tap it answers (one that ends the typing)
    // is no place a person goes.
    if (dynamic_cast<const ScrollView*>(&view) != nullptr || !answersSingleTap(view)) {
        return false;
    }
    // A picture, a label or a plain view that answers a tap is a control to a person, though not one to the
    // toolkit; unless it only gathers what a person acts on inside it (a form that hides the keyboard when
    // its background is tapped), which the reader stops on instead.
    return !spokenHoldsElement(view);
}

std::string spokenInRow(std::string_view row, std::string_view control) {
    if (row.empty()) {
        return std::string(control);
    }
    // Named anew for every row a list fills as it scrolls: one allocation, no format to read.
    static constexpr std::string_view kPause = "，";
    std::string spoken;
    spoken.reserve(row.size() + kPause.size() + control.size());
    spoken.append(row).append(kPause).append(control);
    return spoken;
}

}  // namespace ui
