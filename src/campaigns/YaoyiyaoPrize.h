#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class AttributedString;
class Button;
class Label;
class View;
}  // namespace ui

namespace lumesca {

// What a draw's prize reads like, and the parts both result views are made of.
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

// The picture panel of both result views: the opened envelope with the amount and kind written over it,
// the close button at its top right and a rule under it.
struct YaoyiyaoPanel {
    struct Geometry {
        ui::Rect panel;
        ui::Rect picture;
        double closeSide = 20;
        double resultHeight = 50;
        double descriptionHeight = 30;
        double ruleGap = 10;
    };
    static YaoyiyaoPanel make(const Geometry& geometry);
    static std::shared_ptr<ui::Label> makeTitle(ui::Rect frame, double fontSize);
    static std::shared_ptr<ui::Button> makeCountersButton(double fontSize);

    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Button> close;
    std::shared_ptr<ui::Label> result;
    std::shared_ptr<ui::Label> description;
};

}  // namespace lumesca
