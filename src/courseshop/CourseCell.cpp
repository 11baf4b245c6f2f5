/*
 * Shows one file record in a table row and passes a tap on its button to the delegate. init makes
 * the subviews, so it must run before setModel or setNeedTopLine, which write to them. setModel
 * stores the record and decides from it which picture the button has and whether it shows;
 * watchClicked later reads that same stored record.
 */
#include "courseshop/CourseCell.h"

#include "courseshop/CourseVisitorGuard.h"
#include "foundation/ColorExpanded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kFileRowMargin = 35;
constexpr double kFileRowButtonSide = 30;

}  // namespace

CourseCell::CourseCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void CourseCell::init() {
    TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::main().width();
    setFrame({0, 0, width, kHeight});
    // The name ends well before the button: at a width of 320 it spans 35 to 255, and the button
    // 280 to 310.
    titleLabel_ = ui::make<ui::Label>(
        ui::Rect{kFileRowMargin, 0, width - kFileRowMargin * 2 - kFileRowButtonSide, kHeight});
    titleLabel_->setFont(ui::Font::system(13));
    titleLabel_->setTextColor(ColorExpanded::colorWithHexString("#9d9d9d").value_or(ui::Color::gray()));
    contentView()->addSubview(titleLabel_);
    watchButton_ =
        ui::make<ui::Button>(ui::Rect{width - kFileRowButtonSide - 10, (kHeight - kFileRowButtonSide) / 2,
                                      kFileRowButtonSide, kFileRowButtonSide});
    // The cell owns the button and the button holds this action, so a strong capture would keep
    // both alive for good.
    watchButton_->addAction(ui::ControlEvent::TouchUpInside,
                            [weak = std::weak_ptr<CourseCell>(selfAs(this))](ui::Control&) {
                                if (const auto cell = weak.lock()) {
                                    cell->watchClicked();
                                }
                            });
    contentView()->addSubview(watchButton_);
    topLine_ = ui::make<ui::View>(ui::Rect{0, 0, width, 1});
    topLine_->setBackgroundColor(
        ColorExpanded::colorWithHexString("#ececec").value_or(ui::Color::lightGray()));
    topLine_->setHidden(true);
    contentView()->addSubview(topLine_);
}

void CourseCell::setModel(AttachmentModel::Ptr model) {
    model_ = std::move(model);
    // Without a record the views keep their last contents, and watchClicked ignores taps.
    if (!model_) {
        return;
    }
    titleLabel_->setText(model_->name);
    const bool video = model_->isVideo();
    watchButton_->setImage(ui::Image::named(video ? "playBtn" : "download_free"));
    // Videos and documents have separate free flags; a bought chapter shows the button whatever
    // they say.
    const bool free = video ? model_->trysee != 0 : model_->free_download != 0;
    watchButton_->setHidden(!(model_->isBuy || free));
}

void CourseCell::setNeedTopLine(bool needTopLine) {
    topLine_->setHidden(!needTopLine);
}

void CourseCell::watchClicked() {
    if (!model_ || refuseCourseVisitor(selfAs(this))) {
        return;
    }
    if (const auto owner = delegate.lock()) {
        owner->courseCellWatchWithModel_isVideo(model_, model_->isVideo());
    }
}

}  // namespace lumesca
