#include "contacts/InvitationTableViewCell.h"

#include <fmt/format.h>

#include "contacts/InvitationModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

std::shared_ptr<ui::Label> invitationLabel(double y, const ui::Font& font, const ui::Color& colour) {
    auto label = ui::make<ui::Label>(ui::Rect{20, y, 200, 20});
    label->setFont(font);
    label->setTextColor(colour);
    label->setNumberOfLines(1);
    return label;
}

}  // namespace

std::shared_ptr<InvitationTableViewCell> InvitationTableViewCell::invitationWithIdentifier(
    const std::string& identifier) {
    return ui::make<InvitationTableViewCell>(ui::TableViewCellStyle::Default, identifier);
}

void InvitationTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::main().width();
    titleLabel_ = invitationLabel(10, ui::Font::boldSystem(17), ui::Color::black());
    classIdLabel_ = invitationLabel(titleLabel_->frame().maxY() + 5, ui::Font::system(13), ui::Color::gray());
    memberLabel_ = invitationLabel(classIdLabel_->frame().maxY() + 5, ui::Font::system(13), ui::Color::gray());
    for (const auto& label : {titleLabel_, classIdLabel_, memberLabel_}) {
        contentView()->addSubview(label);
    }
    wechatButton_ = channelButton("微信邀请", kWeChatTag, 20, -45);
    qqButton_ = channelButton("QQ邀请", kQQTag, width / 2 - 50, 0);
    smsButton_ = channelButton("短信邀请", kSmsTag, width - 120, 40);
    sepLine_ = ui::make<ui::View>(ui::Rect{0, 110, width, 10});
    sepLine_->setBackgroundColor(ui::Color::hex("#F1F2F3"));
    contentView()->addSubview(sepLine_);
}

std::shared_ptr<ui::Button> InvitationTableViewCell::channelButton(const char* title, int tag, double x,
                                                                   double insetLeft) {
    auto button = ui::make<ui::Button>(ui::Rect{x, memberLabel_->frame().maxY(), 100, 30});
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::hex("#2CABCE"), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystem(13));
    button->setTitleEdgeInsets({0, insetLeft, 0, 0});
    button->setTag(tag);
    button->addTarget(selfAs(this), &InvitationTableViewCell::buttonClicked, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
    return button;
}

void InvitationTableViewCell::setModel(std::shared_ptr<InvitationModel> model) {
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    titleLabel_->setText(model_->className);
    classIdLabel_->setText(fmt::format("班级码:{}", model_->classId));
    memberLabel_->setText(fmt::format("已加入{}名教师，{}名家长", model_->teacherNum, model_->parentNum));
}

void InvitationTableViewCell::buttonClicked(ui::Control& sender) {
    const auto listener = delegate.lock();
    if (listener && model_) {
        listener->inviteButtonClicked_classId_className(sender.tag() - kWeChatTag, model_->classId,
                                                        model_->className);
    }
}

}  // namespace lumesca
