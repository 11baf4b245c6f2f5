#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "widgets/TQRichTextView.h"

namespace lumesca {

class labelInHomeworkCellDelegate {
  public:
    virtual ~labelInHomeworkCellDelegate() = default;
    virtual void labelInHomeworkCellTouchedCallback() = 0;
};

// The rich-text label of list cells: it turns the emoji codes of a text ("(#name)", "[#name]") into the
// image names it draws, and reports any touch on it as one callback (touch ends still report web
// addresses to the label's delegate). A cell whose whole-label touch opens something else can let web
// addresses keep their touches to themselves (setLinksTakeTheirTouches), so that one touch on an address
// never both follows it and opens what the label stands for.
class labelInHomeworkCell : public TQRichTextView {
  public:
    using TQRichTextView::TQRichTextView;

    std::shared_ptr<labelInHomeworkCellDelegate> m_delegate() const { return cellDelegate_.lock(); }
    void setM_delegate(std::weak_ptr<labelInHomeworkCellDelegate> delegate) {
        cellDelegate_ = std::move(delegate);
    }

    // Sets whether the name is coloured, converts the codes and shows the result, which it returns.
    std::string analyze_showComment(std::string_view text, bool showName);
    // The same conversion, leaving the name colouring as it is.
    void analyze(std::string_view text);

    // The text with every known emoji code replaced, everywhere it occurs, by its image name.
    static std::string convertEmojiCodes(std::string_view text);

    // On: a touch that begins on a web address, while a run delegate listens, goes to that delegate (begin and
    // end) and not to the whole-label callback. Off (the default): every touch begin is the label's.
    bool linksTakeTheirTouches() const { return linksTakeTouches_; }
    void setLinksTakeTheirTouches(bool take) { linksTakeTouches_ = take; }

    void touchesBegan_withEvent(ui::Point location) override;

  private:
    // Whether a web address of the last drawing lies under `location`.
    bool linkAt(ui::Point location) const;

    std::weak_ptr<labelInHomeworkCellDelegate> cellDelegate_;
    bool linksTakeTouches_ = false;
};

}  // namespace lumesca
