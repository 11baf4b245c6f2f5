/*
 * Assembles the widgets common to the result views from a Layout that supplies the sizes.
 * buildParts has to run first, since showPrize writes to labels it creates. Closing is only passed
 * on to tellClosed; nothing here removes the view.
 */
#include "campaigns/YaoyiyaoResultBase.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

// Registers the view as a button target through selfAs, so it must be called once the object is
// owned by a shared pointer, not from a constructor.
void YaoyiyaoResultBase::buildParts(const Layout& layout) {
    setBackgroundColor(ui::Color::hex(kBackground));
    labTitle_ = ui::make<ui::Label>(layout.title);
    labTitle_->setFont(ui::Font::boldSystem(layout.titleFont));
    labTitle_->setTextAlignment(ui::TextAlignment::Center);
    labTitle_->setNumberOfLines(0);
    addSubview(labTitle_);

    viewMainResult_ = ui::make<ui::View>(layout.panel);
    const ui::Rect& picture = layout.picture;
    auto envelope = ui::make<ui::ImageView>(ui::Image::named("yaoyiyaoyes@2x"));
    envelope->setFrame(picture);
    viewMainResult_->addSubview(envelope);

    // Placed against the picture's right edge, so the panel needs at least closeSide of room
    // beyond it. Frames here are relative to the panel.
    btnClose_ = ui::make<ui::Button>(ui::Rect{picture.maxX(), 0, layout.closeSide, layout.closeSide});
    btnClose_->setImage(ui::Image::named("closeicon2@2x"));
    btnClose_->setAccessibilityLabel("关闭");
    btnClose_->addTarget(selfAs(this), &YaoyiyaoResultBase::closeView, ui::ControlEvent::TouchUpInside);
    viewMainResult_->addSubview(btnClose_);

    // The amount starts at the picture's middle and the kind follows below. A picture at y 40 with
    // height 240 and a resultHeight of 40 puts them at 160 and 200.
    labResult_ = ui::make<ui::Label>(
        ui::Rect{picture.x(), picture.y() + picture.height() / 2, picture.width(), layout.resultHeight});
    labResult_->setTextAlignment(ui::TextAlignment::Center);
    viewMainResult_->addSubview(labResult_);
    labDescription_ = ui::make<ui::Label>(
        ui::Rect{picture.x(), labResult_->frame().maxY(), picture.width(), layout.descriptionHeight});
    labDescription_->setTextAlignment(ui::TextAlignment::Center);
    labDescription_->setFont(ui::Font::system(20));
    labDescription_->setTextColor(ui::Color::rgb(255, 255, 0));
    viewMainResult_->addSubview(labDescription_);

    auto rule = ui::make<ui::View>(ui::Rect{0, picture.maxY() + layout.ruleGap, layout.panel.width(), 0.5});
    rule->setBackgroundColor(ui::Color::gray());
    viewMainResult_->addSubview(rule);
    addSubview(viewMainResult_);

    // Gets no frame here; it has to be placed separately before it can be seen.
    btnLeftNum_ = ui::make<ui::Button>();
    btnLeftNum_->setBackgroundImage(ui::Image::named("yaoyiyaobutton@2x"));
    btnLeftNum_->setTitleColor(ui::Color::white());
    btnLeftNum_->titleLabel()->setFont(ui::Font::system(layout.countersFont));
    addSubview(btnLeftNum_);
}

void YaoyiyaoResultBase::showPrize(const std::string& amountText, const std::string& kindText) {
    // The amount's font and colour are set here, not in buildParts, so they apply only once a
    // prize is shown.
    labResult_->setText(amountText);
    labResult_->setFont(ui::Font::system(30));
    labResult_->setTextColor(ui::Color::white());
    labDescription_->setText(kindText);
}

void YaoyiyaoResultBase::closeView(ui::Control&) {
    tellClosed();
}

}  // namespace lumesca
