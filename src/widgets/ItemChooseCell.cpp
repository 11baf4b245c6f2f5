/*
 * Builds a chooser row from a text label and a separator line, created once in init and stretched
 * to the row's current width on each layout pass.
 */
#include "widgets/ItemChooseCell.h"

#include "platform/ui/Label.h"

namespace lumesca {
namespace {

// The line sits directly below the text, so the content is 43 + 1 = 44 points tall.
constexpr double kTextHeight = 43;

}  // namespace

void ItemChooseCell::init() {
    TableViewCell::init();
    labData_ = ui::make<ui::Label>(ui::Rect{0, 0, bounds().width(), kTextHeight});
    labData_->setTextAlignment(ui::TextAlignment::Center);
    labData_->setTextColor(ui::Color::darkGray());
    contentView()->addSubview(labData_);
    line_ = ui::make<ui::View>(ui::Rect{0, kTextHeight, bounds().width(), 1});
    line_->setBackgroundColor(ui::Color::hex("E6E6E6"));
    contentView()->addSubview(line_);
}

void ItemChooseCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = bounds().width();
    labData_->setFrame({0, 0, width, kTextHeight});
    line_->setFrame({0, kTextHeight, width, 1});
}

// Needs init to have run, since that creates the label. A missing name and an empty one both leave
// the entry's text bare.
void ItemChooseCell::setModel_strName(const ItemChooseModel& model, const std::optional<std::string>& name) {
    model_ = model;
    labData_->setText(name && !name->empty() ? *name + "的" + model.strValue : model.strValue);
}

}  // namespace lumesca
