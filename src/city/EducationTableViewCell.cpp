/*
 * Lays out one news row at fixed offsets from the model given at construction; init reads that
 * model as it builds the subviews, so changed data needs a new cell.
 */
#include "city/EducationTableViewCell.h"

#include "city/CityViews.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

EducationTableViewCell::EducationTableViewCell(LocalNewsModel model) : model_(std::move(model)) {}

void EducationTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Measured from the screen and not from the cell's frame, so the row assumes a table of full
    // width.
    const double width = ui::Screen::main().width();
    const auto& content = contentView();
    content->addSubview(CityViews::picture({5, 11, 86, 68}, model_.newsImgUrl));
    // Margin, picture and gap make 96, which leaves the title 224 points on a screen 320 wide.
    const double textX = 5 + 86 + 5;
    content->addSubview(CityViews::label({textX, 11, width - textX, 38}, model_.newsTitle, 14, ui::Color::hex("02152C"), 2));
    // This gives 61, so the 20-point line ends at 81, above the divider at 89.
    const double lineY = 11 + 38 + 12;
    content->addSubview(CityViews::label({textX, lineY, 100, 20}, model_.newsPubTime, 11, ui::Color::lightGray()));
    auto eye = ui::make<ui::ImageView>(ui::Image::named("Login_eye.png"));
    eye->setFrame({width - 65, lineY, 20, 20});
    content->addSubview(eye);
    content->addSubview(CityViews::label({width - 40, lineY, 40, 20}, model_.newsBrowseNum, 12, ui::Color::hex("C2C2C2")));
    content->addSubview(CityViews::hairline(89, width));
}

}  // namespace lumesca
