/*
 * Builds a coloured strip whose subviews are created once in init and placed by layoutSubviews,
 * which works inwards from both ends so that the text gets the width left between icon and go
 * button. The factory makes the view first and fills in the texts afterwards, because the setters
 * write straight into labels that init creates. Both buttons save the day before the bar leaves
 * its superview, whereas the removal notification only detaches it.
 */
#include "campaigns/SignInView.h"

#include "campaigns/MainEventManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

constexpr const char* kSignInBarColor = "#5ECA98";
constexpr double kSignInIconSide = 88.0 / 3;  // 29⅓
constexpr double kSignInIconLeft = 20;
constexpr double kSignInTextGap = 10;
constexpr double kSignInTitleRise = 2;
constexpr double kSignInTipsGap = 4;
constexpr double kSignInGoWidth = 157.0 / 3;  // 52⅓
constexpr double kSignInGoHeight = 67.0 / 3;  // 22⅓
constexpr double kSignInGoToClose = 15;
constexpr double kSignInCloseSide = 16;
constexpr double kSignInCloseInset = 4;

std::shared_ptr<ui::Label> signInMakeLabel(double fontSize) {
    auto label = ui::make<ui::Label>();
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

}  // namespace

std::shared_ptr<SignInView> SignInView::initWithFrame_title_tips(ui::Rect frame, const std::string& title,
                                                                 const std::string& tips) {
    auto bar = ui::make<SignInView>(frame);
    bar->setTitle(title);
    bar->setTips(tips);
    return bar;
}

SignInView::SignInView(ui::Rect frame) : ui::View(frame) {}

void SignInView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::hex(kSignInBarColor));

    icon_ = ui::make<ui::ImageView>(ui::Image::named("SignInIcon"));
    titleLabel_ = signInMakeLabel(12);
    tipsLabel_ = signInMakeLabel(10);

    goButton_ = ui::make<ui::Button>();
    goButton_->setBackgroundImage(ui::Image::named("sign_button"));
    goButton_->setTitle(kGoTitle);
    goButton_->setTitleColor(ui::Color::white());
    goButton_->titleLabel()->setFont(ui::Font::system(11));

    closeButton_ = ui::make<ui::Button>();
    closeButton_->setImage(ui::Image::named("sign_off"));
    closeButton_->setAccessibilityLabel("关闭");
    // Insets of 4 on each side leave an 8 by 8 area for the picture inside the 16 by 16 button, so
    // the touch area is larger than the icon.
    closeButton_->setImageEdgeInsets(
        {kSignInCloseInset, kSignInCloseInset, kSignInCloseInset, kSignInCloseInset});

    addSubview(icon_);
    addSubview(titleLabel_);
    addSubview(tipsLabel_);
    addSubview(goButton_);
    addSubview(closeButton_);

    const auto self = selfAs(this);
    goButton_->addTarget(self, &SignInView::goAction, ui::ControlEvent::TouchUpInside);
    closeButton_->addTarget(self, &SignInView::closeAction, ui::ControlEvent::TouchUpInside);
    // The handler holds the bar weakly, since a strong reference would let the notification centre
    // keep a dismissed bar alive through its own observer.
    removeObserver_ = os::NotificationCenter::defaultCenter().observe(
        MainEventManager::kRemoveSignInNotification,
        [weak = std::weak_ptr<SignInView>(self)](const os::Notification&) {
            if (const auto bar = weak.lock()) {
                bar->removeFromSuperview();
            }
        });
    // Must come after the subviews are made: layoutSubviews sets their frames without checking for
    // null.
    layoutSubviews();
}

// For a bar of 320 by 50, the close button starts at x 304 and the go button at 304 - 15 - 52⅓ =
// 236⅔. Text starts at 20 + 29⅓ + 10 = 59⅓ and is 167⅓ wide. The title sits at y 8⅓ and the tips
// at 8⅓ + 14⅔ + 4 = 27.
void SignInView::layoutSubviews() {
    const ui::Rect area = bounds();
    const ui::Rect icon{kSignInIconLeft, (area.size.height - kSignInIconSide) / 2, kSignInIconSide,
                        kSignInIconSide};
    const ui::Rect close{area.size.width - kSignInCloseSide, 0, kSignInCloseSide, kSignInCloseSide};
    const ui::Rect go{close.origin.x - kSignInGoToClose - kSignInGoWidth,
                      (area.size.height - kSignInGoHeight) / 2, kSignInGoWidth, kSignInGoHeight};
    const double textLeft = icon.origin.x + icon.size.width + kSignInTextGap;
    const double textWidth = go.origin.x - kSignInTextGap - textLeft;
    const double lineHeight = kSignInIconSide / 2;
    const ui::Rect title{textLeft, icon.origin.y - kSignInTitleRise, textWidth, lineHeight};

    icon_->setFrame(icon);
    titleLabel_->setFrame(title);
    tipsLabel_->setFrame({textLeft, title.origin.y + lineHeight + kSignInTipsGap, textWidth, lineHeight});
    goButton_->setFrame(go);
    closeButton_->setFrame(close);
}

void SignInView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
}

void SignInView::setTips(const std::string& tips) {
    tips_ = tips;
    tipsLabel_->setText(tips);
}

// The day is saved before the block runs, so whatever the block opens already finds it recorded.
// The bar stays in its superview until the block returns.
void SignInView::goAction(ui::Control&) {
    MainEventManager::saveSignInDate();
    if (goBlock_) {
        // A copy: the block may set another one while it runs.
        const auto block = goBlock_;
        block();
    }
    removeFromSuperview();
}

void SignInView::closeAction(ui::Control&) {
    MainEventManager::saveSignInDate();
    removeFromSuperview();
}

}  // namespace lumesca
