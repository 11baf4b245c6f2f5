/*
 * Lays out three equal columns, each an icon above a centred count, with a link button below them.
 * init builds the views once and setData_Send_Failed only changes the label texts, so it may be
 * called repeatedly but needs init to have run. A tap on the link reaches the owner through the
 * showDetail callback.
 */
#include "homeschool/SendStatusCell.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "homeschool/DeliveryStateGreen.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

ui::Color sendStatusGrey() {
    return ui::Color::rgb(208, 208, 208);
}

// "<caption><count>人", the count alone in its colour.
ui::AttributedString sendStatusCountText(const char* caption, long count, ui::Color countColour) {
    ui::AttributedString text;
    text.append(caption, ui::TextAttributes{.foregroundColor = sendStatusGrey()});
    text.append(std::to_string(count), ui::TextAttributes{.foregroundColor = countColour});
    text.append("人", ui::TextAttributes{.foregroundColor = sendStatusGrey()});
    return text;
}

}  // namespace

void SendStatusCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    CreateCellUI();
}

void SendStatusCell::CreateCellUI() {
    const double width = ui::Screen::main().width();
    // On a width of 360 a column is 120 and an icon 40, which leaves 40 on either side and centres
    // the icon. The labels then start at y 60.
    const double column = width / 3;
    const double icon = width / 9;
    const std::array<const char*, 3> icons{"send_total_pic", "send_success_pic", "send_fail_pic"};
    // Pointers to the member labels let the loop store each one in its own field. The order must
    // match icons, or a count would stand under the wrong picture.
    std::array<std::shared_ptr<ui::Label>*, 3> labels{&labTotal, &labSend, &labFail};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const double left = column * static_cast<double>(i);
        auto picture = ui::make<ui::ImageView>(ui::Image::named(icons[i]));
        picture->setFrame({left + icon, 10, icon, icon});
        contentView()->addSubview(picture);
        auto label = ui::make<ui::Label>(ui::Rect{left, picture->frame().maxY() + 10, column, 20});
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::system(15));
        label->setTextColor(sendStatusGrey());
        contentView()->addSubview(label);
        *labels[i] = std::move(label);
    }
    // The rules stand on the two inner column borders, at 120 and 240 on a width of 360.
    for (const double x : {column, 2 * column}) {
        auto rule = ui::make<ui::ImageView>(ui::Rect{x, 10, 0.5, icon + 20});
        rule->setBackgroundColor(sendStatusGrey());
        contentView()->addSubview(rule);
    }
    // The button is placed from the frame of labTotal, so it can only be made after the loop has
    // filled that field. On a width of 360 its top is 60 + 20 + 10 = 90.
    btnDetail = ui::make<ui::Button>(ui::Rect{10, labTotal->frame().maxY() + 10, 150, 20});
    btnDetail->setTitle(std::string("发送状态明细>>"));
    btnDetail->titleLabel()->setFont(ui::Font::system(15));
    btnDetail->setTitleColor(ui::Color::rgb(24, 172, 239));
    btnDetail->addTarget(selfAs(this), &SendStatusCell::btnChecked, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(btnDetail);
}

void SendStatusCell::setData_Send_Failed(long total, long send, long failed) {
    // The total keeps the grey set in CreateCellUI, while the other two need attributed text to
    // colour the number apart from its caption. The three values are shown as given, without a
    // check that they add up.
    labTotal->setText(fmt::format("提交{}人", total));
    labSend->setAttributedText(sendStatusCountText("成功", send, deliveryStateGreen()));
    labFail->setAttributedText(sendStatusCountText("失败", failed, ui::Color::red()));
}

void SendStatusCell::btnChecked(ui::Control&) {
    if (showDetail) {
        showDetail();
    }
}

}  // namespace lumesca
