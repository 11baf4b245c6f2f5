// How each form of CommonAlertView lays out its panel, in points.
#include <algorithm>

#include "foundation/FontSizeUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SelectItem.h"

namespace lumesca {
// Interaction is switched on explicitly because the bands hold buttons and list rows, whose
// touches have to pass through them.
std::shared_ptr<ui::ImageView> CommonAlertView::makeBand(ui::Rect frame) {
    auto band = ui::make<ui::ImageView>(frame);
    band->setUserInteractionEnabled(true);
    return band;
}

// Both buttons of an alert report to the same handler, singleBtnClick, so the tag set here is what
// tells them apart.
std::shared_ptr<ui::Button> CommonAlertView::makeGreenButton(ui::Rect frame, const std::string& title,
                                                             int tag) {
    auto button = ui::make<ui::Button>(frame);
    button->setBackgroundColor(ui::Color::hex("6ED56C"));
    button->setTitle(title);
    button->setTitleColor(ui::Color::hex("FFFFFF"));
    button->titleLabel()->setFont(ui::Font::system(16));
    button->setCornerRadius(6);
    button->setTag(tag);
    return button;
}

// Has to run before the other build steps, since each of them adds its band to the alertView_ made
// here. The panel starts with height 0 and clips its content, so nothing in it shows until
// fitPanel gives it a real height.
void CommonAlertView::buildPanel(const std::string& title) {
    const ui::Rect screen = ui::Screen::main().bounds();
    setFrame(screen);
    setBackgroundColor(ui::Color::black().withAlpha(0.3));

    // Only x is final here: it centres the panel across the screen. The zero y and height are
    // filled in by fitPanel once the content's height is known.
    alertView_ = makeBand({(screen.width() - kPanelWidth) / 2, 0, kPanelWidth, 0});
    alertView_->setBackgroundColor(ui::Color::hex("F8F8F8"));
    alertView_->setCornerRadius(6);
    alertView_->setClipsToBounds(true);
    addSubview(alertView_);

    titleView_ = makeBand({0, 0, kPanelWidth, kTitleBandHeight});
    titleView_->setImage(ui::Image::named("bg_03.png"));
    auto titleLabel = ui::make<ui::Label>(ui::Rect{0, 40, kPanelWidth, 44});
    titleLabel->setFont(ui::Font::system(22));
    titleLabel->setTextColor(ui::Color::hex("FFFFFF"));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setText(title);
    titleView_->addSubview(titleLabel);
    alertView_->addSubview(titleView_);
}

// Returns the height of the message band alone, without the title band, so that the caller can
// work out where the button band starts and how tall the panel must be.
double CommonAlertView::buildMessage(const std::string& contents) {
    const ui::Font font = ui::Font::system(15);
    // The text is measured with the same font and width that the label uses below; changing one
    // without the other would cut the text or leave a gap. The cast drops any fraction of the
    // width.
    const double measured = FontSizeUtil::sizeOfString_withFont_withWidth(
                                contents, font, static_cast<std::int32_t>(kMessageWidth))
                                .height;
    const double height = std::max(measured, kMinimumMessageHeight);
    contentView_ = makeBand({0, kTitleBandHeight, kPanelWidth, height});
    contentLabel_ = ui::make<ui::Label>(ui::Rect{45, 5, kMessageWidth, height});
    // Zero lifts the limit on lines, so that the text can wrap over the whole measured height.
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setTextColor(ui::Color::hex("656363"));
    contentLabel_->setFont(font);
    contentLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentLabel_->setText(contents);
    contentView_->addSubview(contentLabel_);
    alertView_->addSubview(contentView_);
    return height;
}

// The text view sits at a fixed place in the panel and has no band of its own, so no height is
// returned. The isInputView_ flag records that this alert is in its input form.
void CommonAlertView::buildInput(const std::string& text) {
    isInputView_ = true;
    inputView_ = ui::make<ui::TextView>(ui::Rect{16, 140, 270, 40});
    inputView_->setText(text);
    inputView_->setReturnKeyType(ui::ReturnKeyType::Done);
    inputView_->setBorderWidth(1);
    inputView_->setBorderColor(ui::Color::hex("FBFBFB"));
    inputView_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(selfAs(this)));
    alertView_->addSubview(inputView_);
}

// With no buttonTitle the alert gets a single wide green button. With one, the cancel button
// shrinks to the left half and turns white, leaving green to the action button. An empty string
// still counts as a title and gives two buttons.
void CommonAlertView::buildButtons(double bandY, const std::string& cancelTitle,
                                   const std::optional<std::string>& buttonTitle) {
    buttonView_ = makeBand({0, bandY, kPanelWidth, kButtonBandHeight});
    alertView_->addSubview(buttonView_);
    const auto self = selfAs(this);

    auto cancel = makeGreenButton({32, 19, 239, 42}, cancelTitle, kCancelButtonTag);
    cancel->addTarget(self, &CommonAlertView::singleBtnClick, ui::ControlEvent::TouchUpInside);
    buttonView_->addSubview(cancel);
    if (!buttonTitle) {
        return;
    }
    // Two buttons of 127 points share the row: cancel covers 16 to 143 and action 159 to 286,
    // which leaves a gap of 16 between them.
    cancel->setFrame({16, 19, 127, 42});
    cancel->setBackgroundColor(ui::Color::hex("FFFFFF"));
    cancel->setTitleColor(ui::Color::hex("393C42"));
    cancel->setBorderWidth(1);
    cancel->setBorderColor(ui::Color::hex("DCDCDC"));

    auto action = makeGreenButton({159, 19, 127, 42}, *buttonTitle, kActionButtonTag);
    action->addTarget(self, &CommonAlertView::singleBtnClick, ui::ControlEvent::TouchUpInside);
    buttonView_->addSubview(action);
}

// Returns the visible height of the list without kListBottomMargin, although the band itself is
// taller by that margin; a caller adding up the panel has to count the margin separately.
double CommonAlertView::buildList(const std::optional<std::vector<std::string>>& imageNames,
                                  const std::vector<std::string>& contents) {
    // Both fields are set before the rows are made, because each row reads them: -1 matches no
    // index, so no row starts selected, and the count tells the last row to hide its separator.
    selectedIndex_ = -1;
    contentsCount_ = static_cast<int>(contents.size());
    const double available = ui::Screen::main().height() - kListReservedHeight;
    const double listHeight = SelectItem::kHeight * contentsCount_;
    // A list taller than the room on the screen is cut to that room and scrolls, as the content
    // size keeps the full height. A shorter list gets exactly the height of its rows.
    const double visibleHeight = listHeight > available ? available : listHeight;

    contentView_ = makeBand({0, kTitleBandHeight, kPanelWidth, visibleHeight + kListBottomMargin});
    scrollView_ = ui::make<ui::ScrollView>(ui::Rect{35, 0, SelectItem::kWidth, visibleHeight});
    scrollView_->setContentSize({SelectItem::kWidth, listHeight});
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    contentView_->addSubview(scrollView_);
    alertView_->addSubview(contentView_);

    for (std::size_t index = 0; index < contents.size(); ++index) {
        std::optional<std::string> imageName;
        // A single image is shared by all rows; otherwise images pair with rows by position. For
        // three rows, one image appears three times, while two images leave the last row without
        // one.
        if (imageNames && imageNames->size() == 1) {
            imageName = imageNames->front();
        } else if (imageNames && index < imageNames->size()) {
            imageName = (*imageNames)[index];
        }
        establishSelectItemWithImage_Title_Index(imageName, contents[index], static_cast<int>(index));
    }
    return visibleHeight;
}

void CommonAlertView::establishSelectItemWithImage_Title_Index(const std::optional<std::string>& imageName,
                                                               const std::string& title, int index) {
    auto row = ui::make<SelectItem>(
        ui::Rect{0, SelectItem::kHeight * index, SelectItem::kWidth, SelectItem::kHeight}, imageName, title);
    // The tag carries the row's index shifted by kFirstRowTag, so the handler shared by all rows
    // can tell which one was pressed.
    row->setTag(kFirstRowTag + index);
    row->setSelected(index == selectedIndex_);
    row->sepLine()->setHidden(index == contentsCount_ - 1);
    row->addTarget(selfAs(this), &CommonAlertView::selectAction, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(row);
}

// Called once the content's height is known. It changes only height and y, keeping the x from
// buildPanel: on a screen 667 high, a panel of 300 gets y = 183.5.
void CommonAlertView::fitPanel(double height) {
    const double screenHeight = ui::Screen::main().height();
    ui::Rect frame = alertView_->frame();
    frame.size.height = height;
    frame.origin.y = (screenHeight - height) / 2;
    alertView_->setFrame(frame);
}

}  // namespace lumesca
