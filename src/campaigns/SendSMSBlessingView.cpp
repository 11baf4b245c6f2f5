/*
 * Shows a panel that slides up from the bottom for writing a blessing, with a default text for a
 * user who types nothing. Typed text goes from the text view into the shared input manager, and
 * sending reads it back from there, so the two must be changed together. The delegate receives
 * either the text to send or a cancellation once the panel has slid out. Keyboard notices move the
 * same box as showing and hiding do, and init has to run before other methods touch the controls.
 */
#include "campaigns/SendSMSBlessingView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "campaigns/SendSMSBlessingViewDelegate.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/StringCleaning.h"
#include "foundation/Utf16.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "widgets/ChatBgScrollerView.h"
#include "widgets/EmojiPositionKeeper.h"

namespace lumesca {
namespace {

constexpr double kBlessingMargin = 10;
constexpr double kBlessingScrollerTop = 40;
constexpr double kBlessingScrollerHeight = 80;
constexpr double kBlessingSendHeight = 40;
// Added to the text area's fitted height so the last line is not flush with the edge.
constexpr double kBlessingFitSlack = 3;
constexpr double kBlessingLift = 11;

ui::Color blessingGrey() {
    return ui::Color::rgb(225, 223, 223);
}

}  // namespace

SendSMSBlessingView::SendSMSBlessingView(ui::Rect frame, std::string defaultText)
    : ui::View(frame), defaultText_(std::move(defaultText)) {}

// The observers are registered under this object's address, so they have to go before that address
// becomes invalid.
SendSMSBlessingView::~SendSMSBlessingView() {
    os::NotificationCenter::defaultCenter().removeObserver(this);
}

void SendSMSBlessingView::init() {
    ui::View::init();
    const double width = frame().width();
    const double innerWidth = width - 2 * kBlessingMargin;

    // The cover is added first and fills the panel, which leaves the box above it and makes a
    // touch outside the box a cancel.
    cover_ = ui::make<ui::Button>(bounds());
    cover_->setBackgroundColor(ui::Color::black());
    cover_->setAlpha(0.1);
    cover_->addTarget(selfAs(this), &SendSMSBlessingView::coverTouched, ui::ControlEvent::TouchUpInside);
    addSubview(cover_);

    // The box starts just below the panel's bottom edge, out of sight until
    // showMenuWithBool_complete slides it up.
    inputBk_ = ui::make<ui::View>(ui::Rect{0, frame().height(), width, kBoxHeight});
    inputBk_->setBackgroundColor(ui::Color::white());
    addSubview(inputBk_);

    prompt_ = ui::make<ui::Label>(ui::Rect{kBlessingMargin, kBlessingMargin, innerWidth, 20});
    prompt_->setText(kPrompt);
    prompt_->setTextColor(ui::Color::black());
    prompt_->setFont(ui::Font::system(16));
    inputBk_->addSubview(prompt_);

    placeholder_ = ui::make<ui::Label>(ui::Rect{kBlessingMargin, kBlessingScrollerTop, innerWidth, 40});
    placeholder_->setText(defaultText_);
    placeholder_->setNumberOfLines(0);
    placeholder_->setFont(ui::Font::system(14));
    placeholder_->setTextColor(blessingGrey());
    inputBk_->addSubview(placeholder_);

    // The scroller covers the placeholder label at the same top position, so its clear background
    // and that of the text view are what let the grey text show through.
    scroller_ = ui::make<ChatBgScrollerView>(
        ui::Rect{kBlessingMargin, kBlessingScrollerTop, innerWidth, kBlessingScrollerHeight});
    scroller_->setBackgroundColor(ui::Color::clear());
    scroller_->setCornerRadius(5);
    scroller_->setBorderWidth(0.5);
    scroller_->setBorderColor(blessingGrey());
    scroller_->setShowsVerticalScrollIndicator(false);
    inputBk_->addSubview(scroller_);

    comment_ = ui::make<sdk::RichTextView>(restingTextFrame());
    comment_->setAccessibilityLabel("祝福内容");
    comment_->setBackgroundColor(ui::Color::clear());
    comment_->setTextColor(ui::Color::black());
    comment_->setFont(ui::Font::system(14));
    comment_->setLineSpacing(1);
    comment_->setEditable(true);
    comment_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
    scroller_->addSubview(comment_);

    // The scroller ends at 40 + 80 = 120, which puts the button at 130 and its lower edge at 170;
    // kBoxHeight has to cover that.
    btnSend_ = ui::make<ui::Button>(ui::Rect{kBlessingMargin, scroller_->frame().maxY() + kBlessingMargin, innerWidth,
                                             kBlessingSendHeight});
    btnSend_->setCornerRadius(5);
    btnSend_->setBackgroundColor(ui::Color(0.96, 0.5, 0.1));
    btnSend_->setTitle(kSendTitle);
    btnSend_->setTitleColor(ui::Color::white());
    btnSend_->titleLabel()->setFont(ui::Font::system(16));
    btnSend_->addTarget(selfAs(this), &SendSMSBlessingView::sendBtnClicked, ui::ControlEvent::TouchUpInside);
    inputBk_->addSubview(btnSend_);

    // The observers hold the panel weakly, so being registered does not keep it alive.
    const std::weak_ptr<SendSMSBlessingView> weak = selfAs(this);
    for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification}) {
        os::NotificationCenter::defaultCenter().addObserver(this, name, [weak](const os::Notification& note) {
            if (const auto panel = weak.lock()) {
                panel->keyboardWillChange(note);
            }
        });
    }
}

// Coordinates are those of the scroller's content. In a panel 320 wide the scroller is 300 by 80,
// which gives a text area 294 wide and 69 high. The scroller must already exist when this is
// called.
ui::Rect SendSMSBlessingView::restingTextFrame() const {
    const ui::Rect area = scroller_->frame();
    return {3, 12.5, area.width() - 6, area.height() - kBlessingLift};
}

// Only the top edge changes, read from the current frame when the animation block runs. The
// completion may be empty, and it is called whether or not the animation reports that it finished.
void SendSMSBlessingView::slideBoxTo(double top, std::function<void()> completion) {
    const std::weak_ptr<ui::View> box = inputBk_;
    ui::View::animate(
        kSlideSeconds,
        [box, top] {
            if (const auto shown = box.lock()) {
                ui::Rect moved = shown->frame();
                moved.origin.y = top;
                shown->setFrame(moved);
            }
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

// The panel is made visible before it slides in but hidden only after it has slid out, since
// hiding it earlier would cut the movement off. The caller's completion on hiding still runs if
// the panel has gone by then.
void SendSMSBlessingView::showMenuWithBool_complete(bool show, std::function<void()> complete) {
    if (show) {
        // Text another input left in the shared manager must not pass for the blessing.
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        setHidden(false);
        slideBoxTo(frame().height() - kBoxHeight, std::move(complete));
        return;
    }
    endEditing(true);
    const std::weak_ptr<SendSMSBlessingView> weak = selfAs(this);
    slideBoxTo(frame().height(), [weak, complete = std::move(complete)] {
        if (const auto panel = weak.lock()) {
            panel->setHidden(true);
        }
        if (complete) {
            complete();
        }
    });
}

// The colour is also a switch: with black, textViewDidBeginEditing puts the default text into the
// field as real, editable content.
void SendSMSBlessingView::setPlaceholderColor(const ui::Color& color) {
    placeholderColor_ = color;
    placeholder_->setTextColor(color);
}

// Both copies are emptied, because sendBtnClicked reads the manager and would otherwise still send
// the old text.
void SendSMSBlessingView::clearInput() {
    comment_->setText("");
    InputContentInChatViewManger::sharedInstance().clearInputConten();
}

// The default text is sent as it stands when the manager holds nothing; typed text is trimmed
// first. The panel stays open, so closing it is up to the delegate.
void SendSMSBlessingView::sendBtnClicked(ui::Control&) {
    const std::string typed = InputContentInChatViewManger::sharedInstance().getFinalSendString();
    const std::string text = typed.empty() ? defaultText_ : StringCleaning::stringByTrimmingBlank(typed);
    if (const auto listener = delegate.lock()) {
        listener->EndComment_withText(*this, text);
    }
}

void SendSMSBlessingView::coverTouched(ui::Control&) {
    endEditing(true);
    const std::weak_ptr<SendSMSBlessingView> weak = selfAs(this);
    // The cancellation is reported after the slide, and both panel and delegate are looked up
    // again then because either may have gone meanwhile.
    showMenuWithBool_complete(false, [weak] {
        const auto panel = weak.lock();
        if (!panel) {
            return;
        }
        if (const auto listener = panel->delegate.lock()) {
            listener->EndByCancel();
        }
    });
}

void SendSMSBlessingView::keyboardWillChange(const os::Notification& notification) {
    // A notice without a frame counts as height 0, which rests the box on the panel's bottom edge.
    // In a panel 600 high, a keyboard of 250 puts the top at 350 less kBoxHeight.
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    slideBoxTo(frame().height() - end.value("height", 0.0) - kBoxHeight, {});
}

// The keeper is told before the edit goes in, while the range still refers to the old text.
bool SendSMSBlessingView::shouldChangeText(ui::TextView&, ui::TextRange range, const std::string& replacement) {
    // The text area takes any length; only the stored text is cut, at kMaxLength.
    EmojiPositionKeeper::textWillChange(range, replacement);
    return true;
}

void SendSMSBlessingView::textViewDidChange(ui::TextView& view) {
    layoutText();
    InputContentInChatViewManger::sharedInstance().setCurrentWordContent_maxLength(view.text(), kMaxLength);
}

void SendSMSBlessingView::layoutText() {
    const ui::Rect area = scroller_->frame();
    // The height never falls below the scroller's own, so with an area of 80 the content is at
    // least 83 high.
    const double fitted =
        std::max(comment_->fittingHeight(area.width()), area.height()) + kBlessingFitSlack;
    // The length that decides between the resting and the grown layout is the UTF-16 length plus
    // the manager's emoji count.
    const std::int64_t length = static_cast<std::int64_t>(Utf16::length(comment_->text())) +
                                InputContentInChatViewManger::sharedInstance().lengthOfEmoji();
    if (length <= kRestingLength) {
        comment_->setFrame(restingTextFrame());
        scroller_->scrollRectToVisible(comment_->frame(), false);
    } else {
        ui::Rect grown = comment_->frame();
        // The lift happens once per growth: the resting top of 12.5 becomes 1.5, and a further 11
        // would go below zero. Returning to the resting frame makes it available again.
        if (grown.y() - kBlessingLift >= 0) {
            grown.origin.y -= kBlessingLift;
        }
        grown.size.height = fitted;
        comment_->setFrame(grown);
        // The caret is given relative to the text view, so its origin is added before scrolling: a
        // caret at 60 in a view whose top is 1.5 lies at 61.5 in the scroller.
        ui::Rect caret = comment_->caretRect();
        caret.origin.x += grown.x();
        caret.origin.y += grown.y();
        scroller_->scrollRectToVisible(caret, false);
    }
    scroller_->setContentSize({comment_->frame().width(), fitted});
}

void SendSMSBlessingView::textViewDidBeginEditing(ui::TextView& view) {
    placeholder_->setHidden(true);
    // The default text is stored in the manager as well as shown, so that sending finds it there
    // even if the user changes nothing. It replaces whatever the field held before.
    if (placeholderColor_ && *placeholderColor_ == ui::Color::black()) {
        view.setText(defaultText_);
        InputContentInChatViewManger::sharedInstance().setCurrentWordContent_maxLength(defaultText_, kMaxLength);
    }
}

void SendSMSBlessingView::textViewDidEndEditing(ui::TextView& view) {
    // The placeholder comes back only if the field was left empty; otherwise it would show behind
    // the typed text.
    placeholder_->setHidden(!view.text().empty());
}

void SendSMSBlessingView::richTextViewWasTouched(sdk::RichTextView& view) {
    // A touch during emoji input gives up the focus once; clearing the flag lets the next touch
    // edit normally.
    if (isInputEmojiing) {
        view.resignFirstResponder();
        isInputEmojiing = false;
    }
}

}  // namespace lumesca
