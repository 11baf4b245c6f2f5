/*
 * Lays out a shake result against a 375 by 667 point design and fills it with either outcome.
 * init() builds the parts from scaled measures, and one of the two setResult methods then sets the
 * texts. Both go through placeUnderTitle, which measures the title just set and moves the panel
 * and the counters button below it, so the title has to be in place before that call.
 */
#include "campaigns/YaoyiyaoResultVIew.h"

#include "campaigns/YaoyiyaoPrize.h"
#include "campaigns/YaoyiyaoResulDelegate.h"
#include "doclibrary/RestTimesLabel.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

double resultViewScaleX() {
    return ui::Screen::main().width() / 375;
}

double resultViewScaleY() {
    return ui::Screen::main().height() / 667;
}

}  // namespace

void YaoyiyaoResultVIew::init() {
    YaoyiyaoResultBase::init();
    const double width = ui::Screen::main().width();
    const double sx = resultViewScaleX();
    const double sy = resultViewScaleY();

    Layout layout;
    layout.title = {0, 20 * sy, 220 * sx, 60 * sy};
    layout.titleFont = 30;
    // The 322 is the 22 above the picture, its 270 and the 30 of ruleGap added up; change them
    // together.
    layout.panel = {0, layout.title.maxY() + 20 * sy, width, 322 * sy};
    layout.picture = {width / 2 - 110 * sx, 22 * sy, 220 * sx, 270 * sy};
    layout.closeSide = 22 * sx;
    layout.resultHeight = 60 * sy;
    layout.descriptionHeight = 30 * sy;
    layout.ruleGap = 30 * sy;
    layout.countersFont = 24;
    buildParts(layout);
    // The y of 20 is provisional: placeUnderTitle moves the button below the panel once a result
    // is set.
    btnLeftNum_->setFrame({0, 20, 0, 40});
    YaoyiyaoPrize::fitTitle(*btnLeftNum_, YaoyiyaoPrize::leftShakesTitle(2), 10 * sx);
}

void YaoyiyaoResultVIew::setResultFail(std::int64_t /*shakesLeft*/) {
    // A prize shown earlier leaves an attributed title behind, so that is cleared before the plain
    // one goes in.
    labTitle_->setAttributedText(std::nullopt);
    labTitle_->setText(kNoPrizeTitle);
    labTitle_->setTextColor(ui::Color::darkGray());
    placeUnderTitle(0, ui::Screen::main().width());
    labResult_->setText(kNoPrizeResult);
    labResult_->setFont(ui::Font::system(20));
    labResult_->setTextColor(ui::Color::rgb(255, 255, 0));
    labDescription_->setText(kNoPrizeDescription);
    YaoyiyaoPrize::fillCounters(*btnLeftNum_, 10 * resultViewScaleX());
}

void YaoyiyaoResultVIew::setResultSuc_winPrice_Type(std::int64_t shakesLeft, std::int64_t amount,
                                                    std::int64_t kind) {
    const auto prize = YaoyiyaoPrize::of(amount, kind);
    labTitle_->setAttributedText(prize.title(kTitleLead));
    if (prize.refreshesDownloadQuota) {
        RestTimesLabel::showRestTimes();
    }
    placeUnderTitle(ui::Screen::main().width() / 2 - 110, 220);
    showPrize(prize.amountText, prize.kindText);
    YaoyiyaoPrize::fitTitle(*btnLeftNum_, YaoyiyaoPrize::leftShakesTitle(shakesLeft),
                            10 * resultViewScaleX());
}

void YaoyiyaoResultVIew::placeUnderTitle(double left, double width) {
    const double sy = resultViewScaleY();
    // A height of 10000 lets the title wrap to as many lines as it needs within the width.
    const ui::Size fitted = labTitle_->sizeThatFits({width, 10000});
    // A title fitted to 200 points on a 375-point screen is centred at 87.5.
    const double titleLeft = left == 0 ? (ui::Screen::main().width() - fitted.width) / 2 : left;
    labTitle_->setFrame({titleLeft, 20 * sy, fitted.width, fitted.height});
    // Frames are copied and just their y changed. With sy at 1 and a title 40 high, the title ends
    // at 60, the panel runs from 80 to 402 and the button starts at 432.
    auto panel = viewMainResult_->frame();
    panel.origin.y = labTitle_->frame().maxY() + 20 * sy;
    viewMainResult_->setFrame(panel);
    auto button = btnLeftNum_->frame();
    button.origin.y = panel.maxY() + 30 * sy;
    btnLeftNum_->setFrame(button);
}

void YaoyiyaoResultVIew::tellClosed() {
    if (const auto listener = delegate.lock()) {
        listener->CloseResult();
    }
}

}  // namespace lumesca
