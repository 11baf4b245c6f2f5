/*
 * Builds one action bar in three arrangements and passes its taps to a weakly held delegate. Each
 * layout method fetches its buttons through accessors that create them on demand, so a bar holds
 * only the buttons its layout has asked for. Frames are computed from the bar's bounds at the
 * moment of the call, which is why the bar needs its own frame first and a later resize needs the
 * layout call again.
 */
#include "homeschool/ParentDetailBottomView.h"

#include <string>

#include "platform/ui/Button.h"

namespace lumesca {

// Takes the member that stores the button by reference: an empty one is filled, styled, wired and
// added to the bar, a filled one is returned untouched. A title or colour changed later therefore
// survives further accesses.
const std::shared_ptr<ui::Button>& ParentDetailBottomView::makeButton(std::shared_ptr<ui::Button>& button,
                                                                      const char* title, const char* background,
                                                                      Report action) {
    if (!button) {
        button = ui::make<ui::Button>();
        button->setTitle(std::string(title));
        button->setTitleColor(ui::Color::white());
        button->setBackgroundColor(ui::Color::hex(background));
        button->addTarget(selfAs(this), action, ui::ControlEvent::TouchUpInside);
        addSubview(button);
    }
    return button;
}

const std::shared_ptr<ui::Button>& ParentDetailBottomView::replyBtn() {
    return makeButton(replyBtn_, "回复", "#003265", &ParentDetailBottomView::replyBtnAction);
}

const std::shared_ptr<ui::Button>& ParentDetailBottomView::callPhoneBtn() {
    return makeButton(callPhoneBtn_, "拨打电话", "#003265", &ParentDetailBottomView::callPhoneBtnAction);
}

const std::shared_ptr<ui::Button>& ParentDetailBottomView::joinVoteBtn() {
    return makeButton(joinVoteBtn_, "参与投票", "#34ACD9", &ParentDetailBottomView::joinVoteBtnAction);
}

void ParentDetailBottomView::layOutHalves() {
    const double width = bounds().width();
    const double height = bounds().height();
    replyBtn()->setFrame({0, 0, width / 2 - 0.5, height});
    callPhoneBtn()->setFrame({replyBtn_->frame().maxX() + 1, 0, width / 2 - 0.5, height});
}

void ParentDetailBottomView::creatParentDetailBottomViewItem() {
    layOutHalves();
}

void ParentDetailBottomView::creatParentBottomVoteItem() {
    // Insets of 20 at the sides and 5 above and below: a 320 by 50 bar gives a 280 by 40 button.
    joinVoteBtn()->setFrame({20, 5, bounds().width() - 40, bounds().height() - 10});
}

void ParentDetailBottomView::creatOfficeMessageListBottomViewItem() {
    layOutHalves();
    // Reads the members directly, which works only because layOutHalves has just created both
    // buttons.
    for (const auto& [button, title] : {std::pair{replyBtn_, "发件箱"}, std::pair{callPhoneBtn_, "收件箱"}}) {
        button->setTitle(std::string(title));
        button->setBackgroundImage(ui::Image::named("officeMessage_send_recieve_normal"), ui::ControlState::Normal);
        button->setBackgroundImage(ui::Image::named("officeMessage_send_recieve_press"), ui::ControlState::Selected);
        button->setTitleColor(ui::Color::gray(), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
    }
    // The left half starts as the selected one. Taps here only reach the delegate, so moving the
    // selection is left to whoever handles them.
    replyBtn_->setSelected(true);
    callPhoneBtn_->setSelected(false);
}

void ParentDetailBottomView::replyBtnAction(ui::Control& sender) {
    if (const auto delegate = delegate_.lock()) {
        delegate->replyBtnActionDelegate(sender);
    }
}

void ParentDetailBottomView::callPhoneBtnAction(ui::Control& sender) {
    if (const auto delegate = delegate_.lock()) {
        delegate->callPhoneBtnActionDelegate(sender);
    }
}

void ParentDetailBottomView::joinVoteBtnAction(ui::Control& sender) {
    if (const auto delegate = delegate_.lock()) {
        delegate->joinVoteBtnActionDelegate(sender);
    }
}

}  // namespace lumesca
