/*
 * Builds the whole screen once, in viewDidLoad, from the two strings, which must therefore be set
 * before the view loads. A setter called later changes only its string, not the label already
 * made.
 */
#include "homework/TemplateDetailsViewController.h"

#include "foundation/FontSizeUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kTemplateDetailsContentGap = 10;

}  // namespace

void TemplateDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    const double width = ui::Screen::main().width();

    titleBackgroundView = ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, kBandHeight});
    titleBackgroundView->setBackgroundColor(ui::Color::hex("#F4F4F4"));
    view()->addSubview(titleBackgroundView);

    // Placed inside the band, so its y of 0 is the top of the band and not of the screen.
    templateName = ui::make<ui::Label>(ui::Rect{kSideInset, 0, width - 2 * kSideInset, kBandHeight});
    templateName->setFont(ui::Font::boldSystem(kFontSize));
    templateName->setTextColor(ui::Color::black());
    templateName->setTextAlignment(ui::TextAlignment::Left);
    templateName->setText(templateNameStr);
    titleBackgroundView->addSubview(templateName);

    // Leaves the inset free on both sides: a screen 375 wide gives 375 - 2 * 20 = 335.
    const double contentWidth = width - 2 * kSideInset;
    const double contentHeight =
        FontSizeUtil::sizeOfString_withFont_withWidth(tempateContentStr, ui::Font::system(kFontSize),
                                                      static_cast<std::int32_t>(contentWidth))
            .height +
        kTemplateDetailsContentGap;
    // This label is a child of the screen's view, so its top is worked out from the band's lower
    // edge: the bar height plus 40 for the band plus a gap of 10.
    templateContent = ui::make<ui::Label>(ui::Rect{
        kSideInset, titleBackgroundView->frame().maxY() + kTemplateDetailsContentGap, contentWidth, contentHeight});
    templateContent->setFont(ui::Font::boldSystem(kFontSize));
    templateContent->setTextColor(ui::Color::black());
    templateContent->setTextAlignment(ui::TextAlignment::Left);
    // Zero lifts the limit on lines, so a long text wraps instead of ending after one line.
    templateContent->setNumberOfLines(0);
    templateContent->setLineBreakMode(ui::LineBreakMode::WordWrap);
    templateContent->setText(tempateContentStr);
    view()->addSubview(templateContent);
}

}  // namespace lumesca
