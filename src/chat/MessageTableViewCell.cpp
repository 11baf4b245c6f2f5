#include "chat/MessageTableViewCell.h"

#include "chat/MessageCellModel.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kMessageRowTextX = 60;
constexpr double kMessageRowSecondLineY = 38;
constexpr double kMessageRowSecondLineHeight = 16;

}  // namespace

MessageTableViewCell::MessageTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : MessageRowCell(style, std::move(reuseIdentifier)) {}

void MessageTableViewCell::init() {
    MessageRowCell::init();
    const double width = ui::Screen::main().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    icon_ = ui::make<ClassIconImageView>(ui::Rect{10, 17.5, 40, 40});
    wireIconTap(*icon_);
    contentView()->addSubview(icon_);

    titleLabel_ = ui::make<ui::Label>(ui::Rect{kMessageRowTextX, 16, width - 140, 18});
    titleLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    titleLabel_->setTextColor(ui::Color::hex("02152C"));
    titleLabel_->setFont(ui::Font::system(15));
    contentView()->addSubview(titleLabel_);

    const ui::Rect secondLine{kMessageRowTextX, kMessageRowSecondLineY, width - 95, kMessageRowSecondLineHeight};
    nameLabel_ = ui::make<ui::Label>(secondLine);
    nameLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    nameLabel_->setTextColor(ui::Color::hex("A1A1A1"));
    nameLabel_->setFont(ui::Font::system(12));
    contentView()->addSubview(nameLabel_);

    preview_ = ui::make<labelInHomeworkCell>(secondLine);
    preview_->setTextColor(ui::Color::hex("A1A1A1"));
    preview_->setFont(ui::Font::system(12));
    preview_->setUserInteractionEnabled(false);
    preview_->setM_delegate(std::static_pointer_cast<labelInHomeworkCellDelegate>(selfAs(this)));
    contentView()->addSubview(preview_);

    timeLabel_ = ui::make<ui::Label>(ui::Rect{width - 150, 16, 140, 16});
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    timeLabel_->setTextColor(ui::Color::lightGray());
    timeLabel_->setFont(ui::Font::system(14));
    contentView()->addSubview(timeLabel_);

    badge_ = ui::make<ui::BadgeView>(ui::Rect{5, 17.5, 50, 13});
    badge_->setBadgeFont(ui::Font::system(9));
    badge_->setBadgeTextColor(ui::Color::white());
    badge_->setBadgeColor(ui::Color::red());
    badge_->setBadgeAlignment(ui::TextAlignment::Right);
    badge_->setHidden(true);
    contentView()->addSubview(badge_);

    auto line = ui::make<ui::View>(ui::Rect{0, kRowHeight - 1, width, 1});
    line->setBackgroundColor(ui::Color::hex("EEEEEE"));
    contentView()->addSubview(line);
}

void MessageTableViewCell::setValueData(const MessageCellModel& model) {
    icon_->setNewImage_WithSpeWith_withDefaultImg(model.strIconURL, 1, model.strDefaultIcon);
    titleLabel_->setText(model.strTitle);
    icon_->setSpokenOwner(model.strTitle);
    const bool classRow = model.strName && !model.strName->empty();
    nameLabel_->setHidden(!classRow);
    preview_->setHidden(classRow);
    nameLabel_->setText(classRow ? *model.strName : std::string());
    preview_->analyze(classRow ? std::string() : model.strDesc);
    timeLabel_->setText(model.strTime);
    showCount(*badge_, model.nNum);
}

}  // namespace lumesca
