/*
 * Builds a modal alert whose whole layout is computed once, from the screen width and the measured
 * height of the message. The constructor only stores the texts, init creates the views, and show
 * attaches the finished alert to the overlay host. A button's position in buttonTitles_ is also
 * its tag, and that tag is the index reported when it is pressed. A press reaches the delegate
 * first, then the block, and ends by detaching the alert.
 */
#include "widgets/LeftAlignAlertView.h"

#include "foundation/FontSizeUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/OverlayHost.h"

namespace lumesca {
namespace {

constexpr double kPanelMargin = 40;
constexpr double kLineGap = 5;
constexpr double kMessageToLine = 25;

}  // namespace

ui::Color LeftAlignAlertView::buttonTitleColor() {
    return ui::Color::rgb(53, 195, 169);
}

ui::Color LeftAlignAlertView::lineColor() {
    return ui::Color::hex("#E5E4E5");
}

LeftAlignAlertView::LeftAlignAlertView(std::string title, std::string message,
                                       std::weak_ptr<LeftAlignAlertViewDelegate> delegate,
                                       std::string cancelButtonTitle,
                                       std::vector<std::string> otherButtonTitles)
    : View(ui::Screen::main().bounds()),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(std::move(delegate)) {
    // The cancel title goes in first, which fixes it at index 0 and means there is at least one
    // button to lay out.
    buttonTitles_.push_back(std::move(cancelButtonTitle));
    for (auto& other : otherButtonTitles) {
        buttonTitles_.push_back(std::move(other));
    }
}

void LeftAlignAlertView::init() {
    View::init();
    build();
}

void LeftAlignAlertView::build() {
    const double screenWidth = ui::Screen::main().width();
    setBackgroundColor(ui::Color::black().withAlpha(0.3));

    // The height stays 0 until the message has been measured; only the width is needed before
    // that. A 320-point screen gives a panel 240 wide.
    viewBg_ = ui::make<ui::View>(ui::Rect{kPanelMargin, 0, screenWidth - 2 * kPanelMargin, 0});
    viewBg_->setBackgroundColor(ui::Color::white());
    viewBg_->setCornerRadius(3);
    viewBg_->setClipsToBounds(true);
    const double panelWidth = viewBg_->bounds().width();

    labTitle_ = ui::make<ui::Label>(ui::Rect{0, 20, panelWidth, 20});
    labTitle_->setTextAlignment(ui::TextAlignment::Center);
    labTitle_->setFont(ui::Font::system(16));
    labTitle_->setTextColor(ui::Color::black());
    labTitle_->setText(title_);
    viewBg_->addSubview(labTitle_);

    const ui::Font messageFont = ui::Font::system(13);
    // The 100 is the panel margin on both sides plus the label's inset of 10 on both sides: 2 * 40
    // + 2 * 10. On a 320-point screen the message is 220 wide inside a 240 panel.
    const double messageWidth = screenWidth - 100;
    // Measured with the same font the label gets below; a change to one without the other would
    // make the label's height wrong for its text. The cast drops any fraction of the width.
    const double messageHeight = FontSizeUtil::sizeOfString_withFont_withWidth(
                                     message_, messageFont, static_cast<std::int32_t>(messageWidth))
                                     .height;
    labMessage_ =
        ui::make<ui::Label>(ui::Rect{10, labTitle_->frame().maxY() + 20, messageWidth, messageHeight});
    labMessage_->setNumberOfLines(0);
    labMessage_->setFont(messageFont);
    labMessage_->setTextColor(ui::Color::hex("#868686"));
    labMessage_->setTextAlignment(textAlignment_);
    labMessage_->setText(message_);
    viewBg_->addSubview(labMessage_);

    const int count = otherButtonNum();
    // One or two buttons share a single row; from three on, each has a row of its own.
    const double buttonsHeight = count <= 2 ? kButtonHeight : kButtonHeight * count;
    // With two buttons and a message 30 tall this is 37 + (30 + 37) + 5 + 50 = 159. The message
    // then ends at 90, the line is at 115, and the buttons run from 121 to 158.
    const double panelHeight = buttonsHeight + (messageHeight + kButtonHeight) + kLineGap + 50;
    viewBg_->setFrame({kPanelMargin, 0, panelWidth, panelHeight});
    viewBg_->setCenter(bounds().center());

    const double messageBottom = labMessage_->frame().maxY();
    if (count <= 2) {
        const double lineY = messageBottom + kMessageToLine;
        makeLine({0, lineY, panelWidth, 1});
        const double buttonY = lineY + 1 + kLineGap;
        if (count == 1) {
            makeButton(0, {0, buttonY, panelWidth, kButtonHeight});
        } else {
            // Half of the panel's width, reached from the screen: 320 / 2 - 40 = 120, where the
            // panel is 240 wide.
            const double half = screenWidth / 2 - kPanelMargin;
            makeButton(0, {0, buttonY, half, kButtonHeight});
            makeButton(1, {half, buttonY, half, kButtonHeight});
            // The upright divider runs from the horizontal line down to the panel's bottom edge,
            // and is added after the buttons so that it lies over their shared border.
            makeLine({half, lineY, 1, panelHeight - lineY});
        }
    } else {
        double y = messageBottom + kLineGap;
        for (int index = 0; index < count; ++index) {
            makeLine({0, y, panelWidth, 1});
            // The button's bottom edge becomes the y of the next line, so rows repeat every 1 + 5
            // + 37 = 43 points.
            y = makeButton(index, {0, y + 1 + kLineGap, panelWidth, kButtonHeight})->frame().maxY();
        }
    }
    addSubview(viewBg_);
}

std::shared_ptr<ui::View> LeftAlignAlertView::makeLine(ui::Rect frame) {
    auto line = ui::make<ui::View>(frame);
    line->setBackgroundColor(lineColor());
    viewBg_->addSubview(line);
    return line;
}

std::shared_ptr<ui::Button> LeftAlignAlertView::makeButton(int index, ui::Rect frame) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(buttonTitles_[static_cast<std::size_t>(index)]);
    button->setTitleColor(buttonTitleColor());
    button->titleLabel()->setFont(ui::Font::system(15));
    button->setTag(index);
    button->addTarget(selfAs(this), &LeftAlignAlertView::buttonPressed, ui::ControlEvent::TouchUpInside);
    viewBg_->addSubview(button);
    buttons_.push_back(button);
    return button;
}

void LeftAlignAlertView::show() {
    // Without a key window there is no host, and the call does nothing.
    if (const auto host = overlayHostView()) {
        host->addSubview(selfAs(this));
    }
}

// Call it only after init, which creates the message label. The stored value alone would not
// change a label that is already built.
void LeftAlignAlertView::setTextAlignment(ui::TextAlignment alignment) {
    textAlignment_ = alignment;
    labMessage_->setTextAlignment(alignment);
}

int LeftAlignAlertView::addButtonWithTitle(const std::string&) {
    return 0;
}

std::string LeftAlignAlertView::buttonTitleAtIndex(int) const {
    return "";
}

void LeftAlignAlertView::buttonPressed(ui::Control& button) {
    // Detaching the alert, or a callback letting go of it, may drop the last reference to it; this
    // one keeps the object alive until the method ends.
    const auto keepAlive = selfAs(this);
    const int index = button.tag();
    if (const auto listener = delegate_.lock()) {
        listener->leftAlertView_clickedButtonAtIndex(*this, index);
    }
    if (buttonBlock_) {
        // The copy keeps the running function alive even if the block itself calls setButtonBlock
        // and replaces the stored one.
        const auto block = buttonBlock_;
        block(index);
    }
    removeFromSuperview();
}

}  // namespace lumesca
