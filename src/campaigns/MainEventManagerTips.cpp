/*
 * Builds the coloured notice for the free-data campaign. The text is put together first, then the
 * greeting and the campaign name are located in it and coloured, and line spacing is applied to
 * the whole.
 */
#include <string_view>

#include "campaigns/MainEventManager.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"

namespace lumesca {
namespace {

constexpr std::string_view kEventTipsGreetingColor = "#61b965";
constexpr double kEventTipsLineSpacing = 10;

// The UTF-16 range of the first occurrence of `part` in `text`; not found when it does not occur.
ui::TextRange eventTipsRangeOf(std::string_view text, std::string_view part) {
    // find() counts UTF-8 bytes while the attributed text counts UTF-16 units. With no user name,
    // "Dataloom" starts at byte 31 but at unit 13, so the range is {13, 8}.
    const auto offset = text.find(part);
    if (offset == std::string_view::npos) {
        return ui::TextRange::notFound();
    }
    return {Utf16::length(text.substr(0, offset)), Utf16::length(part)};
}

}  // namespace

std::optional<ui::AttributedString> MainEventManager::getEventTipsWithType(const std::string& type) {
    if (type != MainEventModel::kTypeTraffic) {
        return std::nullopt;
    }
    // Without a name the greeting is still complete, "尊敬的:", and still gets its colour.
    const std::string greeting = "尊敬的" + LoginUserUtil::nameOfCurrentLoginer().value_or("") + ":";
    const std::string text =
        greeting +
        "\r\n\t您正在参加“Dataloom”抽奖活动，为便于活动奖品（流量）顺利发放，请先验证您的手机号码，"
        "手机号码验证后，如参与活动获得奖品，奖品将会发放至您验证后的手机号码上（仅限CorvathTelmora号码）";
    ui::AttributedString tips(text);
    tips.addForegroundColor(eventTipsRangeOf(text, greeting), ui::Color::hex(kEventTipsGreetingColor));
    tips.addForegroundColor(eventTipsRangeOf(text, "Dataloom"), ui::Color::red());
    ui::ParagraphStyle style;
    style.lineSpacing = kEventTipsLineSpacing;
    tips.addParagraphStyle({0, tips.length()}, style);
    return tips;
}

}  // namespace lumesca
