/*
 * Fills one row of the message composer as its recipients, subject, body or copy-to-self row, and
 * passes taps and the end of editing on to a weakly held delegate. The fills share views:
 * subjectType is a caption in two of them and the body's placeholder in a third, and
 * selectSubjectBtn is either the subject chooser or the checkbox. So a fill sets the frame, text
 * and tap handler it relies on. The text view callbacks then work on the body row, switching the
 * placeholder, updating the remaining count and ending the editing on a newline.
 */
#include "homeschool/HomeworkTableViewCell.h"

#include <fmt/format.h>

#include "foundation/Utf16.h"
#include "homework/HomeworkTextView.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/BaseViewController.h"

namespace lumesca {
namespace {

constexpr double kComposeCellRowHeight = 40;
constexpr double kComposeCellSeparatorHeight = 0.5;
constexpr double kComposeCellShowKeyboardDelay = 0.1;
constexpr double kComposeCellCheckBoxSide = 24;
constexpr double kComposeCellTextHeight = 240;

double composeCellScreenWidth() { return ui::Screen::main().width(); }

}  // namespace

// Calls the delegate method that operation points to. If the delegate is gone, the tap is dropped
// silently.
void HomeworkTableViewCell::report(Report operation, ui::Control& sender) {
    if (auto delegate = delegate_.lock()) {
        ((*delegate).*operation)(sender);
    }
}

// The old handler is removed first because a fill can run again on the same row. Two handlers on
// the checkbox would flip it twice on one tap and leave it as it was. The handler holds the cell
// weakly, so a button owned by the cell does not keep the cell alive.
void HomeworkTableViewCell::attachTap(ui::Button& button, Tap tap) {
    button.removeTarget(this, ui::ControlEvent::TouchUpInside);
    button.addTarget(this, ui::ControlEvent::TouchUpInside,
                     [weak = std::weak_ptr(selfAs(this)), tap = std::move(tap)](ui::Control& sender) {
                         if (auto cell = weak.lock()) {
                             tap(*cell, sender);
                         }
                     });
}

void HomeworkTableViewCell::attachReport(ui::Button& button, Report operation) {
    attachTap(button, [operation](HomeworkTableViewCell& cell, ui::Control& sender) { cell.report(operation, sender); });
}

void HomeworkTableViewCell::creatRecipientPersonCellItem_fromOfficeMessage(const std::optional<std::string>& names,
                                                                           bool isOffice) {
    const double width = composeCellScreenWidth();
    const std::string text = names.value_or("");
    const double measured = BaseViewController::getStringheight_stringContent(ui::Font::system(14), text).height;
    // Up to a height of 40 the row keeps its fixed form: labels 30 high and the separator ending
    // at 40. Above that it grows with the names: a measured height of 60 gives labels from 5 to 65
    // and a separator at 69.5, so the row's content ends at 70.
    const bool wraps = measured > kComposeCellRowHeight;
    const double labelHeight = wraps ? measured : 30;
    ensureLine().setFrame({0, wraps ? measured + 9.5 : kComposeCellRowHeight - kComposeCellSeparatorHeight, width,
                           kComposeCellSeparatorHeight});
    auto& caption = ensureRecipientName();
    caption.setFrame({10, 5, 100, labelHeight});
    caption.setText(isOffice ? "选择收件人" : "选择联系人:");
    auto& add = ensureAddRecipientBtn();
    add.setFrame({width - 70, 0, 70, kComposeCellRowHeight});
    add.setImageEdgeInsets({10, 40, 10, 10});
    attachReport(add, &HomeworkTableViewCellDelegate::addRecipientBtnActionDelegate);
    // The names start at the caption's right edge and are as wide as the add button's x less the caption's
    // width, so they reach under the add button's empty left part.
    auto& namesLabel = ensureRecipientPersonsName();
    // On a screen 320 wide the names run from 110 to 260, 10 past the add button's left edge at
    // 250 but short of its image, which is inset to 290.
    namesLabel.setFrame({caption.frame().maxX(), 5, add.frame().x() - caption.frame().width(), labelHeight});
    namesLabel.setText(text);
}

void HomeworkTableViewCell::creatSubjectCellItem(const std::optional<std::string>& subjectName) {
    const double width = composeCellScreenWidth();
    auto& caption = ensureSubjectType();
    caption.setFrame({10, 0, 80, kComposeCellRowHeight});
    caption.setText("选择科目:");
    auto& choose = ensureSelectSubjectBtn();
    const double chooseX = caption.frame().maxX() + 10;
    // The button starts at 100, after the caption, and runs to the screen's right edge, so it
    // covers the chosen subject and the arrow.
    choose.setFrame({chooseX, 0, width - chooseX, kComposeCellRowHeight});
    choose.setAccessibilityLabel("选择科目");
    attachReport(choose, &HomeworkTableViewCellDelegate::selectSubjectBtnActionDelegate);
    auto& subject = ensureSelectedSubject();
    subject.setFrame({width - 100, 0, 60, kComposeCellRowHeight});
    subject.setText(subjectName.value_or(""));
    ensureLine().setFrame(
        {0, kComposeCellRowHeight - kComposeCellSeparatorHeight, width, kComposeCellSeparatorHeight});
    ensureRightImage().setFrame({width - 20, 11, 10, 18});
    // The whole row is the button: the labels and the arrow over it must not take the tap.
    contentView()->bringSubviewToFront(selectSubjectBtn);
}

void HomeworkTableViewCell::creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(
    const std::optional<std::string>& content, bool /*isReload*/, bool isNeedShowKeyboard) {
    // Has to come first, as homeworkContent is used right after it without a null test.
    ensureContentPanel();
    homeworkContent->setFrame({0, 0, composeCellScreenWidth(), kComposeCellTextHeight});
    const bool hasContent = content && !content->empty();
    // Empty or absent content leaves the text view's present text alone, so a refill without
    // content does not erase what was typed.
    if (hasContent) {
        homeworkContent->setText(*content);
    }
    // The placeholder is the label that serves as caption in the subject and copy rows, hence the
    // font and colours set here. With content its text is emptied rather than the label hidden.
    auto& placeholder = ensureSubjectType();
    placeholder.setFrame({10, 20, 150, 40});
    placeholder.setFont(ui::Font::system(15));
    placeholder.setTextColor(ui::Color::hex("#A8A8A8"));
    placeholder.setBackgroundColor(ui::Color::clear());
    placeholder.setText(hasContent ? "" : kContentPlaceholder);
    if (isNeedShowKeyboard) {
        // The focus is requested only after the delay, when the fill has returned. The weak
        // pointer lets the request lapse if the text view is gone by then.
        os::dispatch_after(kComposeCellShowKeyboardDelay, [weak = std::weak_ptr(homeworkContent)] {
            if (auto textView = weak.lock()) {
                textView->becomeFirstResponder();
            }
        });
    }
}

void HomeworkTableViewCell::creatSendCell(bool isSendSelf) {
    const double width = composeCellScreenWidth();
    auto& caption = ensureSubjectType();
    caption.setFrame({10, 0, width / 2, kComposeCellRowHeight});
    // The body row turns this same label grey, so the colour is set back.
    caption.setTextColor(ui::Color::black());
    caption.setText("抄送给自己");
    // The box is centred in an area an eighth of the screen wide. At a width of 320 the area runs
    // from 260 to 300, and the 24 square box from 268 to 292 and from 8 to 32 in height.
    const ui::Rect boxArea{width * 13 / 16, 0, width / 8, kComposeCellRowHeight};
    auto& box = ensureSelectSubjectBtn();
    box.setFrame({boxArea.midX() - kComposeCellCheckBoxSide / 2, boxArea.midY() - kComposeCellCheckBoxSide / 2,
                  kComposeCellCheckBoxSide, kComposeCellCheckBoxSide});
    box.setBackgroundImage(ui::Image::named("login_unchecked@2x.png"), ui::ControlState::Normal);
    box.setBackgroundImage(ui::Image::named("login_checked@2x.png"), ui::ControlState::Selected);
    box.setSelected(isSendSelf);
    box.setAccessibilityLabel("抄送给自己");
    // The box flips before the composer hears of the tap.
    attachTap(box, [](HomeworkTableViewCell& cell, ui::Control& sender) {
        sender.setSelected(!sender.isSelected());
        cell.report(&HomeworkTableViewCellDelegate::issendselfDelegate, sender);
    });
}

void HomeworkTableViewCell::creatPhotoCellItem() {}

// The placeholder goes as soon as editing starts, before anything is typed; textViewDidEndEditing
// brings it back if the body is still empty.
bool HomeworkTableViewCell::textViewShouldBeginEditing(ui::TextView&) {
    if (subjectType) {
        subjectType->setHidden(true);
    }
    return true;
}

void HomeworkTableViewCell::textViewDidEndEditing(ui::TextView& textView) {
    if (subjectType && textView.text().empty()) {
        // The text is written again as well as unhidden, because a fill with content had emptied
        // it and the user may since have deleted that content.
        subjectType->setText(kContentPlaceholder);
        subjectType->setHidden(false);
    }
    // The composer judges the typed body, not the last template it filled in.
    if (auto delegate = delegate_.lock()) {
        delegate->textViewDidEndEditingDelegate(textView);
    }
}

void HomeworkTableViewCell::textViewDidChange(ui::TextView& textView) {
    // Both sides are made signed before the subtraction, so a text 3 units over the limit gives -3
    // and not a huge unsigned number. Length is counted in UTF-16 units, in which many emoji count
    // as two.
    const auto left = static_cast<long>(kMaxContentLength) - static_cast<long>(Utf16::length(textView.text()));
    if (remainLengthLabel) {
        remainLengthLabel->setText(fmt::format("您可以输入{}个字", left));
    }
}

bool HomeworkTableViewCell::shouldChangeText(ui::TextView& textView, ui::TextRange, const std::string& replacement) {
    // Only a replacement that is exactly one newline, as the return key sends, ends the editing
    // and is kept out of the text. Pasted text with newlines among other characters goes in
    // unchanged.
    if (replacement == "\n") {
        textView.resignFirstResponder();
        os::NotificationCenter::defaultCenter().post(kRestoreNotification);
        return false;
    }
    return true;
}

}  // namespace lumesca
