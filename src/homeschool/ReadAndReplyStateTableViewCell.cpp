/*
 * Draws a member row that is either closed, with name and state side by side, or open, with two
 * buttons below them. Both public fill methods go through fill, which keeps the member and passes
 * its values to layOutRow; that method creates views as needed and sets every frame, text and
 * visibility again, as a recycled cell requires. Button taps go back to the kept member for its
 * phone and report it to a weakly held delegate.
 */
#include "homeschool/ReadAndReplyStateTableViewCell.h"

#include "homeschool/MemberReadStateModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"

namespace lumesca {
namespace {

// Shared by both lines so that they keep the same grey.
ui::Color readStateLineColour() {
    return ui::Color::rgb(188, 188, 188);
}

// Returns a label that has no parent yet; each accessor stores it and adds it to the content view.
std::shared_ptr<ui::Label> readStateLabel() {
    auto label = ui::make<ui::Label>();
    label->setFont(ui::Font::system(16));
    label->setTextColor(ui::Color::black());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

const std::shared_ptr<ui::Label>& ReadAndReplyStateTableViewCell::memberNameLabel() {
    if (!memberNameLabel_) {
        memberNameLabel_ = readStateLabel();
        contentView()->addSubview(memberNameLabel_);
    }
    return memberNameLabel_;
}

const std::shared_ptr<ui::Label>& ReadAndReplyStateTableViewCell::currentStateLabel() {
    if (!currentStateLabel_) {
        currentStateLabel_ = readStateLabel();
        contentView()->addSubview(currentStateLabel_);
    }
    return currentStateLabel_;
}

const std::shared_ptr<ui::ImageView>& ReadAndReplyStateTableViewCell::verticalLine() {
    if (!verticalLine_) {
        verticalLine_ = ui::make<ui::ImageView>();
        verticalLine_->setBackgroundColor(readStateLineColour());
        contentView()->addSubview(verticalLine_);
    }
    return verticalLine_;
}

const std::shared_ptr<ui::ImageView>& ReadAndReplyStateTableViewCell::horizontalLine() {
    if (!horizontalLine_) {
        horizontalLine_ = ui::make<ui::ImageView>();
        horizontalLine_->setBackgroundColor(readStateLineColour());
        contentView()->addSubview(horizontalLine_);
    }
    return horizontalLine_;
}

// The tap target is registered only at creation, so repeated access does not make one tap report
// twice.
const std::shared_ptr<ui::Button>& ReadAndReplyStateTableViewCell::sendSMSBtn() {
    if (!sendSMSBtn_) {
        sendSMSBtn_ = ui::make<ui::Button>();
        sendSMSBtn_->setBackgroundColor(ui::Color::hex("#2DA21E"));
        sendSMSBtn_->setTitle(std::string("发消息"));
        sendSMSBtn_->setTitleColor(ui::Color::white());
        sendSMSBtn_->addTarget(selfAs(this), &ReadAndReplyStateTableViewCell::sendSMSBtnAction,
                               ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(sendSMSBtn_);
    }
    return sendSMSBtn_;
}

const std::shared_ptr<ui::Button>& ReadAndReplyStateTableViewCell::callPhoneBtn() {
    if (!callPhoneBtn_) {
        callPhoneBtn_ = ui::make<ui::Button>();
        callPhoneBtn_->setBackgroundColor(ui::Color::hex("#2DA21E"));
        callPhoneBtn_->setTitle(std::string("打电话"));
        callPhoneBtn_->setTitleColor(ui::Color::white());
        callPhoneBtn_->addTarget(selfAs(this), &ReadAndReplyStateTableViewCell::callPhoneBtnAction,
                                 ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(callPhoneBtn_);
    }
    return callPhoneBtn_;
}

void ReadAndReplyStateTableViewCell::layOutRow(const std::string& name, const std::string& state,
                                               const ui::Color& stateColour, bool open) {
    const double width = ui::Screen::main().width();
    const double half = width / 2 - 0.5;
    memberNameLabel()->setFrame({0, 0, half, kClosedHeight});
    memberNameLabel_->setText(name);
    verticalLine()->setFrame({memberNameLabel_->frame().maxX(), 0, 1, kClosedHeight});
    currentStateLabel()->setFrame({verticalLine_->frame().maxX(), 0, half, kClosedHeight});
    currentStateLabel_->setText(state);
    currentStateLabel_->setTextColor(stateColour);
    // Lies inside the closed height, from 43 to 44, so it shows in both states and separates the
    // open row's buttons from the texts.
    horizontalLine()->setFrame({0, kClosedHeight - 1, width, 1});
    // The buttons fill the band from 44 to 88, which is the difference between kClosedHeight and
    // kOpenHeight. They get frames in a closed row too, where only the hidden flag below keeps
    // them from showing.
    sendSMSBtn()->setFrame({0, kClosedHeight, width / 2, kClosedHeight});
    callPhoneBtn()->setFrame({width / 2, kClosedHeight, width / 2, kClosedHeight});
    // Set on every pass in both directions, because a recycled cell may last have shown a member
    // in the other state.
    sendSMSBtn_->setHidden(!open);
    callPhoneBtn_->setHidden(!open);
    // The button titles are the same in each row, so the spoken label is built from the member's
    // name as well. It has to be renewed whenever the cell takes another member.
    sendSMSBtn_->setAccessibilityLabel(ui::spokenInRow(name, sendSMSBtn_->currentTitle()));
    callPhoneBtn_->setAccessibilityLabel(ui::spokenInRow(name, callPhoneBtn_->currentTitle()));
}

// Common path of the read and reply pages, which differ only in the two words passed in. A null
// member is stored too: the views stay as they were, and the buttons then report nothing.
void ReadAndReplyStateTableViewCell::fill(std::shared_ptr<MemberReadStateModel> member, const char* yes,
                                          const char* no) {
    memberMessageDto_ = std::move(member);
    if (!memberMessageDto_) {
        return;
    }
    // The same flag drives both pages: when true the state shows the "yes" word in green,
    // otherwise the "no" word in red.
    const bool done = memberMessageDto_->isreaded;
    layOutRow(memberMessageDto_->userName, done ? yes : no, ui::Color::hex(done ? "#2AA41B" : "#F10041"),
              memberMessageDto_->isSelected);
}

void ReadAndReplyStateTableViewCell::creatReadStateCellItem(std::shared_ptr<MemberReadStateModel> member) {
    fill(std::move(member), "已读", "未读");
}

void ReadAndReplyStateTableViewCell::creatReplyStateCellItem(std::shared_ptr<MemberReadStateModel> member) {
    fill(std::move(member), "已回", "未回");
}

// Uses fixed values and a closed layout, and leaves the stored member as it was.
void ReadAndReplyStateTableViewCell::creatScoreDetailCellItem() {
    layOutRow("张小明", "98", ui::Color::hex("#69D25C"), false);
}

void ReadAndReplyStateTableViewCell::sendSMSBtnAction(ui::Control&) {
    // Needs a living delegate and a stored member. The phone is read from the shared model at the
    // moment of the tap, not copied when the row was filled.
    if (const auto delegate = delegate_.lock(); delegate && memberMessageDto_) {
        delegate->sendMessageReadAndReplyStateTableViewCellDelegate(memberMessageDto_->phone);
    }
}

void ReadAndReplyStateTableViewCell::callPhoneBtnAction(ui::Control&) {
    if (const auto delegate = delegate_.lock(); delegate && memberMessageDto_) {
        delegate->callPhoneReadAndReplyStateTableViewCellDelegate(memberMessageDto_->phone);
    }
}

}  // namespace lumesca
