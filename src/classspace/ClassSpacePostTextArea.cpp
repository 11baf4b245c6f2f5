/*
 * Lays out the composer's text box with its emoji, theme and counter controls, and keeps the shown
 * text, the counter and the shared input manager in step. Typed text is first admitted by
 * shouldChangeText and then reported to textViewDidChange, while theme text comes in through
 * replaceWholeText; both paths end in refreshAfterChange, which updates counter, manager and box
 * height. Picked emoji are handed to EmojiPositionKeeper. init has to run before events or layout
 * queries reach the area, because it creates the views they use.
 */
#include "classspace/ClassSpacePostTextArea.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "foundation/InputContentInChatViewManger.h"
#include "foundation/StringCleaning.h"
#include "foundation/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/EmojiPositionKeeper.h"

namespace lumesca {
namespace {

// The least height the scrolled content is given, whatever fitting height the box reports.
constexpr double kPostTextAreaMinimumTextHeight = 20;
constexpr double kPostTextAreaPickerBottomGap = 20;
// The counter is this much narrower than the area, wherever its left edge is: its count ends that far in.
constexpr double kPostTextAreaCounterNarrowing = 90;

// Counts UTF-16 units, not bytes: a common Chinese character is 1, an emoji outside the basic
// plane 2. The result is signed so that the counter's subtraction can fall below zero and be
// clamped instead of wrapping round.
std::int64_t postTextAreaUnits(std::string_view text) {
    return static_cast<std::int64_t>(Utf16::length(text));
}

}  // namespace

// Only stores the geometry and the theme. The views wait for init, which needs weak pointers to
// this object, and those cannot be had during construction.
ClassSpacePostTextArea::ClassSpacePostTextArea(ui::Rect frame, double textHeight, double counterLeft,
                                               std::optional<ClassTheme> theme)
    : ui::View(frame), textHeight_(textHeight), counterLeft_(counterLeft), theme_(std::move(theme)) {}

void ClassSpacePostTextArea::init() {
    ui::View::init();
    const double width = frame().width();
    setBackgroundColor(ui::Color::clear());

    placeholder_ = ui::make<ui::Label>(ui::Rect{0, 0, width, 30});
    placeholder_->setText(kPlaceholder);
    placeholder_->setTextColor(ui::Color::darkGray());
    placeholder_->setFont(ui::Font::system(18));
    placeholder_->setBackgroundColor(ui::Color::clear());
    addSubview(placeholder_);

    textScrollView_ = ui::make<ui::ScrollView>(ui::Rect{0, 0, width, textHeight_});
    // The scroll view is added after the placeholder and lies over it, so it and the text box both
    // need a clear background for the placeholder to show through.
    textScrollView_->setBackgroundColor(ui::Color::clear());
    addSubview(textScrollView_);
    // Starts as tall as the scroll view around it and later grows inside it, so long text scrolls
    // and the buttons below stay where they are.
    comment_ = ui::make<sdk::RichTextView>(ui::Rect{0, 0, width, textHeight_});
    comment_->setAccessibilityLabel("内容");
    comment_->setBackgroundColor(ui::Color::clear());
    comment_->setTextColor(ui::Color::black());
    comment_->setFont(ui::Font::system(18));
    comment_->setEditable(true);
    comment_->setLineSpacing(1);
    comment_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
    textScrollView_->addSubview(comment_);

    // The area holds its buttons, so their callbacks hold the area weakly; strong pointers would
    // close a cycle and the area would not be freed.
    const std::weak_ptr<ClassSpacePostTextArea> weak = selfAs(this);
    const double buttonsTop = textHeight_ + 15;
    btnFace_ = ui::make<ui::Button>(ui::Rect{0, buttonsTop, kButtonSide, kButtonSide});
    btnFace_->setImage(ui::Image::named("chatting_biaoqing_btn_normal@2x"));
    btnFace_->setAccessibilityLabel("表情");
    btnFace_->setImage(ui::Image::named("chatting_biaoqing_btn_enable@2x"), ui::ControlState::Selected);
    btnFace_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto area = weak.lock()) {
            area->ShowEmoji();
        }
    });
    addSubview(btnFace_);

    if (theme_) {
        btnTheme_ = ui::make<ui::Button>(ui::Rect{btnFace_->frame().maxX() + 10, buttonsTop, 100, kButtonSide});
        btnTheme_->setTitle(theme_->title);
        btnTheme_->titleLabel()->setFont(ui::Font::system(14));
        btnTheme_->setTitleColor(ui::Color::rgb(68, 200, 243));
        btnTheme_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto area = weak.lock()) {
                area->AddHuodong();
            }
        });
        addSubview(btnTheme_);
    }

    // With an area 300 wide, counterLeft_ 80 and textHeight_ 100, the label spans x 80 to 290 and
    // y 126 to 141, beside buttons that span y 115 to 151.
    lengthLimitLabel_ = ui::make<ui::Label>(
        ui::Rect{counterLeft_, textHeight_ + 26, width - kPostTextAreaCounterNarrowing, 15});
    lengthLimitLabel_->setTextAlignment(ui::TextAlignment::Right);
    lengthLimitLabel_->setFont(ui::Font::system(14));
    lengthLimitLabel_->setTextColor(ui::Color::lightGray());
    lengthLimitLabel_->setText(fmt::format("您还可以输入{}个文字", kCounterStart));
    addSubview(lengthLimitLabel_);
}

double ClassSpacePostTextArea::counterBottom() const {
    return lengthLimitLabel_->frame().maxY();
}

std::string ClassSpacePostTextArea::postContent() const {
    // Reads the shared manager and not the box, so the result holds only while nothing else has
    // written to that manager since the last change here. Trimming happens at this point alone;
    // the counter still counts blanks at the ends.
    return StringCleaning::stringByTrimmingBlank(InputContentInChatViewManger::sharedInstance().getFinalSendString());
}

void ClassSpacePostTextArea::ShowEmoji() {
    btnFace_->setSelected(!btnFace_->isSelected());
    if (!btnFace_->isSelected()) {
        return;
    }
    const auto& screen = ui::Screen::main();
    // On a screen 568 points high the picker's top is at 568 - 216 - 20 = 332.
    selectEmojiView_ = ui::make<SelectEmojiSection>(ui::Rect{
        0, screen.height() - kEmojiPickerHeight - kPostTextAreaPickerBottomGap, screen.width(), kEmojiPickerHeight});
    selectEmojiView_->setM_delegate(std::weak_ptr<SelectEmojiSectionDelegate>(selfAs(this)));
    // Set before focus is taken, so that the box becomes first responder with the picker already
    // in the keyboard's place.
    comment_->setInputView(selectEmojiView_);
    comment_->becomeFirstResponder();
}

void ClassSpacePostTextArea::AddHuodong() {
    if (!btnTheme_ || !theme_) {
        return;
    }
    btnTheme_->setSelected(!btnTheme_->isSelected());
    // What was typed before the press is not kept, whether the theme goes on or off.
    replaceWholeText(btnTheme_->isSelected() ? theme_->content : std::string());
    // The box need not have focus when the theme button is pressed, so the editing callbacks
    // cannot be counted on to settle the placeholder.
    placeholder_->setHidden(!comment_->text().empty());
}

void ClassSpacePostTextArea::replaceWholeText(const std::string& text) {
    comment_->setText(text);
    // The box holds no emoji picture any more, so no code of an earlier one may follow the text.
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    // Has to follow the clearing, because it hands the new text to the manager; in the opposite
    // order the manager would end up empty and postContent would lose the theme text.
    refreshAfterChange();
}

bool ClassSpacePostTextArea::shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) {
    return EmojiPositionKeeper::admitEdit(view, range, replacement, kTypingLimit);
}

void ClassSpacePostTextArea::textViewDidChange(ui::TextView&) {
    refreshAfterChange();
}

void ClassSpacePostTextArea::refreshAfterChange() {
    const std::string text = comment_->text();
    // A text of 12 units leaves 988; one of 1005 would give -5 and shows 0.
    const std::int64_t left = std::max<std::int64_t>(0, kCounterStart - postTextAreaUnits(text));
    lengthLimitLabel_->setText(fmt::format("您还可以输入{}个字", left));
    InputContentInChatViewManger::sharedInstance().setCurrentWordContent_maxLength(text, kCounterStart);

    const double height = std::max(comment_->fittingHeight(), kPostTextAreaMinimumTextHeight);
    auto frame = comment_->frame();
    // The box itself never gets shorter than textHeight_, while the scrolled content follows the
    // text. With both heights at 100, a text 40 high gives a box of 100 and content of 40, and
    // nothing scrolls; one 130 high gives 130 for both and an offset of 30, which brings the last
    // line into view.
    frame.size.height = std::max(height, textHeight_);
    comment_->setFrame(frame);
    textScrollView_->setContentSize({textScrollView_->frame().width(), height});
    if (height > textScrollView_->frame().height()) {
        textScrollView_->setContentOffset({0, height - textScrollView_->frame().height()});
    }
}

void ClassSpacePostTextArea::textViewDidBeginEditing(ui::TextView&) {
    // Focus alone hides the placeholder, before anything is typed; textViewDidEndEditing shows it
    // again if the box is still empty.
    placeholder_->setHidden(true);
}

void ClassSpacePostTextArea::textViewDidEndEditing(ui::TextView& view) {
    placeholder_->setHidden(!view.text().empty());
}

void ClassSpacePostTextArea::selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName,
                                                                                const std::string& code,
                                                                                std::int32_t index, bool isJsFace) {
    // The placeholder goes only when the keeper reports the emoji as inserted; one it turns away
    // leaves the placeholder as it was.
    if (EmojiPositionKeeper::insertEmoji(*comment_, imageName, code, index, isJsFace, kTypingLimit)) {
        placeholder_->setHidden(true);
    }
}

}  // namespace lumesca
