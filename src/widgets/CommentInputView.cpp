/*
 * Lays out a comment bar and passes the person's text to its delegate. sendBtnClicked() takes that
 * text from the shared input manager, not from the bar's own text view. It neither clears the view
 * nor hides the keyboard afterwards; the owner can do so with setInputText() and hideKeyboard().
 */
#include "widgets/CommentInputView.h"

#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Log.h"
#include "foundation/StringCleaning.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace lumesca {

CommentInputView::~CommentInputView() {
    LOG_DEBUG("{} dealloc ...", "CommentInputView");
}

void CommentInputView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::white());

    // On a 375-point screen the editor is 235 wide and ends at 315; the button, placed from that
    // edge, spans 325 to 365 and leaves a 10-point margin.
    comment_ = ui::make<ui::TextView>(ui::Rect{80, 10, ui::Screen::main().width() - 140, 43});
    comment_->setTextColor(ui::Color::black());
    comment_->setFont(ui::Font::system(18));
    comment_->setEditable(true);
    comment_->setBorderWidth(0.5);
    comment_->setBorderColor(ui::Color::gray());
    addSubview(comment_);

    sendButton_ = ui::make<ui::Button>(ui::Rect{comment_->frame().maxX() + 10, 10, 40, 40});
    sendButton_->setBackgroundImage(ui::Image::named("wk_button_fs"));
    sendButton_->setTitle(std::string(kSendTitle));
    sendButton_->titleLabel()->setFont(ui::Font::system(14));
    sendButton_->setTitleColor(ui::Color::rgb(53, 195, 169));
    sendButton_->addTarget(this, ui::ControlEvent::TouchUpInside,
                           [weak = std::weak_ptr<CommentInputView>(selfAs(this))](ui::Control& sender) {
                               if (const auto bar = weak.lock()) {
                                   bar->sendBtnClicked(sender);
                               }
                           });
    addSubview(sendButton_);
}

void CommentInputView::sendBtnClicked(ui::Control&) {
    const std::string text = StringCleaning::stringByTrimmingBlank(
        InputContentInChatViewManger::sharedInstance().getFinalSendString());
    // Text that is empty after trimming is passed on too, so the delegate must expect it. With no
    // delegate left the press does nothing.
    if (const auto listener = m_delegate.lock()) {
        listener->uploadComment(text);
    }
}

void CommentInputView::setInputText(const std::string& text) {
    comment_->setText(text);
}

void CommentInputView::hideKeyboard() {
    comment_->resignFirstResponder();
}

}  // namespace lumesca
