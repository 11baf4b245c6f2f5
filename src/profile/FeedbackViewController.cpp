/*
 * Runs a feedback box with a length limit and sends its text to the server. The text view reports
 * to this screen as its delegate: starting to edit removes the prompt, a proposed change is
 * accepted, trimmed or refused, and an accepted one refreshes the counter. The prompt is ordinary
 * text in the box, so sending has to recognise it and refuse it. Success shows a tip and leaves
 * after a delay; failure keeps the screen and the text, so the user can try again.
 */
#include "profile/FeedbackViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "foundation/Utf16.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(FeedbackViewController)

namespace {

constexpr double kFeedbackBoxHeight = 200;
constexpr double kFeedbackCounterHeight = 20;
constexpr double kFeedbackMargin = 30;

}  // namespace

void FeedbackViewController::viewDidLoad() {
    setTitle(kTitle);
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(227, 239, 243));
    const double width = ui::Screen::main().width() - 2 * kFeedbackMargin;

    inputBg_ = ui::make<ui::View>(
        ui::Rect{kFeedbackMargin, kNavigationBarHeight + kFeedbackMargin, width, kFeedbackBoxHeight});
    inputBg_->setBackgroundColor(ui::Color::rgb(247, 251, 251));
    inputBg_->setUserInteractionEnabled(true);
    view()->addSubview(inputBg_);

    // Both children are placed relative to the box: the text view takes 0 to 180 and the counter
    // the last 20 of its 200 points, so long text does not run under the counter.
    numTipLab_ = ui::make<ui::Label>(
        ui::Rect{0, kFeedbackBoxHeight - kFeedbackCounterHeight, width, kFeedbackCounterHeight});
    numTipLab_->setTextAlignment(ui::TextAlignment::Right);
    numTipLab_->setTextColor(ui::Color::lightGray());
    numTipLab_->setFont(ui::Font::system(14));
    numTipLab_->setBackgroundColor(ui::Color::clear());
    // Needs numTipLab_, so it comes after the label is made. The prompt is not counted: the screen
    // opens with all 240 units shown as remaining.
    showCounter(0);
    inputBg_->addSubview(numTipLab_);

    input_ = ui::make<ui::TextView>(ui::Rect{0, 0, width, kFeedbackBoxHeight - kFeedbackCounterHeight});
    input_->setAccessibilityLabel("意见和建议");
    input_->setText(kPrompt);
    input_->setBackgroundColor(ui::Color::clear());
    input_->setTextColor(ui::Color::black());
    input_->setFont(ui::Font::system(16));
    input_->setReturnKeyType(ui::ReturnKeyType::Done);
    input_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
    inputBg_->addSubview(input_);

    auto send = ui::make<ui::Button>(ui::Rect{kFeedbackMargin, inputBg_->frame().maxY() + kFeedbackMargin, width, 34});
    send->setTitle("立即提交");
    send->setBackgroundImage(ui::Image::named("loginBtnBg@2x"));
    send->setCornerRadius(5);
    send->addTarget(selfAs(this), &FeedbackViewController::sendBtnClicked, ui::ControlEvent::TouchUpInside);
    view()->addSubview(send);
    // The screen hears the keyboard as the rest do, and has nothing to move for it.
    addKeyboardObserve();
}

// The lengths are unsigned, so subtracting without the comparison would wrap to a huge number once
// the text passes the limit. A length of 235 shows 5; 240 or more shows 0.
void FeedbackViewController::showCounter(std::size_t length) {
    const std::size_t remaining = length < kLimit ? kLimit - length : 0;
    numTipLab_->setText("剩余" + std::to_string(remaining) + "字");
}

void FeedbackViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// Clears the box when it still holds exactly the prompt, so coming back to one's own text leaves
// it alone. The prompt is not put back later, which is why an empty box and an untouched one are
// both possible when sending.
bool FeedbackViewController::textViewShouldBeginEditing(ui::TextView& textView) {
    if (textView.text() == kPrompt) {
        textView.setText("");
    }
    return true;
}

// The limit counts what the text would be: the selection goes, the insertion comes. What does not fit is
// cut at a whole character, so an emoji is never split, and put in where the cursor is.
bool FeedbackViewController::shouldChangeText(ui::TextView& textView, ui::TextRange range,
                                              const std::string& replacement) {
    // The work is done in UTF-16 units, the measure the limit uses, rather than UTF-8 bytes. Start
    // and length are clamped to the current text, so a range reaching past the end cannot make the
    // subtractions wrap.
    const std::u16string current = Utf16::fromUtf8(textView.text());
    const std::size_t start = std::min(range.location, current.size());
    const std::size_t removed = std::min(range.length, current.size() - start);
    const std::size_t kept = current.size() - removed;
    const std::size_t inserted = Utf16::length(replacement);
    // The return key, labelled Done, arrives as a newline and closes the keyboard.
    if (replacement == "\n") {
        textView.resignFirstResponder();
    }
    // A deletion passes whatever the length. Otherwise the selection is discounted first: with 238
    // units, 3 of them selected, inserting 5 gives 235 + 5 = 240 and is accepted.
    if (replacement.empty() || kept + inserted <= kLimit) {
        return true;
    }
    // With 237 units kept there is room for 3, so pasting "abcde" yields "abc". With room for 1,
    // an emoji of two units does not fit and nothing is left to insert.
    const std::size_t room = kLimit > kept ? kLimit - kept : 0;
    const std::u16string fitting =
        room == 0 || replacement == "\n" ? std::u16string() : Utf16::fromUtf8(Utf16::prefix(replacement, room));
    // Returning false leaves the text as it was, including a selection that would have been
    // replaced.
    if (fitting.empty()) {
        showCounter(current.size());
        return false;
    }
    // The trimmed edit is made here by hand, and false is returned so that the view does not also
    // insert the full replacement.
    std::u16string edited = current;
    edited.replace(start, removed, fitting);
    textView.setText(Utf16::toUtf8(edited));
    // Set after the text, since the position refers to the new text: 3 units put in at 100 leave
    // the cursor at 103, ready for more typing.
    textView.setSelectedRange({start + fitting.size(), 0});
    showCounter(edited.size());
    return false;
}

void FeedbackViewController::textViewDidChange(ui::TextView& textView) {
    showCounter(Utf16::length(textView.text()));
}

void FeedbackViewController::sendBtnClicked(ui::Control& /*sender*/) {
    const std::string text = input_->text();
    // Two separate tips: an empty box was opened and left blank, while the prompt means it was
    // never edited.
    if (text.empty()) {
        showTip("提交内容不能为空");
        return;
    }
    if (text == kPrompt) {
        showTip("请输入要反馈的意见");
        return;
    }
    const std::weak_ptr<FeedbackViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().sendMachineRecord_successedBlock_failedBolck(
        text,
        [weak](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            // A refusal by the server and a network error show the same tip, and neither touches
            // the typed text.
            if (!isReplySuccess(reply)) {
                screen->showTip("提交反馈失败");
                return;
            }
            screen->showTip("提交反馈成功");
            // The one-second delay matches the tip's duration, so the user can read it before the
            // screen goes. The screen is locked again afterwards because it may have been closed
            // in the meantime.
            os::dispatch_after(kLeaveDelay, AccountScope::current().bind([weak] {
                if (const auto leaving = weak.lock()) {
                    leaving->backBtnClicked();
                }
            }));
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->showTip("提交反馈失败");
            }
        });
}

}  // namespace lumesca
