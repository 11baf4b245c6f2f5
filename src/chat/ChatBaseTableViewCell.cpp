/*
 * Holds what the chat bubbles have in common: the head, name and time line, the failed mark and
 * spinner, the receipt handling and the long-press menu. A subclass calls init() and
 * setValueDataWithMsg() here first, then places its bubble from bubbleTop() and may call
 * placeSendMarks(). currentMsg_ is the cell's own copy of the message shown, and later status
 * changes are written to it. Receipts and failures also go to the database, while setMessageStatus
 * changes just the cell.
 */
#include "chat/ChatBaseTableViewCell.h"

#include "chat/TimeHeaderView.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

// The observers are registered under this pointer, so they have to go before the address can be
// used again.
ChatBaseTableViewCell::~ChatBaseTableViewCell() { os::NotificationCenter::defaultCenter().removeObserver(this); }

void ChatBaseTableViewCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    headView_ = ui::make<ClassIconImageView>(ui::Rect{10, 10, kAvatarSize, kAvatarSize});
    // The icon view takes no touches of its own; without this a tap on a group member's head never arrives.
    headView_->setUserInteractionEnabled(true);
    headView_->setM_headClkDelegate(std::dynamic_pointer_cast<ClassIconImageViewDelegate>(selfAs(this)));
    contentView()->addSubview(headView_);
    sendFailedIcon_ = ui::make<ui::ImageView>(ui::Image::named("msg_state_fail_resend.png"));
    sendFailedIcon_->setHidden(true);
    sendFailedIcon_->setUserInteractionEnabled(true);
    // A tap on the mark sends the text again: a screen reader names it by what it does.
    sendFailedIcon_->setAccessibilityLabel(kSendFailedMarkName);
    contentView()->addSubview(sendFailedIcon_);
    timeLab_ = ui::make<TimeHeaderView>(ui::Rect{0, 10, ui::Screen::main().width(), 15});
    contentView()->addSubview(timeLab_);
    activiView_ = ui::make<ui::ActivityIndicatorView>();
    activiView_->setHidden(true);
    contentView()->addSubview(activiView_);
    nameLab_ = ui::make<ui::Label>();
    nameLab_->setFont(ui::Font::system(11));
    nameLab_->setTextColor(ui::Color::black());
    nameLab_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(nameLab_);

    // The handlers below hold the cell weakly: the notification centre outlives it, and the
    // recognizers belong to views it owns.
    std::weak_ptr<ChatBaseTableViewCell> weak = selfAs(this);
    // A receipt for another message arrives here as well; receiverReciption compares ids to pick
    // out its own.
    os::NotificationCenter::defaultCenter().addObserver(this, kReceiptNotification,
                                                        [weak](const os::Notification& notification) {
                                                            if (auto self = weak.lock()) {
                                                                self->receiverReciption(notification);
                                                            }
                                                        });
    auto failedMarkTap = ui::make<ui::TapGestureRecognizer>();
    failedMarkTap->addTarget(this, [weak](ui::GestureRecognizer&) {
        const auto self = weak.lock();
        // A cell that is gone gives a null listener, so one test covers both; self keeps the cell
        // alive during the call.
        if (const auto listener = self ? self->delegate.lock() : nullptr) {
            listener->sendFailedMarkTapped(*self);
        }
    });
    sendFailedIcon_->addGestureRecognizer(failedMarkTap);
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) {
            self->handleLongPress(recognizer);
        }
    });
    addGestureRecognizer(press);
}

void ChatBaseTableViewCell::setValueDataWithMsg(const ADTChatMessage& message) {
    stateTimeLab_ = message.m_timeLabState;
    // Showing an incoming unread message is what marks it as read, by storing it as Sent. The copy
    // in currentMsg_ keeps the status the message came with.
    if (message.m_isFromSelf != 1 && message.m_messageStatus == ChatMessageStatus::Unread) {
        sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::Sent, message.m_idInDB);
    }
    currentMsg_ = message;
    const auto contact = sqliteADO::queryChaterWithUserId(message.m_oppositeChaterId);
    // The name comes from the stored contact, whatever the message carried, and is empty when no
    // contact is found.
    currentMsg_.m_strOppositeSideName = contact ? contact->m_strName : std::string();

    const double width = ui::Screen::main().width();
    // With the time line at y 10 and 15 high, the head starts at 30; without it the row starts at
    // 0.
    const double top = stateTimeLab_ == 1 ? timeLab_->frame().maxY() + 5 : 0;
    const ui::Size nameSize = FontSizeUtil::sizeOfString_withFont(isOwn() ? "  " : currentMsg_.m_strOppositeSideName,
                                                                  nameLab_->font());
    // Outside a group the name takes no height, so what is placed under it starts level with the
    // head.
    const double nameHeight = isGroup() ? nameSize.height : 0;
    if (isOwn()) {
        nameLab_->setHidden(true);
        headView_->setFrame({width - 45, top, kAvatarSize, kAvatarSize});
        // A user without an avatar address still gets the default head: as an address to load, not as no
        // picture at all, which the icon view would show as an empty ring.
        const auto head = LoginUserUtil::headUrl();
        headView_->setNewImage_WithSpeWith_withDefaultImg(IconPicture(head.value_or(std::string())), 1,
                                                          "avatar_0");
        nameLab_->setText("  ");
        headView_->setSpokenOwner(LoginUserUtil::nameOfCurrentLoginer().value_or(std::string()));
        // Hidden or not, the name needs its frame: placeSendMarks measures the mark and the
        // spinner from its bottom edge.
        nameLab_->setFrame({headView_->frame().minX() - nameSize.width - 18, top, nameSize.width, nameHeight});
    } else {
        headView_->setBackgroundColor(ui::Color::clear());
        headView_->setFrame({15, top, kAvatarSize, kAvatarSize});
        // An invitation to a question shows a fixed picture in place of the contact's head.
        if (message.m_contentType == ChatContentType::QuestionInvitation) {
            headView_->setNewImage_WithSpeWith_withDefaultImg(IconPicture(ui::Image::named("Icon@2x")), 0,
                                                              std::nullopt);
        } else {
            headView_->setNewImage_WithSpeWith_withDefaultImg(
                contact ? IconPicture(contact->m_strMid) : IconPicture(), 1, "avatar_0");
        }
        nameLab_->setText(currentMsg_.m_strOppositeSideName);
        headView_->setSpokenOwner(currentMsg_.m_strOppositeSideName);
        nameLab_->setFrame({headView_->frame().maxX() + 10, top, nameSize.width, nameHeight});
        nameLab_->setHidden(!isGroup());
    }
    // A first position; showSpinnerAt sets the frame again whenever the spinner is shown.
    activiView_->setFrame({sendFailedIcon_->frame().minX(), sendFailedIcon_->frame().maxY() + 25, 10, 10});
    timeLab_->setTime_isHidden(message.m_strTime, stateTimeLab_ != 1);
}

// Valid after setValueDataWithMsg, which sets the frames read here. Another member's bubble in a
// group goes under the name: a row starting at 30 with a name 13 high gives 43. Other bubbles
// start level with the head.
double ChatBaseTableViewCell::bubbleTop() const {
    if (!isOwn() && isGroup()) {
        return nameLab_->frame().maxY();
    }
    return headView_->frame().minY();
}

void ChatBaseTableViewCell::placeSendMarks(double bubbleLeft, double spinnerDrop) {
    // The mark is 20 wide and starts 22 to the left, which leaves 2 points before the bubble: for
    // a bubble at 245 it runs from 223 to 243.
    sendFailedIcon_->setFrame({bubbleLeft - 22, nameLab_->frame().maxY() + 3, 20, 20});
    // Stored before showSendStatus, which puts the spinner there at once if the message is being
    // sent, and kept for a later resend.
    spinnerOrigin_ = {bubbleLeft - 22, nameLab_->frame().maxY() + spinnerDrop};
    showSendStatus(currentMsg_.m_messageStatus);
}

// Sets both marks from the status, so that the failed mark and the spinner do not show together:
// SendFailed shows the mark, Sending the spinner, and other values neither. Nothing is written to
// the database.
void ChatBaseTableViewCell::showSendStatus(int status) {
    currentMsg_.m_messageStatus = status;
    sendFailedIcon_->setHidden(status != ChatMessageStatus::SendFailed);
    if (status == ChatMessageStatus::Sending) {
        showSpinnerAt(spinnerOrigin_.x, spinnerOrigin_.y);
    } else {
        hideSpinner();
    }
}

void ChatBaseTableViewCell::setMessageStatus(int status) {
    // Incoming messages have no send marks, so a status for one is ignored.
    if (isOwn()) {
        showSendStatus(status);
    }
}

// Goes back to Sending and not to Sent: the failed mark gives way to the spinner until a receipt
// or a failure comes.
void ChatBaseTableViewCell::reSendSucceed() { setMessageStatus(ChatMessageStatus::Sending); }

void ChatBaseTableViewCell::showSpinnerAt(double x, double y) {
    activiView_->setFrame({x, y, 10, 10});
    activiView_->setHidden(false);
    activiView_->startAnimating();
}

void ChatBaseTableViewCell::hideSpinner() {
    activiView_->stopAnimating();
    activiView_->setHidden(true);
}

void ChatBaseTableViewCell::receiverReciption(const os::Notification& notification) {
    // The pointer form of any_cast gives null for an object that is not a string, where the other
    // form would throw.
    const auto* key = std::any_cast<std::string>(&notification.object);
    if (!key) {
        return;
    }
    const auto underscore = key->rfind('_');
    // The id is what follows the last underscore, so "12_345" gives "345"; a key without one is
    // taken whole.
    const std::string id = underscore == std::string::npos ? *key : key->substr(underscore + 1);
    // A reused cell may show another message by now, so the id is compared with the current one.
    if (id != currentMsg_.m_idInDB) {
        return;
    }
    currentMsg_.m_messageStatus = ChatMessageStatus::Sent;
    sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::Sent, currentMsg_.m_idInDB);
    sendFailedIcon_->setHidden(true);
    hideSpinner();
}

void ChatBaseTableViewCell::sendFailed() {
    // A receipt outranks a failure reported after it: a message already Sent stays so, on screen
    // and in the database.
    if (currentMsg_.m_messageStatus == ChatMessageStatus::Sent) {
        return;
    }
    currentMsg_.m_messageStatus = ChatMessageStatus::SendFailed;
    sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::SendFailed, currentMsg_.m_idInDB);
    sendFailedIcon_->setHidden(false);
    hideSpinner();
}

void ChatBaseTableViewCell::headBeClicked() {
    // Heads can be tapped just in a group, and not the user's own.
    if (!isGroup() || isOwn()) {
        return;
    }
    if (const auto listener = delegate.lock()) {
        listener->headClicked(currentMsg_.m_oppositeChaterId);
    }
}

void ChatBaseTableViewCell::handleLongPress(ui::GestureRecognizer& recognizer) {
    // A long press reports several states; acting on Began opens the menu once. The cell must also
    // become first responder for the menu to appear, so a refusal ends it here.
    if (recognizer.state() != ui::GestureState::Began || !becomeFirstResponder()) {
        return;
    }
    auto& menu = ui::MenuController::shared();
    std::weak_ptr<ChatBaseTableViewCell> weak = selfAs(this);
    // The menu's "复制" only closes it: the chat screen decides what a long press copies.
    menu.setMenuItems({{"复制", [weak] {
                            if (auto self = weak.lock()) {
                                self->resignFirstResponder();
                            }
                        }}});
    menu.setTargetRect_inView(bounds(), selfAs(this));
    auto& center = os::NotificationCenter::defaultCenter();
    // Removed first so that a second long press does not register twice. Naming the notification
    // leaves the receipt observer from init() in place.
    center.removeObserver(this, ui::kMenuControllerWillShowMenuNotification);
    center.addObserver(this, ui::kMenuControllerWillShowMenuNotification, [weak](const os::Notification&) {
        if (auto self = weak.lock()) {
            self->menuWillShow();
        }
    });
    // Comes last because opening the menu posts the notification that menuWillShow waits for.
    menu.setMenuVisible(true, true);
}

void ChatBaseTableViewCell::menuWillShow() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    auto& center = os::NotificationCenter::defaultCenter();
    // The menu is shared, so the cell listens for its opening just around its own long press;
    // otherwise a menu opened by another cell would highlight this one too. From here it waits for
    // the closing instead.
    center.removeObserver(this, ui::kMenuControllerWillShowMenuNotification);
    std::weak_ptr<ChatBaseTableViewCell> weak = selfAs(this);
    center.addObserver(this, ui::kMenuControllerWillHideMenuNotification, [weak](const os::Notification&) {
        if (auto self = weak.lock()) {
            self->menuWillHide();
        }
    });
}

void ChatBaseTableViewCell::menuWillHide() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Ends the round begun in handleLongPress; the next long press registers afresh.
    os::NotificationCenter::defaultCenter().removeObserver(this, ui::kMenuControllerWillHideMenuNotification);
}

}  // namespace lumesca
