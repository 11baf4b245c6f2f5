/*
 * Lays out and runs a comment field that rests as a strip and grows above the keyboard. Keyboard
 * notifications and text changes both end in relayoutWithKeyboarShow, which computes the frames
 * from the resting geometry saved in init, the last keyboard height and the measured text height.
 * The text lives in two places: the field shows it, while InputContentInChatViewManger holds what
 * commitClicked sends, so textViewDidChange and cleanText must keep the two in step. The emoji
 * panel replaces the keyboard as the field's input view, and the emoji button's selected state
 * says which of them is wanted.
 */
#include "circles/TopicCommentView.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "circles/CircleEmojiInput.h"
#include "foundation/ColorExpanded.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/StringCleaning.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/EmojiPositionKeeper.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// Height of the emoji panel when it is opened before any keyboard height is known.
constexpr double kTopicCommentDefaultPanelHeight = 216;

std::string topicCommentPlaceholder(std::int64_t maxLength) {
    return fmt::format("请输入评论内容，不超过{}个汉字", maxLength);
}

}  // namespace

TopicCommentView::~TopicCommentView() {
    // The registrations are keyed by this object, so they are removed with it.
    os::NotificationCenter::defaultCenter().removeObserver(this);
}

void TopicCommentView::init() {
    ui::View::init();
    initialization();
    // The resting geometry, to which every later layout refers. A bar at y 600 with height 50
    // gives originH_ 50 and originBottom_ 650. The creator must therefore set the final frame
    // before init; moving the bar later does not update these values.
    originH_ = frame().height();
    originBottom_ = frame().maxY();
    // Whatever another editor left unsent must not count here nor go out with a comment.
    InputContentInChatViewManger::sharedInstance().clearInputConten();
}

void TopicCommentView::initialization() {
    const double width = frame().width();
    const double height = frame().height();
    setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // Weak, because the notification centre keeps the handlers: a strong pointer would keep the
    // bar alive, and the destructor that unregisters them would never run.
    const std::weak_ptr<TopicCommentView> weak = selfAs(this);
    os::NotificationCenter::defaultCenter().addObserver(
        this, ui::kKeyboardWillShowNotification, [weak](const os::Notification& note) {
            if (const auto bar = weak.lock()) {
                bar->keyboardNotification(note, true);
            }
        });
    os::NotificationCenter::defaultCenter().addObserver(
        this, ui::kKeyboardWillHideNotification, [weak](const os::Notification& note) {
            if (const auto bar = weak.lock()) {
                bar->keyboardNotification(note, false);
            }
        });

    icon_ = ui::make<ui::ImageView>(ui::Rect{10, 5, 10, 10});
    icon_->setImage(ui::Image::named("write"));
    addSubview(icon_);
    titleLabel_ = ui::make<ui::Label>(ui::Rect{icon_->frame().maxX() + 5, 0, 40, kTitleRow});
    titleLabel_->setText(kCaption);
    titleLabel_->setFont(ui::Font::system(12));
    addSubview(titleLabel_);

    // The 30 points are the title row of 20 and 10 left free below, so a bar of height 50 has a
    // field of 20. relayoutWithKeyboarShow subtracts the same 30 when it restores the resting
    // size.
    textView_ = ui::make<sdk::RichTextView>(ui::Rect{10, kTitleRow, width - 20, height - 30});
    textView_->setAccessibilityLabel("评论内容");
    textView_->setBackgroundColor(ui::Color::white());
    textView_->setTextColor(ui::Color::black());
    textView_->setFont(ui::Font::system(12));
    textView_->setEditable(true);
    textView_->setLineSpacing(1);
    textView_->setBorderWidth(1);
    textView_->setBorderColor(ColorExpanded::colorWithHexString("#DEE4E8").value_or(ui::Color::clear()));
    textView_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
    addSubview(textView_);
    placeholderLabel_ = ui::make<ui::Label>(ui::Rect{5, 0, textView_->frame().width(), 20});
    placeholderLabel_->setText(topicCommentPlaceholder(maxLength_));
    placeholderLabel_->setTextColor(ui::Color::lightGray());
    placeholderLabel_->setFont(ui::Font::system(12));
    placeholderLabel_->setBackgroundColor(ui::Color::clear());
    // A child of the field, so it moves along whenever the field's frame changes.
    textView_->addSubview(placeholderLabel_);
    buildButtonRow();
}

void TopicCommentView::buildButtonRow() {
    const double rowWidth = textView_->frame().width();
    // The y of 0 is provisional: the row stays hidden until relayoutWithKeyboarShow puts it under
    // the field and shows it.
    buttonView_ = ui::make<ui::View>(ui::Rect{10, 0, rowWidth, kButtonRow});
    buttonView_->setBackgroundColor(ui::Color::white());
    buttonView_->setBorderWidth(1);
    buttonView_->setBorderColor(ColorExpanded::colorWithHexString("#DEE4E8").value_or(ui::Color::clear()));
    buttonView_->setHidden(true);
    const std::weak_ptr<TopicCommentView> weak = selfAs(this);
    emojiButton_ = ui::make<ui::Button>(ui::Rect{0, 0, kButtonRow, kButtonRow});
    emojiButton_->setImage(ui::Image::named("biaoqing"));
    emojiButton_->setAccessibilityLabel("表情");
    emojiButton_->setImageEdgeInsets({2, 2, 2, 2});
    emojiButton_->setBackgroundColor(ui::Color::white());
    emojiButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto bar = weak.lock()) {
            bar->emojiClicked();
        }
    });
    buttonView_->addSubview(emojiButton_);
    commitButton_ = ui::make<ui::Button>(ui::Rect{rowWidth - 55, 0, 55, kButtonRow});
    commitButton_->setBackgroundColor(ColorExpanded::colorWithHexString("#18A57F").value_or(ui::Color::clear()));
    commitButton_->setTitle(kCommitTitle);
    commitButton_->setTitleColor(ui::Color::white());
    commitButton_->titleLabel()->setFont(ui::Font::system(12));
    commitButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto bar = weak.lock()) {
            bar->commitClicked();
        }
    });
    buttonView_->addSubview(commitButton_);
    addSubview(buttonView_);
}

void TopicCommentView::setMaxLength(std::int64_t maxLength) {
    // Later edits, picked emoji and the check at commit read this value. Call it only after init,
    // which makes the placeholder label.
    maxLength_ = maxLength;
    placeholderLabel_->setText(topicCommentPlaceholder(maxLength));
}

void TopicCommentView::setCommitText(const std::string& title) {
    commitButton_->setTitle(title);
}

void TopicCommentView::cleanText() {
    textView_->setText("");
    // Without this reset, the next keyboard would open the bar at the height of the text just
    // removed.
    contentH_ = 0;
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    placeholderLabel_->setHidden(false);
}

bool TopicCommentView::resignFirstResponder() {
    textView_->resignFirstResponder();
    emojiButton_->setSelected(false);
    return true;
}

void TopicCommentView::relayoutWithKeyboarShow(bool shown) {
    auto barFrame = frame();
    auto fieldFrame = textView_->frame();
    if (shown) {
        // The field's least height: 130 - 20 - 10 - 25 = 75. Taller text makes field and bar grow
        // by the same amount: a contentH_ of 95 gives a field of 95 and a bar of 130 + 20 = 150.
        const double room = kExpandedHeight - kTitleRow - kGap - kButtonRow;
        if (contentH_ > room) {
            fieldFrame.size.height = contentH_;
            barFrame.size.height = kExpandedHeight + (contentH_ - room);
        } else {
            fieldFrame.size.height = room;
            barFrame.size.height = kExpandedHeight;
        }
        // Measured up from the resting bottom edge, not from the current frame, so repeated calls
        // do not add up. With a bottom of 650, a keyboard of 300 and a bar of 150, y becomes 200.
        barFrame.origin.y = originBottom_ - keyboardHeight_ - barFrame.size.height;
        textView_->setFrame(fieldFrame);
        setFrame(barFrame);
        auto rowFrame = buttonView_->frame();
        // One point up, so the row's top border covers the field's bottom border instead of
        // doubling it.
        rowFrame.origin.y = fieldFrame.maxY() - 1;
        buttonView_->setFrame(rowFrame);
        buttonView_->setHidden(false);
        return;
    }
    // Back to the saved strip whatever the text height; contentH_ is kept for the next time the
    // bar expands.
    barFrame.size.height = originH_;
    barFrame.origin.y = originBottom_ - originH_;
    fieldFrame.size.height = originH_ - 30;
    textView_->setFrame(fieldFrame);
    setFrame(barFrame);
    buttonView_->setHidden(true);
}

void TopicCommentView::keyboardNotification(const os::Notification& notification, bool willShow) {
    // Set while showKeyboardWithEmoji swaps the input view. Dropping the notification keeps both
    // the layout and keyboardHeight_ as they were.
    if (isIngoreKeyboardNotification_) {
        return;
    }
    // A notification without the frame yields an empty object and so a height of 0, which puts the
    // expanded bar at its resting bottom edge.
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    keyboardHeight_ = end.value("height", 0.0);
    relayoutWithKeyboarShow(willShow);
}

void TopicCommentView::showKeyboardWithEmoji(bool emoji) {
    // The order matters: the flag covers the resign, so its hide notification does not collapse
    // the bar, and it is lifted before becomeFirstResponder, so the show notification can lay the
    // bar out for the new input's height.
    isIngoreKeyboardNotification_ = true;
    textView_->resignFirstResponder();
    if (emoji) {
        if (!emojiView_) {
            // The panel is made once and keeps this height: 300 if the keyboard was last 300 high,
            // 216 if none has been seen. Later keyboard heights do not resize it.
            const double panelHeight = keyboardHeight_ > 0 ? keyboardHeight_ : kTopicCommentDefaultPanelHeight;
            emojiView_ = ui::make<SelectEmojiSection>(ui::Rect{0, 0, ui::Screen::main().width(), panelHeight});
            emojiView_->setM_delegate(std::weak_ptr<SelectEmojiSectionDelegate>(selfAs(this)));
            emojiView_->setIsNeedExpand(false);
        }
        textView_->setInputView(emojiView_);
    } else {
        textView_->setInputView(nullptr);
    }
    isIngoreKeyboardNotification_ = false;
    textView_->becomeFirstResponder();
}

void TopicCommentView::emojiClicked() {
    // The state is flipped first, because the next line reads it to choose between panel and
    // keyboard.
    emojiButton_->setSelected(!emojiButton_->isSelected());
    showKeyboardWithEmoji(emojiButton_->isSelected());
}

void TopicCommentView::textViewTap() {
    // With the keyboard already in place there is nothing to swap, and the field does not lose
    // focus for nothing.
    if (emojiButton_->isSelected()) {
        emojiButton_->setSelected(false);
        showKeyboardWithEmoji(false);
    }
}

void TopicCommentView::richTextViewWasTouched(sdk::RichTextView&) {
    emojiButton_->setSelected(false);
}

void TopicCommentView::commitClicked() {
    // The keyboard goes down before the length check, so it is also gone when the comment is
    // refused. With a limit of 100, 100 units pass and 101 are refused with a tip.
    resignFirstResponder();
    if (CircleEmojiInput::textUnits(*textView_) > maxLength_) {
        showInBar(fmt::format("评论不得超过{}字", maxLength_), 1);
        return;
    }
    // Taken from the shared state and not from the field, because the field shows an emoji as a
    // picture while the text to send needs its code.
    const std::string text =
        StringCleaning::stringByTrimmingBlank(InputContentInChatViewManger::sharedInstance().getFinalSendString());
    // The field is not emptied here: the text stays until cleanText is called. An empty comment is
    // passed on too, so the listener has to handle it.
    if (const auto listener = delegate.lock()) {
        listener->topicCommentViewCommit(text);
    }
}

void TopicCommentView::showInBar(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, selfAs(this), seconds);
}

bool TopicCommentView::shouldChangeText(ui::TextView&, ui::TextRange range, const std::string& replacement) {
    return CircleEmojiInput::admitEdit(*textView_, range, replacement, maxLength_, CircleEmojiInput::Bound::AtMost);
}

void TopicCommentView::textViewDidChange(ui::TextView& view) {
    // Must run on every change, since commitClicked sends what is stored here; skipping it would
    // send older text.
    InputContentInChatViewManger::sharedInstance().setCurrentWordContent_maxLength(view.text(), kDefaultMaxLength);
    contentH_ = textView_->fittingHeight();
    // Lays out again right away, so the bar follows the text line by line without waiting for a
    // keyboard notification.
    relayoutWithKeyboarShow(true);
}

void TopicCommentView::textViewDidBeginEditing(ui::TextView&) {
    placeholderLabel_->setHidden(true);
}

void TopicCommentView::textViewDidEndEditing(ui::TextView& view) {
    // The placeholder returns only to an empty field, as it would otherwise lie over the text.
    placeholderLabel_->setHidden(!view.text().empty());
}

bool TopicCommentView::richTextViewShouldPaste(sdk::RichTextView&, const std::string& text) {
    // Refused without a tip, as nothing would be inserted; an over-long paste is refused as a
    // whole and explained for two seconds.
    if (text.empty()) {
        return false;
    }
    if (!CircleEmojiInput::admitPaste(text, kDefaultMaxLength)) {
        showInBar(CircleEmojiInput::kPasteTooLong, 2);
        return false;
    }
    return true;
}

void TopicCommentView::selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName,
                                                                           const std::string& code,
                                                                           std::int32_t index, bool isJsFace) {
    // The limit goes along with the emoji because its code counts towards the comment's length
    // too.
    EmojiPositionKeeper::insertEmoji(*textView_, imageName, code, index, isJsFace, maxLength_);
}

}  // namespace lumesca
