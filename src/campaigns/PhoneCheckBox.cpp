/*
 * Builds the controls of the phone check from a frame and a style, leaving their behaviour to the
 * caller. make works from top to bottom, each row's position following from the bottom of the one
 * before, so a changed height or gap moves everything below it. The finished parts are returned
 * together, already placed inside the box, while makeWarning gives a separate label that the
 * caller has to place.
 */
#include "campaigns/PhoneCheckBox.h"

#include "campaigns/PhoneCheckRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace lumesca {
namespace {

constexpr double kPhoneBoxInset = 10;
constexpr double kPhoneBoxLabelWidth = 80;
constexpr double kPhoneBoxRowHeight = 30;
constexpr double kPhoneBoxFieldGap = 5;
constexpr double kPhoneBoxRuleGap = 5;
constexpr double kPhoneBoxRuleHeight = 0.5;
constexpr double kPhoneBoxConfirmWidth = 100;

std::shared_ptr<ui::Label> phoneBoxLabel(const char* text, ui::Rect frame, double fontSize) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(ui::Color::black());
    return label;
}

// The rule spans the full box width, without the side inset that the rows keep.
std::shared_ptr<ui::View> phoneBoxRule(double top, double width) {
    auto rule = ui::make<ui::View>(ui::Rect{0, top, width, kPhoneBoxRuleHeight});
    rule->setBackgroundColor(ui::Color::rgb(196, 196, 196));
    return rule;
}

// The number pad only chooses the keyboard; limits on what may be entered have to come from the
// field's delegate.
std::shared_ptr<ui::TextField> phoneBoxField(ui::Rect frame) {
    auto field = ui::make<ui::TextField>(frame);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    return field;
}

std::shared_ptr<ui::Button> phoneBoxButton(const char* title, const char* background, ui::Rect frame,
                                           double fontSize) {
    auto button = ui::make<ui::Button>(frame);
    button->setBackgroundImage(ui::Image::named(background));
    button->setTitle(std::string(title));
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::system(fontSize));
    return button;
}

}  // namespace

// Positions inside the box are relative to its own corner, so only the width of the frame affects
// the layout. The height is not adjusted to the contents: the confirm button ends at 125.5, and
// the caller's frame has to leave room for that.
PhoneCheckBox PhoneCheckBox::make(ui::Rect frame, const Style& style) {
    PhoneCheckBox parts;
    const double width = frame.size.width;
    parts.box = ui::make<ui::View>(frame);
    parts.box->setBackgroundColor(ui::Color::rgb(240, 240, 240));

    // The inset, label and gap add up to 10 + 80 + 5 = 95, the left edge shared by both fields.
    const double fieldLeft = kPhoneBoxInset + kPhoneBoxLabelWidth + kPhoneBoxFieldGap;
    const ui::Rect phoneRow{kPhoneBoxInset, kPhoneBoxInset, kPhoneBoxLabelWidth, kPhoneBoxRowHeight};
    parts.box->addSubview(phoneBoxLabel(PhoneCheckRules::kPhoneTitle, phoneRow, 16));
    // The phone field takes the rest of the row: in a box 320 wide it gets 320 - 95 - 10 = 215.
    parts.phone =
        phoneBoxField({fieldLeft, phoneRow.y(), width - fieldLeft - kPhoneBoxInset, kPhoneBoxRowHeight});
    parts.phone->setPlaceholder(PhoneCheckRules::kPhonePlaceholder);
    if (style.phoneFieldFont16) {
        parts.phone->setFont(ui::Font::system(16));
    }
    parts.box->addSubview(parts.phone);
    // The phone row ends at 40, which puts this rule at 45 and the code row at 45 + 0.5 + 5 =
    // 50.5.
    const double firstRule = phoneRow.maxY() + kPhoneBoxRuleGap;
    parts.box->addSubview(phoneBoxRule(firstRule, width));

    const ui::Rect codeRow{kPhoneBoxInset, firstRule + kPhoneBoxRuleHeight + kPhoneBoxRuleGap,
                           kPhoneBoxLabelWidth, kPhoneBoxRowHeight};
    parts.box->addSubview(phoneBoxLabel("验  证  码:", codeRow, style.codeLabelFont));
    // This width is fixed by the style, while the button is placed from the right edge. With the
    // default widths the field ends at 195 and the two meet in a box 285 wide; a narrower one
    // makes them overlap.
    parts.code = phoneBoxField({fieldLeft, codeRow.y(), style.codeFieldWidth, kPhoneBoxRowHeight});
    parts.code->setFont(ui::Font::system(16));
    if (style.codePlaceholder) {
        parts.code->setPlaceholder("请输入验证码");
    }
    parts.box->addSubview(parts.code);
    parts.getCode = phoneBoxButton(PhoneCheckRules::kCodeTitle, "btnGetCode@2x",
                                   {width - kPhoneBoxInset - style.codeButtonWidth, codeRow.y(),
                                    style.codeButtonWidth, kPhoneBoxRowHeight},
                                   style.codeButtonFont);
    parts.box->addSubview(parts.getCode);
    const double secondRule = codeRow.maxY() + kPhoneBoxRuleGap;
    parts.box->addSubview(phoneBoxRule(secondRule, width));

    // The second rule lies at 85.5, so the button starts at 95.5; in a box 320 wide it is centred
    // at a left edge of 110.
    parts.confirm = phoneBoxButton(PhoneCheckRules::kConfirmTitle, "btnOK@2x",
                                   {(width - kPhoneBoxConfirmWidth) / 2, secondRule + kPhoneBoxInset,
                                    kPhoneBoxConfirmWidth, kPhoneBoxRowHeight},
                                   16);
    parts.box->addSubview(parts.confirm);
    return parts;
}

std::shared_ptr<ui::Label> PhoneCheckBox::makeWarning(ui::Rect frame) {
    auto warning = ui::make<ui::Label>(frame);
    warning->setText(PhoneCheckRules::kWarning);
    warning->setTextColor(ui::Color::hex(PhoneCheckRules::kWarningColor));
    warning->setFont(ui::Font::system(13));
    warning->setNumberOfLines(2);
    return warning;
}

}  // namespace lumesca
