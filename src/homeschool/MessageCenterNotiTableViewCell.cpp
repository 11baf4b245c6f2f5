/*
 * Lays out a notice row once in init and writes its texts in setInfo. The labels and the avatar
 * view do not exist until init has run, so setInfo must come after it. Positions are fixed points
 * from the row's top or shares of the screen width, so a change to one often means checking its
 * neighbours.
 */
#include "homeschool/MessageCenterNotiTableViewCell.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {
namespace {

constexpr double kMessageCentreInset = 10;
constexpr double kMessageCentreAvatarTop = 30;
constexpr double kMessageCentreAvatarSide = 40;
constexpr double kMessageCentreLineHeight = 20;

std::shared_ptr<ui::Label> messageCentreLabel(const std::shared_ptr<ui::View>& parent, ui::Rect frame, double fontSize,
                                              ui::Color colour) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(colour);
    parent->addSubview(label);
    return label;
}

}  // namespace

LUMESCA_REGISTER_CLASS(MessageCenterNotiTableViewCell)

MessageCenterNotiTableViewCell::MessageCenterNotiTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void MessageCenterNotiTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Widths come from the screen, not from the cell, so the frames do not follow a later change
    // of the cell's size.
    const double width = ui::Screen::main().width();
    const auto& content = contentView();

    m_timeLab = messageCentreLabel(content, {kMessageCentreInset, 0, width / 2, kMessageCentreLineHeight}, 14,
                                   ui::Color::black());
    m_timeLab->setBackgroundColor(ui::Color::clear());

    // Starts at mid-width and stops one inset short of the right edge: at width 375 it runs from
    // 187.5 for 177.5 points, to 365.
    m_accurateLab = messageCentreLabel(content, {width / 2, 0, width / 2 - kMessageCentreInset, kMessageCentreLineHeight},
                                       11, ui::Color::gray());
    m_accurateLab->setTextAlignment(ui::TextAlignment::Right);

    m_headView = ui::make<ClassIconImageView>(
        ui::Rect{kMessageCentreInset, kMessageCentreAvatarTop, kMessageCentreAvatarSide, kMessageCentreAvatarSide});
    m_headView->setUserInteractionEnabled(true);
    m_headView->setNewImage_WithSpeWith_withDefaultImg(ui::Image::named("album_no_cover"), 0,
                                                       "contact_friend_indicator_default");
    content->addSubview(m_headView);

    // The avatar ends at 10 + 40 = 50, so the texts start at 60, the same left edge as the
    // separator's fixed 60.
    const double textLeft = m_headView->frame().maxX() + kMessageCentreInset;
    m_nameLab = messageCentreLabel(content, {textLeft, kMessageCentreAvatarTop, width - textLeft - kMessageCentreInset,
                                             kMessageCentreLineHeight},
                                   16, ui::Color::black());

    // The name ends at 30 + 20 = 50, which puts this label at 60. The 70 taken off the width is
    // the left 60 plus the right inset of 10.
    m_content = messageCentreLabel(content, {textLeft, m_nameLab->frame().maxY() + 10, width - 70, 40}, 15,
                                   ui::Color::black());
    m_content->setNumberOfLines(0);
    m_content->setLineBreakMode(ui::LineBreakMode::CharWrap);

    m_platformLab = messageCentreLabel(content, {width / 2, 99, width / 2 - kMessageCentreInset, kMessageCentreLineHeight},
                                       12, ui::Color::gray());
    m_platformLab->setTextAlignment(ui::TextAlignment::Right);

    // 119 plus its 1 point of height makes 120, matching kRowHeight; the two have to change
    // together.
    m_sep = ui::make<ui::ImageView>(ui::Rect{60, 119, width - 60, 1});
    m_sep->setBackgroundColor(ui::Color::rgb(238, 238, 238));
    content->addSubview(m_sep);
}

void MessageCenterNotiTableViewCell::setInfo(const nlohmann::json&) {
    m_timeLab->setText("今天");
    m_accurateLab->setText("14:30");
    m_nameLab->setText("陈老师");
    // Reads the name back from the label, so it has to follow the line that sets it.
    m_headView->setSpokenOwner(m_nameLab->text());
    m_content->setText("明天上午学校组织全体学生参加消防演练,请家长提醒孩子准时到校。");
    m_platformLab->setText(kPlatformText);
}

}  // namespace lumesca
