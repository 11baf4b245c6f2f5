#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class TextView;
}  // namespace ui

namespace lumesca {

// Hears the comment the person sends. Optional: the default does nothing.
class CommentInputViewDelegate {
  public:
    virtual ~CommentInputViewDelegate() = default;
    // Whether the text was taken to be sent; a bar keeps a text that was not, for the person to send again.
    virtual bool uploadComment(const std::string& /*text*/) { return false; }
};

// A one-line comment bar: a text view and a send button. What is sent is the emoji input manager's final
// text (emoji as their codes), without blanks at the ends. Main thread only.
class CommentInputView : public ui::View {
  public:
    static constexpr const char* kSendTitle = "发送";

    using ui::View::View;
    ~CommentInputView() override;
    void init() override;

    void sendBtnClicked(ui::Control& sender);
    void setInputText(const std::string& text);
    void hideKeyboard();

    std::weak_ptr<CommentInputViewDelegate> m_delegate;
    const std::shared_ptr<ui::TextView>& m_comment() const { return comment_; }
    const std::shared_ptr<ui::Button>& send_btn() const { return sendButton_; }

  private:
    std::shared_ptr<ui::TextView> comment_;
    std::shared_ptr<ui::Button> sendButton_;
};

}  // namespace lumesca
