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
// addresses to the label's delegate).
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

    void touchesBegan_withEvent(ui::Point location) override;

  private:
    std::weak_ptr<labelInHomeworkCellDelegate> cellDelegate_;
};

}  // namespace lumesca
