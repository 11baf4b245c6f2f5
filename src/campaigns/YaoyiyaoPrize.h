#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class AttributedString;
class Button;
}  // namespace ui

namespace lumesca {

// What a draw's prize reads like, and the counters button of both result views.
struct YaoyiyaoPrize {
    // "%zi元" "电子券" for kind 0, "%zi次" "百度文库下载机会" for 1, "%zi元" "购书卡" for 2, empty texts for
    // any other kind. Every kind but the e-voucher refreshes the document library's free-download count.
    static YaoyiyaoPrize of(std::int64_t amount, std::int64_t kind);

    // The prize title: `lead`, the amount and kind texts and "红包", the amount in italic 30 points, in
    // "#cf3221".
    ui::AttributedString title(const std::string& lead) const;
    // Shows the counters tip on the button and fits the button round it, centred on the screen.
    static void fillCounters(ui::Button& button, double sideInset);
    // Shows `title` on the button and fits the button round it, centred on the screen.
    static void fitTitle(ui::Button& button, const std::string& title, double sideInset);
    // The text of the counters button before the first draw.
    static std::string leftShakesTitle(std::int64_t shakes);

    std::string amountText;
    std::string kindText;
    bool refreshesDownloadQuota = true;
};

}  // namespace lumesca
