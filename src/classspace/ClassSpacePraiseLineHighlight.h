#pragma once

#include <cstddef>
#include <string_view>

#include "platform/ui/TextRange.h"

namespace ui {
class Label;
}  // namespace ui

namespace lumesca {

// The praise line's stretch round character `index` (UTF-16): from after the comma before it to the comma
// after it or the end; not found when `index` lies outside the line.
ui::TextRange classSpacePraiserRangeAt(std::string_view line, std::size_t index);

// The answers a screen showing a praise line gives a touch-tracking label: the praiser's name under the touch
// shows on red, and the line comes back unmarked when the touch ends. The feed row and the post page both
// show a praise line; they say which label holds it and how to draw it plain again.
class ClassSpacePraiseLineHighlight {
  public:
    virtual ~ClassSpacePraiseLineHighlight() = default;

    // A touch on the praise line's character `index` (UTF-16) shows on red the stretch between the commas
    // round it; a touch in the stretch already shown changes nothing, and the not-found index (or one past
    // the line) takes the highlight away.
    void highlightWordContainingCharacterAtIndex(std::size_t index);
    void removeHighlight();
    // The touch-tracking label's reports: a touch and its moves highlight, its end or cancel clears.
    void touchLabel_touchBeganAtIndex(std::size_t index) { highlightWordContainingCharacterAtIndex(index); }
    void touchLabel_touchMovedAtIndex(std::size_t index) { highlightWordContainingCharacterAtIndex(index); }
    void touchLabel_touchEnded() { removeHighlight(); }
    void touchLabel_touchCancelled() { removeHighlight(); }
    // The highlighted stretch; not found when nothing is highlighted.
    ui::TextRange highlightedRange() const { return highlightedRange_; }

  protected:
    ClassSpacePraiseLineHighlight() = default;
    ClassSpacePraiseLineHighlight(const ClassSpacePraiseLineHighlight&) = default;
    ClassSpacePraiseLineHighlight& operator=(const ClassSpacePraiseLineHighlight&) = default;

    // The label showing the praise line; null while there is none.
    virtual ui::Label* praiseLineLabel() const = 0;
    // Puts the praise line back on its label without any highlight.
    virtual void showPlainPraiseLine() = 0;
    // The line was drawn afresh, so no stretch of it is highlighted.
    void forgetPraiseLineHighlight() { highlightedRange_ = ui::TextRange::notFound(); }

  private:
    ui::TextRange highlightedRange_ = ui::TextRange::notFound();
};

}  // namespace lumesca
