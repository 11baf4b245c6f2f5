#include "platform/ui/SpokenName.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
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
    // A picture that answers a tap is a control to a person, though not one to the toolkit.
    if (dynamic_cast<const ImageView*>(&view) == nullptr) {
        return false;
    }
    const auto& recognizers = view.gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
        return recognizer->isEnabled() && recognizer->hasActions() &&
               dynamic_cast<const TapGestureRecognizer*>(recognizer.get()) != nullptr;
    });
}

}  // namespace ui
