/*
 * Shows a static payment hint: an instruction to send a text message, with a reminder to watch for
 * the answer below it. viewDidLoad sets the title and then has setUI create both labels, which are
 * placed at fixed heights and stretch with the screen width.
 */
#include "account/TipViewController.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(TipViewController)

namespace {

// The order text with the command and the short number in blue, so they stand out as what to type.
ui::AttributedString smsOrderInstruction() {
    const ui::TextAttributes plain{.font = ui::Font::system(15), .foregroundColor = ui::Color::black()};
    // Copied from the plain style so that only the colour differs; a new font size set there
    // reaches the highlighted parts too.
    ui::TextAttributes highlighted = plain;
    highlighted.foregroundColor = ui::Color::blue();
    ui::AttributedString text;
    text.append("请编辑手机短信", plain);
    text.append("jx", highlighted);
    text.append("发送到", plain);
    text.append("10581234", highlighted);
    return text;
}

}  // namespace

void TipViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("支付提示");
    setUI();
}

void TipViewController::setUI() {
    const double width = ui::Screen::main().width();

    instructionLabel_ = ui::make<ui::Label>(ui::Rect{15, 144, width - 30, 30});
    instructionLabel_->setFont(ui::Font::system(15));
    instructionLabel_->setTextColor(ui::Color::black());
    instructionLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The attributed text brings its own font and colours for each run, which is how one label
    // shows two colours.
    instructionLabel_->setAttributedText(smsOrderInstruction());
    view()->addSubview(instructionLabel_);

    // The instruction ends at 144 + 30 = 174, so this label at 184 leaves a gap of 10; moving one
    // means moving the other.
    reminderLabel_ = ui::make<ui::Label>(ui::Rect{15, 184, width - 30, 40});
    reminderLabel_->setText("温馨提示:\n发送后，请随时关注手机短信回复内容");
    reminderLabel_->setFont(ui::Font::system(13));
    reminderLabel_->setTextColor(ui::Color::black());
    reminderLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The text contains a line break, so the label must not be limited to a single line.
    reminderLabel_->setNumberOfLines(0);
    view()->addSubview(reminderLabel_);
}

}  // namespace lumesca
