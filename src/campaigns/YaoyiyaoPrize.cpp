#include "campaigns/YaoyiyaoPrize.h"

#include <fmt/format.h>

#include "campaigns/ActivityDataModal.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr const char* kYaoyiyaoPrizeColor = "#cf3221";
constexpr double kYaoyiyaoCountersFont = 24;

}  // namespace

YaoyiyaoPrize YaoyiyaoPrize::of(std::int64_t amount, std::int64_t kind) {
    switch (kind) {
        case 0:
            return {fmt::format("{}元", amount), "电子券", false};
        case 1:
            return {fmt::format("{}次", amount), "百度文库下载机会", true};
        case 2:
            return {fmt::format("{}元", amount), "购书卡", true};
        default:
            return {"", "", true};
    }
}

ui::AttributedString YaoyiyaoPrize::title(const std::string& lead) const {
    const std::string text = lead + amountText + kindText + "红包";
    ui::TextAttributes plain;
    plain.foregroundColor = ui::Color::hex(kYaoyiyaoPrizeColor);
    ui::AttributedString title(text, plain);
    if (!amountText.empty()) {
        const auto at = text.find(amountText);
        title.addFont({Utf16::length(std::string_view(text).substr(0, at)), Utf16::length(amountText)},
                      ui::Font::italicSystem(30));
    }
    return title;
}

void YaoyiyaoPrize::fillCounters(ui::Button& button, double sideInset) {
    fitTitle(button, ActivityDataModal::sharedInstance().getToastString().string(), sideInset);
}

void YaoyiyaoPrize::fitTitle(ui::Button& button, const std::string& title, double sideInset) {
    button.setTitle(title);
    const double width = FontSizeUtil::sizeOfString_withFont(title, ui::Font::system(kYaoyiyaoCountersFont)).width;
    auto frame = button.frame();
    frame.origin.x = (ui::Screen::main().width() - width) / 2 - sideInset;
    frame.size.width = width + 2 * sideInset;
    button.setFrame(frame);
}

std::string YaoyiyaoPrize::leftShakesTitle(std::int64_t shakes) {
    return fmt::format("您今天还可以摇{}次", shakes);
}

YaoyiyaoPanel YaoyiyaoPanel::make(const Geometry& geometry) {
    YaoyiyaoPanel parts;
    parts.view = ui::make<ui::View>(geometry.panel);
    const ui::Rect& picture = geometry.picture;
    auto envelope = ui::make<ui::ImageView>(ui::Image::named("yaoyiyaoyes@2x"));
    envelope->setFrame(picture);
    parts.view->addSubview(envelope);

    parts.close = ui::make<ui::Button>(ui::Rect{picture.maxX(), 0, geometry.closeSide, geometry.closeSide});
    parts.close->setImage(ui::Image::named("closeicon2@2x"));
    parts.view->addSubview(parts.close);

    const double middle = picture.y() + picture.height() / 2;
    parts.result = ui::make<ui::Label>(ui::Rect{picture.x(), middle, picture.width(), geometry.resultHeight});
    parts.result->setTextAlignment(ui::TextAlignment::Center);
    parts.view->addSubview(parts.result);
    parts.description = ui::make<ui::Label>(
        ui::Rect{picture.x(), parts.result->frame().maxY(), picture.width(), geometry.descriptionHeight});
    parts.description->setTextAlignment(ui::TextAlignment::Center);
    parts.description->setFont(ui::Font::system(20));
    parts.description->setTextColor(ui::Color::rgb(255, 255, 0));
    parts.view->addSubview(parts.description);

    auto rule = ui::make<ui::View>(ui::Rect{0, picture.maxY() + geometry.ruleGap, geometry.panel.width(), 0.5});
    rule->setBackgroundColor(ui::Color::gray());
    parts.view->addSubview(rule);
    return parts;
}

std::shared_ptr<ui::Label> YaoyiyaoPanel::makeTitle(ui::Rect frame, double fontSize) {
    auto title = ui::make<ui::Label>(frame);
    title->setFont(ui::Font::boldSystem(fontSize));
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setNumberOfLines(0);
    return title;
}

std::shared_ptr<ui::Button> YaoyiyaoPanel::makeCountersButton(double fontSize) {
    auto button = ui::make<ui::Button>();
    button->setBackgroundImage(ui::Image::named("yaoyiyaobutton@2x"));
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::system(fontSize));
    button->setTitle(YaoyiyaoPrize::leftShakesTitle(2));
    return button;
}

}  // namespace lumesca
