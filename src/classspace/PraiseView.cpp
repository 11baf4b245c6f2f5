/*
 * Lays out two kinds of praise button by hand. The first has a grey and a blue icon and a count
 * label of its own; init creates that label, so init must run before refreshSize writes to it. The
 * second lets the base button lay itself out and then overrides the icon and title frames.
 */
#include "classspace/PraiseView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

void PraiseView::init() {
    ui::Button::init();
    setBackgroundColor(ui::Color(0.973, 0.973, 0.973));
    setCornerRadius(5);
    setImage(ui::Image::named("common_praise_gray@2x"));
    setImage(ui::Image::named("common_praise_blue@2x"), ui::ControlState::Selected);
    setImageEdgeInsets({3, -10, 3, 10});
    praiseNumLab_ = ui::make<ui::Label>(ui::Rect{38, 8, 40, 15});
    praiseNumLab_->setBackgroundColor(ui::Color::clear());
    praiseNumLab_->setTextAlignment(ui::TextAlignment::Left);
    praiseNumLab_->setFont(ui::Font::system(12));
    praiseNumLab_->setTextColor(ui::Color(0.251, 0.620, 0.843));
    praiseNumLab_->setText(strPraiseNum_);
    addSubview(praiseNumLab_);
}

void PraiseView::setStrPraiseNum(std::int64_t count) {
    strPraiseNum_ = std::to_string(count);
}

void PraiseView::refreshSize() {
    setFrame({frame().x(), frame().y(), 60, 30});
    praiseNumLab_->setText(strPraiseNum_);
}

void PraiseAndCommentsButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const double width = bounds().insetBy(contentEdgeInsets()).width();
    // A content width of 120 puts the icon at 40 and the title at 75, which leaves the title 45
    // points.
    const double imageLeft = width / 3;
    imageView()->setFrame({imageLeft, 12, 25, 25});
    titleLabel()->setFrame({imageLeft + 35, 15, width - (imageLeft + 35), 15});
}

}  // namespace lumesca
