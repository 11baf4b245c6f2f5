/*
 * Lays out one row of the detail editor and fills it from plain strings. init creates the labels,
 * badge and arrow and must have run before the row is given data, because the data call uses all
 * four. The width left for the value depends on whether a role badge is shown, so it is worked out
 * anew with each filling.
 */
#include "profile/EditdetailCell.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kEditdetailRowHeight = 40;
constexpr double kEditdetailArrowWidth = 8;
constexpr double kEditdetailLabelWidth = 60;

// Removes plain ASCII spaces wherever they stand, so "无 任课" becomes "无任课"; tabs and full-width
// spaces stay. The text is taken by value, so the caller's string is untouched.
std::string editdetailWithoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

EditdetailCell::EditdetailCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void EditdetailCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    labName_ = ui::make<ui::Label>(ui::Rect{10, 0, kEditdetailLabelWidth, kEditdetailRowHeight});
    labName_->setFont(ui::Font::system(15));
    labName_->setTextColor(ui::Color::black());
    contentView()->addSubview(labName_);

    // Made without a frame, because its width depends on the role and is set when the row is
    // filled.
    labValue_ = ui::make<ui::Label>();
    labValue_->setFont(ui::Font::system(15));
    labValue_->setTextColor(ui::Color::gray());
    labValue_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(labValue_);

    imgCanEdit_ = ui::make<ui::ImageView>(ui::Image::named("arrow_next_image@2x"));
    imgCanEdit_->setFrame({width - 10 - kEditdetailArrowWidth, (kEditdetailRowHeight - 13) / 2,
                           kEditdetailArrowWidth, 13});
    contentView()->addSubview(imgCanEdit_);

    // Placed leftwards from the arrow: on a 320-point screen the arrow starts at 302, so the badge
    // spans 257 to 297. It stays hidden until a row brings a role.
    labRole_ = ui::make<ui::Label>(ui::Rect{imgCanEdit_->frame().x() - 5 - kRoleWidth, 10, kRoleWidth, 20});
    labRole_->setFont(ui::Font::system(13));
    labRole_->setTextColor(ui::Color::white());
    labRole_->setTextAlignment(ui::TextAlignment::Center);
    labRole_->setBackgroundColor(ui::Color::rgb(53, 195, 169));
    labRole_->setHidden(true);
    contentView()->addSubview(labRole_);
}

// The label text itself decides whether a row is required, so it must match exactly; renaming a
// row elsewhere drops its check here. Two rows also count their "none" wording as blank, and a
// label not listed is never blank.
bool EditdetailCell::isBlankRequiredRow(const std::string& name, const std::string& value) {
    const std::string compact = editdetailWithoutSpaces(value);
    if (name == "姓名" || name == "手机" || name == "学生") {
        return compact.empty();
    }
    if (name == "任课") {
        return compact.empty() || compact == "无任课";
    }
    if (name == "称呼") {
        return compact.empty() || compact == "无称呼";
    }
    return false;
}

void EditdetailCell::setData_ItemValue_BeEdit_Role_isRedName(const std::string& name, const std::string& value,
                                                             bool canEdit, const std::string& role, bool isRedName) {
    labName_->setText(name);
    labValue_->setText(value);
    // With a 320-point width the value starts at 10 + 60 + 5 = 75. Without a role it ends at 302 -
    // 5 = 297 and is 222 wide; with one it ends at 257 - 10 = 247 and is 172 wide. The lower bound
    // of 0 prevents a negative width on a very narrow screen.
    const double valueX = labName_->frame().maxX() + 5;
    const double valueEnd = role.empty() ? imgCanEdit_->frame().x() - 5 : labRole_->frame().x() - 10;
    labValue_->setFrame({valueX, 0, std::max(0.0, valueEnd - valueX), kEditdetailRowHeight});
    labRole_->setText(role);
    labRole_->setHidden(role.empty());
    // Hiding the arrow does not move its frame, so the value and badge keep their places in rows
    // that cannot be edited.
    imgCanEdit_->setHidden(!canEdit);
    const bool red = isRedName && isBlankRequiredRow(name, value);
    // Black is set explicitly as well, so a cell filled a second time does not keep the red of its
    // earlier row.
    labName_->setTextColor(red ? ui::Color::red() : ui::Color::black());
}

}  // namespace lumesca
