#pragma once

#include "chat/ChatBaseTableViewCell.h"
#include "widgets/TQRichTextView.h"

namespace lumesca {

// A text bubble: the shown text (emoji codes as pictures) in a stretchable bubble, with the sending spinner
// and the failed icon of own messages.
class ChatTextTableViewCell : public ChatBaseTableViewCell, public TQRichTextViewDelegate {
  public:
    using ChatBaseTableViewCell::ChatBaseTableViewCell;
    ~ChatTextTableViewCell() override;
    void init() override;

    void setValueDataWithMsg(const ADTChatMessage& message) override;
    void handleLongPress(ui::GestureRecognizer& recognizer) override;
    void richTextViewLongPressed(TQRichTextView& view) override;

    std::weak_ptr<ChatTextTableViewCellDelegate> m_delegate;
    const std::shared_ptr<TQRichTextView>& m_content() const { return content_; }
    const std::shared_ptr<ui::ImageView>& m_bubbleBackGroundView() const { return bubble_; }

  private:
    void tellLongPressed();

    std::shared_ptr<ui::ImageView> bubble_;
    std::shared_ptr<TQRichTextView> content_;
};

}  // namespace lumesca
