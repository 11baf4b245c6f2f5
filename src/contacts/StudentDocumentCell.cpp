/*
 * Builds the row's subviews once in init() and fills them in setModel() for the student the row
 * currently stands for. A row can be recycled for another student, so setModel() sets the picture,
 * the texts and the parents' colour in both branches and leaves nothing of the previous student
 * behind.
 */
#include "contacts/StudentDocumentCell.h"

#include <algorithm>

#include <fmt/format.h>

#include "contacts/ContactCall.h"
#include "contacts/StudentDocumentModel.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

StudentDocumentCell::StudentDocumentCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void StudentDocumentCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    headImage_ = ui::make<ui::ImageView>(ui::Rect{5, 5, 40, 40});
    headImage_->setCornerRadius(15);
    addSubview(headImage_);
    nameLabel_ = ui::make<ui::Label>(ui::Rect{50, 5, width - 50, 20});
    nameLabel_->setFont(ui::Font::boldSystem(14));
    nameLabel_->setTextColor(ui::Color::darkGray());
    addSubview(nameLabel_);
    parentsLabel_ = ui::make<ui::Label>(ui::Rect{50, 30, width - 50, 20});
    parentsLabel_->setFont(ui::Font::system(12));
    addSubview(parentsLabel_);
    // At y 50 and 1 point high, this view is the row's own separator and brings its height to 51.
    auto line = ui::make<ui::View>(ui::Rect{0, 50, width, 1});
    line->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    addSubview(line);
}

void StudentDocumentCell::setModel(const StudentDocumentModel& model) {
    const auto placeholder = ui::Image::named(kDefaultImage);
    if (ContactCall::isNumberPresent(model.m_Mid)) {
        sdk::setImageWithURL(headImage_, model.m_Mid, placeholder);
    } else {
        // A recycled row may still be loading the previous student's picture, which could
        // otherwise arrive later and cover the placeholder.
        sdk::cancelImageLoad(*headImage_);
        headImage_->setImage(placeholder);
    }
    nameLabel_->setText(model.m_Name);
    if (ContactCall::isNumberPresent(model.m_Parents)) {
        // Commas plus one: "A,B,C" has two commas and gives 3, a single name gives 1.
        const auto count = std::count(model.m_Parents.begin(), model.m_Parents.end(), ',') + 1;
        parentsLabel_->setText(fmt::format("{}位家长:{}", count, model.m_Parents));
        parentsLabel_->setTextColor(ui::Color::lightGray());
    } else {
        parentsLabel_->setText("未设置家长");
        parentsLabel_->setTextColor(ui::Color::red());
    }
}

}  // namespace lumesca
