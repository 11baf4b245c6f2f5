#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextView.h"

namespace sdk {

class RichTextView;

// The text view delegate's operations, and two more of the rich text view; both optional.
class RichTextViewDelegate : public ui::TextViewDelegate {
  public:
    // Asked before the pasteboard's text goes in; the default agrees.
    virtual bool richTextViewShouldPaste(RichTextView& /*view*/, const std::string& /*text*/) { return true; }
    // A person touched the text, before it takes focus (a host showing an emoji panel in place of the
    // keyboard gives the focus up here).
    virtual void richTextViewWasTouched(RichTextView& /*view*/) {}
};

// The editable rich text view of chat and comment inputs: a text view whose pictures (emoji) stand inline,
// each an attachment over one space character of the text, with line spacing, a fitting height for
// growing inputs, the caret's rectangle for scrolling to it, a paste that asks the delegate first, and a
// touch that drops any replacement input panel (so the system keyboard shows again) and puts the caret at
// the touched place. Main thread only.
class RichTextView : public ui::TextView {
  public:
    // The padding between the text container's inset and the text, on each side.
    static constexpr double kLinePadding = 5;

    using ui::TextView::TextView;

    double lineSpacing() const { return lineSpacing_; }
    // Applies to the text there is and to what is typed after.
    void setLineSpacing(double spacing);

    // Puts `image` in place of the selection, as an attachment over one space, sized `size` (the image's own
    // size when empty). Asks the delegate like any edit; returns whether it went in.
    bool insertImage(ui::ImagePtr image, ui::Size size = {});
    // The picture standing at a UTF-16 index, if any.
    ui::ImagePtr imageAt(std::size_t index) const;

    // The height the laid-out text needs at `width` (the view's width when 0), insets included.
    double fittingHeight(double width = 0) const;
    // Where the caret is, in the view's content coordinates.
    ui::Rect caretRect() const;
    // The UTF-16 index nearest to a point of the content.
    std::size_t characterIndexAt(ui::Point point) const;

    // A person pasting the pasteboard's text over the selection; false when there is none, the delegate
    // refuses, or the edit is refused.
    bool paste();
    // Pasting a given text stays the text view's own.
    using ui::TextView::paste;
    // A person touching the text at `point`.
    bool touch(ui::Point point);
    // A tap from the driver touches the end of the text.
    bool focus() override;

  private:
    std::shared_ptr<RichTextViewDelegate> richDelegate() const;
    bool touchAt(std::size_t index);
    ui::TextMetrics::Layout layoutText() const;
    ui::Point textOrigin() const;

    double lineSpacing_ = 0;
};

}  // namespace sdk
