/*
 * Stacks the prize view from top to bottom in shares of its own height, then fills it for one
 * prize. init() places the title, the picture panel and the counters button.
 * setResultSuc_winPrice_Type sets the texts and ends with showQcode, which fits the code panel
 * into whatever is left below the button and lines it up with the button's edges.
 */
#include "campaigns/YaoyiyaoSucView.h"

#include <algorithm>

#include "campaigns/YaoyiyaoPrize.h"
#include "campaigns/YaoyiyaoSucViewDelegate.h"
#include "doclibrary/RestTimesLabel.h"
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

constexpr double kSucViewQcodeSide = 80;

double sucViewScaleY() {
    return ui::Screen::main().height() / 667;
}

}  // namespace

void YaoyiyaoSucView::init() {
    YaoyiyaoResultBase::init();
    const double width = ui::Screen::main().width();
    const double sy = sucViewScaleY();
    const double height = frame().height();

    Layout layout;
    // In a view 720 high the title runs from 10 to 160, the panel from 170 to 480 and the button
    // from 485 to 540, three quarters of the way down.
    layout.title = {0, 10, width, 2 * height / 9 - 10};
    layout.titleFont = 26;
    const double panelHeight = 4 * height / 9 - 10;
    // Scales the picture's width with its height so that it keeps its 220 by 270 shape; the 40 is
    // the 20 points left free above and below it.
    const double k = (panelHeight - 40) / 270;
    layout.panel = {0, layout.title.maxY() + 10, width, panelHeight};
    layout.picture = {width / 2 - 110 * k, 20, 220 * k, panelHeight - 40};
    layout.resultHeight = 50 * sy;
    layout.descriptionHeight = 30 * sy;
    layout.countersFont = 20;
    buildParts(layout);
    // The panel's frame is read back here, so this has to follow buildParts, which also makes the
    // button.
    btnLeftNum_->setFrame({0, viewMainResult_->frame().maxY() + 5, 0, height / 12 - 5});
    YaoyiyaoPrize::fitTitle(*btnLeftNum_, YaoyiyaoPrize::leftShakesTitle(2), 10 * sy);
}

void YaoyiyaoSucView::setResultSuc_winPrice_Type(std::int64_t /*shakesLeft*/, std::int64_t amount,
                                                 std::int64_t kind) {
    const auto prize = YaoyiyaoPrize::of(amount, kind);
    labTitle_->setAttributedText(prize.title(kTitleLead));
    if (prize.refreshesDownloadQuota) {
        RestTimesLabel::showRestTimes();
    }
    showPrize(prize.amountText, prize.kindText);
    // The counters go in before showQcode, which takes its left and right edges from the button's
    // frame.
    YaoyiyaoPrize::fillCounters(*btnLeftNum_, 10 * sucViewScaleY());
    showQcode();
}

void YaoyiyaoSucView::showQcode() {
    // Filling the view again replaces the old code panel instead of stacking a second one over it.
    if (viewQcode_) {
        viewQcode_->removeFromSuperview();
    }
    const double width = ui::Screen::main().width();
    const ui::Rect button = btnLeftNum_->frame();
    // The 20 is 10 points above the panel and 10 below: with the button ending at 540 in a view
    // 720 high, 160 remain.
    const double height = frame().height() - button.maxY() - 20;
    viewQcode_ = ui::make<ui::View>(ui::Rect{0, button.maxY() + 10, width, height});

    // The code shrinks when the panel is lower than 80 points, so it does not spill over.
    const double side = std::min(height, kSucViewQcodeSide);
    auto code = ui::make<ui::ImageView>(ui::Image::named("qcode.png"));
    // The panel starts at x 0, so the button's x can be used inside it unchanged.
    code->setFrame({button.x(), (height - side) / 2, side, side});
    viewQcode_->addSubview(code);
    auto rule =
        ui::make<ui::View>(ui::Rect{code->frame().maxX() + 10, code->frame().y() + 5, 0.5, side - 10});
    rule->setBackgroundColor(ui::Color::gray());
    viewQcode_->addSubview(rule);
    const double noteLeft = rule->frame().maxX() + 10;
    // The note ends at the button's right edge, taking the width that the code and the rule leave.
    auto note = ui::make<ui::Label>(ui::Rect{noteLeft, 0, button.maxX() - noteLeft, height});
    note->setTextColor(ui::Color::black());
    note->setFont(ui::Font::system(14));
    note->setTextAlignment(ui::TextAlignment::Left);
    note->setNumberOfLines(0);
    note->setText(kQcodeText);
    viewQcode_->addSubview(note);
    addSubview(viewQcode_);
}

void YaoyiyaoSucView::tellClosed() {
    if (const auto listener = delegate.lock()) {
        listener->CloseResult();
    }
}

}  // namespace lumesca
