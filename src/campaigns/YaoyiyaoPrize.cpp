/*
 * Turns a prize's amount and kind into display texts, and sizes the button that carries the shake
 * counters. A value made by of keeps the texts apart so that title can style the amount alone. The
 * static button helpers use no prize: fillCounters takes its text from ActivityDataModal and
 * passes it to fitTitle.
 */
#include "campaigns/YaoyiyaoPrize.h"

#include <fmt/format.h>

#include "campaigns/ActivityDataModal.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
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
        // find gives a byte offset, while the font range counts UTF-16 units. With lead "获得" and
        // "5元", the offset is 6 bytes but the range is {2, 2}. The first match is the amount as
        // long as lead does not contain the same text.
        title.addFont({Utf16::length(std::string_view(text).substr(0, at)), Utf16::length(amountText)},
                      ui::Font::italicSystem(30));
    }
    return title;
}

void YaoyiyaoPrize::fillCounters(ui::Button& button, double sideInset) {
    fitTitle(button, ActivityDataModal::sharedInstance().getToastString().string(), sideInset);
}

// Only x and width change, so the caller sets y and height. On a 375 wide screen, a text of 200
// with inset 15 gives x 87.5 - 15 = 72.5 and width 230.
void YaoyiyaoPrize::fitTitle(ui::Button& button, const std::string& title, double sideInset) {
    button.setTitle(title);
    const double width =
        FontSizeUtil::sizeOfString_withFont(title, ui::Font::system(kYaoyiyaoCountersFont)).width;
    auto frame = button.frame();
    frame.origin.x = (ui::Screen::main().width() - width) / 2 - sideInset;
    frame.size.width = width + 2 * sideInset;
    button.setFrame(frame);
}

std::string YaoyiyaoPrize::leftShakesTitle(std::int64_t shakes) {
    return fmt::format("您今天还可以摇{}次", shakes);
}

}  // namespace lumesca
