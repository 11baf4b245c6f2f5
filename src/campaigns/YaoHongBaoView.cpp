/*
 * Shows the campaign's shake screen as a column in which each part is placed from the bottom edge
 * of the one above, so the order of construction matters. Texts come from two stores: the tip line
 * asks ActivityDataModal each time it is refreshed, and the marquee reads a dictionary kept in the
 * user defaults. Link taps go to the weakly held delegate, while the share tip is handled here:
 * choose a class, report the share, then show a message or refresh the tip line. Callbacks that
 * can arrive later hold the view weakly.
 */
#include "campaigns/YaoHongBaoView.h"

#include "campaigns/ActivityDataModal.h"
#include "campaigns/CampaignShare.h"
#include "campaigns/YaoHongBaoDelegate.h"
#include "foundation/DataGetters.h"
#include "foundation/Utf16.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/MarqueeLabel.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

std::shared_ptr<ui::ImageView> yaoHongBaoArt(const char* name, ui::Rect frame) {
    auto art = ui::make<ui::ImageView>(ui::Image::named(name));
    art->setFrame(frame);
    return art;
}

}  // namespace

YaoHongBaoView::YaoHongBaoView(ui::Rect frame) : ui::View(frame) {}

void YaoHongBaoView::init() {
    ui::View::init();
    marqueeObserver_ = os::NotificationCenter::defaultCenter().observe(
        kMarqueeNotification, [weak = std::weak_ptr<YaoHongBaoView>(selfAs(this))](const os::Notification&) {
            if (const auto shakeView = weak.lock()) {
                shakeView->refreshTitle();
            }
        });
    // Read before the views are built, because showYaoyiYao uses strTitle_ for the marquee's first
    // text and to decide whether it starts hidden.
    strTitle_ = storedMarquee();
    showYaoyiYao();
}

// The same name serves as notification name and defaults key. The observer ignores the
// notification's contents and reads the store again, so a sender has to write the dictionary
// before posting. No dictionary gives no text.
std::optional<std::string> YaoHongBaoView::storedMarquee() {
    const auto stored = os::UserDefaults::standard()->dictionaryForKey(kMarqueeNotification);
    return stored ? dtoStringForKey(*stored, "content") : std::nullopt;
}

void YaoHongBaoView::showYaoyiYao() {
    const double width = ui::Screen::main().width();
    // Sizes are drawn for a 375 by 667 screen and scaled by sx and sy, both 1 at that size.
    const double sx = width / 375;
    const double sy = ui::Screen::main().height() / 667;
    setBackgroundColor(ui::Color::hex(kBackground));

    // The two pictures use sy for widths as well as heights, which keeps their proportions on
    // screens of another shape. At scale 1 the background spans x 85.5 to 289.5 and ends at y 237,
    // so the text picture starts at 247 and ends at 332.
    imgYaoBk_ = yaoHongBaoArt("yaoyiyaobg@2x", {width / 2 - 102 * sy, 30 * sy, 204 * sy, 207 * sy});
    imgYaoyiyao_ = yaoHongBaoArt("yaoyiyao@2x", {width / 2 - 63 * sy, 64 * sy, 156 * sy, 170 * sy});
    imgText_ = yaoHongBaoArt(
        "yaoyiyaotext@2x", {width / 2 - 152.5 * sx, imgYaoBk_->frame().maxY() + 10 * sy, 305 * sx, 85 * sy});
    addSubview(imgYaoBk_);
    addSubview(imgYaoyiyao_);
    addSubview(imgText_);

    labTip_ = ui::make<ui::Label>();
    labTip_->setNumberOfLines(1);
    labTip_->setFont(ui::Font::system(18));
    labTip_->setTextColor(ui::Color::black());
    // Gives the label its text and frame, and needs imgText_ in place to find its top. The
    // background and the links below are positioned from this first frame; later refreshes move
    // only the label itself.
    RefreshLotteryTime();
    const ui::Rect firstTip = labTip_->frame();
    tipBackground_ =
        yaoHongBaoArt("yaoyiyaobutton_normal@2x", {firstTip.x() - 10 * sx, firstTip.y() - 15 * sy,
                                                   firstTip.width() + 20 * sx, firstTip.height() + 30 * sy});
    // Added before the label so that the text is drawn over it.
    addSubview(tipBackground_);
    addSubview(labTip_);

    btnMyHongbao_ = ui::make<ui::Button>(
        ui::Rect{width / 2 - 80 * sx, labTip_->frame().maxY() + 20 * sy, 160 * sx, 30 * sy});
    btnMyHongbao_->setTitle(std::string(kMyHongbaoTitle));
    btnMyHongbao_->setTitleColor(ui::Color::hex("#f3d246"));
    btnMyHongbao_->addTarget(selfAs(this), &YaoHongBaoView::ShowMyHongbao, ui::ControlEvent::TouchUpInside);
    addSubview(btnMyHongbao_);

    btnDetail_ = ui::make<ui::Button>(ui::Rect{0, btnMyHongbao_->frame().maxY() + 20 * sy, width, 30 * sy});
    btnDetail_->setTitle(std::string(kDetailTitle));
    btnDetail_->setTitleColor(ui::Color::white());
    btnDetail_->addTarget(selfAs(this), &YaoHongBaoView::ShowDetail, ui::ControlEvent::TouchUpInside);
    addSubview(btnDetail_);

    const std::string shareText = kShareTips;
    const std::string shareLink = "点击分享>>";
    ui::AttributedString shareTips(shareText, {.foregroundColor = ui::Color::white()});
    // Colours only the link at the end, which works as long as kShareTips ends with the same
    // words. Ranges count UTF-16 units, not bytes: the text has 22 and the link 6, so the range
    // starts at 16.
    shareTips.addForegroundColor(
        {Utf16::length(shareText) - Utf16::length(shareLink), Utf16::length(shareLink)},
        ui::Color::rgb(53, 195, 169));
    labShareTips_ = ui::make<ui::Label>(ui::Rect{0, btnDetail_->frame().y(), width, 0});
    labShareTips_->setNumberOfLines(0);
    labShareTips_->setTextAlignment(ui::TextAlignment::Center);
    labShareTips_->setAttributedText(shareTips);
    // The height is known only once the attributed text is set: it is measured at full width, with
    // 10000 as a height limit that wrapped text will not reach.
    labShareTips_->setFrame(
        {0, btnDetail_->frame().y(), width, labShareTips_->sizeThatFits({width, 10000}).height});
    labShareTips_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The view owns the label, and the label its recognizer, so a strong capture would form a
    // cycle and keep the view from being released.
    tap->addTarget(this, [weak = std::weak_ptr<YaoHongBaoView>(selfAs(this))](ui::GestureRecognizer&) {
        if (const auto shakeView = weak.lock()) {
            shakeView->Share();
        }
    });
    labShareTips_->addGestureRecognizer(tap);
    // Its top is the same as that of btnDetail_, so the two overlap if both are visible.
    labShareTips_->setHidden(true);
    addSubview(labShareTips_);

    labResultTips_ = ui::make<sdk::MarqueeLabel>(ui::Rect{0, 0, width, 20});
    labResultTips_->setTextColor(ui::Color::rgb(255, 255, 0));
    labResultTips_->setLabelSpacing(35);
    labResultTips_->setPauseInterval(1.7);
    labResultTips_->setScrollSpeed(30);
    labResultTips_->setTextAlignment(ui::TextAlignment::Center);
    labResultTips_->setFadeLength(12);
    labResultTips_->setDirection(sdk::MarqueeDirection::Left);
    labResultTips_->setText(strTitle_.value_or(""));
    labResultTips_->setHidden(!strTitle_);
    addSubview(labResultTips_);

    // The picture fills what remains of this view's own frame, not of the screen. At scale 1
    // bottomTop is 472 plus the tip's height, so the frame has to be taller than that.
    const double bottomTop = btnDetail_->frame().maxY() + 10 * sy;
    imgBottom_ = yaoHongBaoArt("yaoyiyaocloud@2x", {0, bottomTop, width, frame().height() - bottomTop});
    addSubview(imgBottom_);
}

ui::AttributedString YaoHongBaoView::ActivityBtnTips() const {
    switch (ActivityDataModal::sharedInstance().statusOfStoredDays()) {
        case ActivityDataModal::kNotBegun:
            return ui::AttributedString("活动还未开始");
        case ActivityDataModal::kOver:
            return ui::AttributedString("活动已经结束");
        case ActivityDataModal::kTodayNotBegun:
            return ui::AttributedString("今天活动还未开始");
        case ActivityDataModal::kTodayOver:
            return ui::AttributedString("今天活动已结束");
        default:
            // Any other status falls through to the shake counters.
            return ActivityDataModal::sharedInstance().getToastString();
    }
}

void YaoHongBaoView::RefreshLotteryTime() {
    const double width = ui::Screen::main().width();
    const double sy = ui::Screen::main().height() / 667;
    labTip_->setAttributedText(ActivityBtnTips());
    const ui::Size fitted = labTip_->sizeThatFits({width, 10000});
    // Capped at the screen width so that a long tip never starts left of the edge. On a 375 wide
    // screen a tip of 215 is placed at x 80.
    const double tipWidth = std::min(fitted.width, width);
    const double top = (imgText_ ? imgText_->frame().maxY() : 0) + 30 * sy;
    labTip_->setFrame({(width - tipWidth) / 2, top, tipWidth, fitted.height});
}

void YaoHongBaoView::showResultTips() {
    labResultTips_->setHidden(!strTitle_);
    RefreshLotteryTime();
}

// When nothing is stored only strTitle_ is cleared; the label is then hidden by the next
// showResultTips.
void YaoHongBaoView::refreshTitle() {
    strTitle_ = storedMarquee();
    if (strTitle_) {
        labResultTips_->setText(*strTitle_);
        labResultTips_->setHidden(false);
    }
}

void YaoHongBaoView::ShowDetail(ui::Control&) {
    if (const auto listener = delegate.lock()) {
        listener->ShowDetail();
    }
}

void YaoHongBaoView::ShowMyHongbao(ui::Control&) {
    if (const auto listener = delegate.lock()) {
        listener->ShowMyHongbao();
    }
}

void YaoHongBaoView::Share() {
    CampaignShare::chooseClass(
        sqliteADO::queryAllGroupFromDB(), selfAs(this),
        [weak = std::weak_ptr<YaoHongBaoView>(selfAs(this))](const std::string& groupId) {
            if (const auto shakeView = weak.lock()) {
                shakeView->shareToClass(groupId);
            }
        });
}

// The picker hands over a group id, which is turned into a class id before reporting. A refusal
// shows the text carried by the report and a failure a fixed one. Success shows no message but
// refreshes the tip line, where the shake counters appear.
void YaoHongBaoView::shareToClass(const std::string& groupId) {
    CampaignShare::reportToClass(
        CampaignShare::classIdOfGroup(groupId),
        [weak = std::weak_ptr<YaoHongBaoView>(selfAs(this))](const CampaignShare::Report& report) {
            const auto shakeView = weak.lock();
            if (!shakeView) {
                return;
            }
            switch (report.outcome) {
                case CampaignShare::Report::Outcome::Refused:
                    shakeView->showTip(report.refusal);
                    break;
                case CampaignShare::Report::Outcome::Failed:
                    shakeView->showTip(kShareFailed);
                    break;
                default:
                    shakeView->RefreshLotteryTime();
                    break;
            }
        });
}

void YaoHongBaoView::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, selfAs(this), 1);
}

}  // namespace lumesca
