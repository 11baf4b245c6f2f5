/*
 * Builds a comment bar whose panel slides between the bar's bottom edge, the top of the keyboard
 * and a resting place below view. Opening takes hold of the shared emoji manager and closing lets
 * it go, with the emoji parked in a draft in between. While the bar is open, each change of the
 * text is copied to the manager, and sending reads the manager rather than the text box. Keyboard
 * notices move the panel too, through the same slide that opening and closing use.
 */
#include "classspace/CommentView.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/InputContentInChatViewManger.h"
#include "foundation/StringCleaning.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/EmojiPositionKeeper.h"

namespace lumesca {

// The observers were added under this pointer, so they are removed before it dangles. A bar still
// holding the manager empties it, as its draft dies with it; one that let go leaves the manager
// alone, because another editor may be using it.
CommentView::~CommentView() {
    os::NotificationCenter::defaultCenter().removeObserver(this);
    if (holdsEmojiInput_) {
        InputContentInChatViewManger::sharedInstance().clearInputConten();
    }
}

void CommentView::init() {
    ui::View::init();
    const double width = ui::Screen::main().width();

    auto background = ui::make<ui::Button>(bounds());
    background->setBackgroundColor(bgColor);
    background->setAlpha(0.1);
    background->setAccessibilityLabel("收起键盘");
    // The handlers below capture this weak pointer because the bar owns the buttons and they keep
    // the handlers; a strong one would form a cycle and the bar would never be destroyed.
    const std::weak_ptr<CommentView> weak = selfAs(this);
    background->addTarget(this, ui::ControlEvent::AllEvents, [weak](ui::Control&) {
        if (const auto bar = weak.lock()) {
            bar->Touch();
        }
    });
    addSubview(background);

    // The panel starts just under the bar's bottom edge, out of view until the first slide brings
    // it up.
    inputBk_ = ui::make<ui::View>(ui::Rect{0, frame().height(), width, kPanelHeight});
    inputBk_->setBackgroundColor(ui::Color::rgb(196, 196, 196));
    addSubview(inputBk_);

    // On a screen 320 points wide the field runs from 4 to 196, the emoji button from 199 to 239
    // and the send button from 244 to 307, which leaves 13 points at the right.
    const ui::Rect field{4, 10, width - 128, 43};
    // The hint's words start 4 points inside the field's border, not on it.
    placeholder_ = ui::make<ui::Label>(ui::Rect{field.x() + 4, field.y(), field.width() - 4, field.height()});
    placeholder_->setText(kCommentPlaceholder);
    placeholder_->setFont(ui::Font::system(18));
    placeholder_->setBackgroundColor(ui::Color::clear());
    placeholder_->setTextColor(ui::Color::darkGray());
    inputBk_->addSubview(placeholder_);

    scroller_ = ui::make<ui::ScrollView>(field);
    scroller_->setShowsVerticalScrollIndicator(false);
    // The scroller lies over the hint, so it and the text box must both stay clear for the hint to
    // show through.
    scroller_->setBackgroundColor(ui::Color::clear());
    scroller_->setCornerRadius(5);
    scroller_->setClipsToBounds(true);
    scroller_->setBorderWidth(0.5);
    scroller_->setBorderColor(ui::Color::gray());
    inputBk_->addSubview(scroller_);

    comment_ = ui::make<sdk::RichTextView>(ui::Rect{3, 0, scroller_->frame().width() - 6, 20});
    comment_->setAccessibilityLabel(kCommentPlaceholder);
    comment_->setBackgroundColor(ui::Color::clear());
    comment_->setFont(ui::Font::system(18));
    comment_->setEditable(true);
    comment_->setLineSpacing(1);
    comment_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
    scroller_->addSubview(comment_);

    // Placed by the text box's right edge as the scroller measures it.
    emojiButton_ = ui::make<ui::Button>(ui::Rect{comment_->frame().maxX() + 10, scroller_->frame().y(), 40, 43});
    emojiButton_->setImage(ui::Image::named("chatting_biaoqing_btn_normal@2x"));
    emojiButton_->setAccessibilityLabel("表情");
    emojiButton_->setImage(ui::Image::named("chatting_biaoqing_btn_enable@2x"), ui::ControlState::Selected);
    emojiButton_->setCornerRadius(4);
    emojiButton_->setBorderWidth(0.5);
    emojiButton_->setBorderColor(ui::Color(0.721, 0.721, 0.721));
    emojiButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto bar = weak.lock()) {
            bar->ShowEmoji();
        }
    });
    inputBk_->addSubview(emojiButton_);

    btnSend_ = ui::make<ui::Button>(ui::Rect{emojiButton_->frame().maxX() + 5, 10, 63, 43});
    btnSend_->setTitleColor(ui::Color::rgb(68, 200, 243));
    btnSend_->setCornerRadius(4);
    btnSend_->setBorderWidth(0.5);
    btnSend_->setBorderColor(ui::Color(0.27, 0.78, 0.95));
    btnSend_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto bar = weak.lock()) {
            bar->Send();
        }
    });
    inputBk_->addSubview(btnSend_);

    for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification}) {
        os::NotificationCenter::defaultCenter().addObserver(this, name, [weak](const os::Notification& note) {
            if (const auto bar = weak.lock()) {
                bar->keyboardWillChange(note);
            }
        });
    }
}

// The tips matter only for a reply; for a comment they are ignored and the standard hint is shown.
void CommentView::setShowisComment_WithReplyTips(bool isComment, const std::string& tips) {
    placeholder_->setText(isComment ? kCommentPlaceholder : tips);
    btnSend_->setTitle(isComment ? "评论" : "回复");
    // The post's own "评论" opens this bar; the bar's button sends what was typed.
    btnSend_->setAccessibilityLabel(isComment ? "发表评论" : "发表回复");
    comment_->setAccessibilityLabel(placeholder_->text());
}

// Moves only the panel's top, given in the bar's own coordinates. The completion may be empty, and
// it runs whatever flag the animation reports.
void CommentView::slidePanelTo(double top, std::function<void()> completion) {
    const std::weak_ptr<ui::View> panel = inputBk_;
    ui::View::animate(
        kSlideSeconds,
        [panel, top] {
            if (const auto shown = panel.lock()) {
                auto frame = shown->frame();
                frame.origin.y = top;
                shown->setFrame(frame);
            }
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

// The guard matters because ShowEmoji opens a bar that is already open: a second restore would put
// the emptied draft over the emoji now in use. The exchange leaves the draft empty while the
// manager has its content.
void CommentView::holdEmojiInput() {
    if (!holdsEmojiInput_) {
        holdsEmojiInput_ = true;
        EmojiPositionKeeper::restoreDraft(std::exchange(draft_, {}));
    }
}

// A repeated close does nothing here; without the check it would replace the saved draft with
// whatever the manager holds by then.
void CommentView::releaseEmojiInput() {
    if (holdsEmojiInput_) {
        holdsEmojiInput_ = false;
        draft_ = EmojiPositionKeeper::takeDraft();
    }
}

void CommentView::showMenuWithBool_complete(bool show, std::function<void()> completion) {
    if (show) {
        holdEmojiInput();
        setHidden(false);
        // In a bar 568 points high the panel's top comes to rest at 505.
        slidePanelTo(frame().height() - kPanelHeight, std::move(completion));
        return;
    }
    comment_->resignFirstResponder();
    releaseEmojiInput();
    const std::weak_ptr<CommentView> weak = selfAs(this);
    // Hiding waits for the end of the slide, or the panel would vanish at once instead of moving
    // out. The caller's completion runs after that, even if the bar is gone by then.
    slidePanelTo(frame().height(), [weak, completion = std::move(completion)] {
        if (const auto bar = weak.lock()) {
            bar->setHidden(true);
        }
        if (completion) {
            completion();
        }
    });
}

void CommentView::clearInput() {
    comment_->setText("");
    draft_ = {};
    // A closed bar's emoji are in its draft; the manager may be serving another editor by now.
    if (holdsEmojiInput_) {
        InputContentInChatViewManger::sharedInstance().clearInputConten();
    }
}

// The trimmed text may be empty and is still handed over, so the delegate has to deal with blank
// input. Without a delegate nothing happens.
void CommentView::Send() {
    const std::string text =
        StringCleaning::stringByTrimmingBlank(InputContentInChatViewManger::sharedInstance().getFinalSendString());
    if (const auto listener = delegate.lock()) {
        listener->EndComment_withText(*this, text);
    }
}

void CommentView::Touch() {
    comment_->resignFirstResponder();
    showMenuWithBool_complete(false, [] {});
}

void CommentView::ShowEmoji() {
    emojiButton_->setSelected(!emojiButton_->isSelected());
    // Focus is given up first so that showSelectEmojiView can take it again with the emoji panel
    // as input view. A second tap takes the other branch, which leaves the box unfocused and
    // slides the panel to the bar's bottom edge.
    comment_->resignFirstResponder();
    if (emojiButton_->isSelected()) {
        showSelectEmojiView();
    } else {
        showMenuWithBool_complete(true, [] {});
    }
}

void CommentView::showSelectEmojiView() {
    const double width = ui::Screen::main().width();
    selectEmojiView_ = ui::make<SelectEmojiScrollerView>(
        ui::Rect{0, ui::Screen::main().height() - kEmojiPanelHeight - 20, width, kEmojiPanelHeight});
    selectEmojiView_->setM_delegate(std::weak_ptr<SelectEmojiScrollerViewDelegate>(selfAs(this)));
    comment_->setInputView(selectEmojiView_);
    // Set before focus is taken, this tells richTextViewWasTouched that the box is being edited
    // through the emoji panel.
    isInputEmojiing = true;
    comment_->becomeFirstResponder();
}

void CommentView::keyboardWillChange(const os::Notification& notification) {
    // A notice without an end frame counts as height 0, which puts the panel at the bottom edge.
    // With a bar of 568 and a keyboard of 253 the top goes to 252.
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    const double keyboardHeight = end.value("height", 0.0);
    slidePanelTo(frame().height() - keyboardHeight - kPanelHeight, {});
}

bool CommentView::shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) {
    return EmojiPositionKeeper::admitEdit(view, range, replacement, kMaxLength);
}

void CommentView::textViewDidChange(ui::TextView& view) {
    // Send reads the manager, so an edit not copied here would be missing from what is sent.
    InputContentInChatViewManger::sharedInstance().setCurrentWordContent(view.text());
    const double height = std::max(comment_->fittingHeight(), 20.0) + 10;
    scroller_->setContentSize({scroller_->frame().width(), height});
    auto frame = comment_->frame();
    frame.size.height = height;
    comment_->setFrame(frame);
    // Keeps the end of the text in view: a fitting height of 70 gives 80, and in the 43-point
    // scroller an offset of 37. A single line gives 30 and an offset of -13, which sets it against
    // the lower edge.
    scroller_->setContentOffset({0, height - scroller_->frame().height()});
}

void CommentView::textViewDidBeginEditing(ui::TextView&) {
    placeholder_->setHidden(true);
}

void CommentView::textViewDidEndEditing(ui::TextView& view) {
    placeholder_->setHidden(!view.text().empty());
}

// The first touch on the box during emoji input drops focus and clears the flag, so the next touch
// leaves focus alone.
void CommentView::richTextViewWasTouched(sdk::RichTextView& view) {
    if (isInputEmojiing) {
        view.resignFirstResponder();
        isInputEmojiing = false;
    }
}

void CommentView::selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                            std::int32_t index) {
    // Emoji from the panel are held to the same kMaxLength that shouldChangeText applies to typed
    // text.
    EmojiPositionKeeper::insertEmoji(*comment_, imageName, code, index, false, kMaxLength);
}

}  // namespace lumesca
