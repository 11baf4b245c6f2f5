// The contact detail's answers to its number buttons, the public-phone switch, the chat and the
// invitation.

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "chat/ChatScreenEntry.h"
#include "contacts/ContactCall.h"
#include "contacts/ContactDetailViewController.h"
#include "contacts/ContactNumberMask.h"
#include "contacts/ContacterDetailCell.h"
#include "contacts/PublicPhoneChange.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "screens/IMServerManagerInterface.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kDetailActionTipSeconds = 2;

}  // namespace

// Climbs from the tapped control through its superviews to the first ContacterDetailCell and stops
// there. The result is null when no such cell encloses the control, or when the cell found has no
// contacter, so a handler that gets a cell may read its record without a further check.
ContacterDetailCell* ContactDetailViewController::rowOf(const ui::Control& control) const {
    for (auto* view = control.superview().get(); view; view = view->superview().get()) {
        if (auto* cell = dynamic_cast<ContacterDetailCell*>(view)) {
            return cell->contacter ? cell : nullptr;
        }
    }
    return nullptr;
}

void ContactDetailViewController::showTip(const std::string& text, double seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

// ---- Number buttons ----

void ContactDetailViewController::long_phoneBtnClicked(ui::Control& sender) {
    // The call is recorded only when the link really opened, since && evaluates the open before
    // the body runs. This handler works on the full number, m_strDn, where phoneBtnClicked uses
    // m_strShortDn.
    if (const auto* cell = rowOf(sender); cell && ContactCall::openNumberLink("sms://", cell->contacter->m_strDn)) {
        ContactCall::record(*cell->contacter);
    }
}

void ContactDetailViewController::long_telBtnClicked(ui::Control& sender) {
    if (const auto* cell = rowOf(sender)) {
        // The number stored has to be the one dialled on the next line: m_strDn here, m_strShortDn
        // in telBtnClicked. It is stored before the link is opened, so the keys are kept even if
        // opening fails.
        ContactCall::storeCallKeys(*cell->contacter, cell->contacter->m_strDn);
        ContactCall::openNumberLink("tel://", cell->contacter->m_strDn);
    }
}

void ContactDetailViewController::phoneBtnClicked(ui::Control& sender) {
    if (const auto* cell = rowOf(sender)) {
        ContactCall::record(*cell->contacter);
        if (ContactCall::openNumberLink("sms://", cell->contacter->m_strShortDn)) {
            ContactCall::record(*cell->contacter);
        }
    }
}

void ContactDetailViewController::telBtnClicked(ui::Control& sender) {
    if (const auto* cell = rowOf(sender)) {
        ContactCall::storeCallKeys(*cell->contacter, cell->contacter->m_strShortDn);
        ContactCall::record(*cell->contacter);
        if (ContactCall::openNumberLink("tel://", cell->contacter->m_strShortDn)) {
            ContactCall::record(*cell->contacter);
        }
    }
}

// ---- Public-phone switch ----

void ContactDetailViewController::showPublicState(ContacterDetailCell& cell, bool on) {
    if (cell.publicSwitch) {
        cell.publicSwitch->setOn(on);
    }
    cell.publicLable->setText(on ? kPublicText : kPrivateText);
    const std::string& number = cell.contacter->m_strDn;
    cell.telLabel->setText(kOwnPhonePrefix + (on ? number : ContactNumberMask::masked(number)));
}

// An id listed for the row itself wins; the lookup by class name serves rows past the end of
// classIdArray. With one id and two names, row 0 takes classIdArray[0] and row 1 looks up
// classNameArray[1] in classIDDic. Empty means no id is known, and callers must not treat that as
// a class.
std::string ContactDetailViewController::classIdOfRow(std::size_t row) const {
    if (row < classIdArray.size()) {
        return classIdArray[row];
    }
    if (row >= classNameArray.size()) {
        return {};
    }
    const auto byName = classIDDic.find(classNameArray[row]);
    return byName == classIDDic.end() ? std::string() : byName->second;
}

void ContactDetailViewController::switchValueChanged(ui::Control& sender) {
    auto* toggle = dynamic_cast<ui::Switch*>(&sender);
    // The tag carries the row: kSwitchTagBase + 2 means row 2. A tag below the base gives a
    // negative row, which has to be rejected before the cast to size_t below.
    const int row = sender.tag() - kSwitchTagBase;
    if (!toggle || row < 0 || static_cast<std::size_t>(row) >= contacterArray.size()) {
        return;
    }
    // The control has already flipped when this runs, so `on` is the wanted state and !on the one
    // to go back to whenever nothing is sent.
    const bool on = toggle->isOn();
    const std::string rowClassId = classIdOfRow(static_cast<std::size_t>(row));
    if (rowClassId.empty()) {
        LOG_WARN("no class id for the public-phone switch of row {}; nothing sent", row);
        toggle->setOn(!on);
        return;
    }
    const std::weak_ptr<ContactDetailViewController> weak = selfAs(this);
    // One change at a time per class: the switch takes no taps until the server has answered (or its answer
    // was dropped), so the answer that shows is the one to the last change the server took. The page's own
    // press frees its switch even when the account's is forgotten (the account left) and no end is announced.
    const auto pagePress = publicStatePresses_[row].press([weak, row] {
        if (const auto screen = weak.lock()) {
            screen->enablePublicSwitch(row);
        }
    });
    // When the page's press is refused, the || stops here and nothing is sent. Either failure puts
    // the switch back and leaves it enabled.
    if (!pagePress ||
        !PublicPhoneChange::send(contacterArray[static_cast<std::size_t>(row)], rowClassId, on,
                                 [pagePress = *pagePress, weak, row](bool accepted, const std::string& refusal) {
                                     // Ended before the row is redrawn, because
                                     // publicStateAnswered leads to publicChangeOut, which would
                                     // keep the switch disabled while this press is still out. It
                                     // is also ended when the screen is gone.
                                     pagePress.end();
                                     if (const auto screen = weak.lock()) {
                                         screen->publicStateAnswered(row, accepted, refusal);
                                     }
                                 })) {
        toggle->setOn(!on);
        return;
    }
    toggle->setEnabled(false);
}

void ContactDetailViewController::publicStateAnswered(int row, bool accepted, const std::string& refusal) {
    if (!accepted) {
        showTip(refusal.empty() ? kSwitchFailedText : refusal, kDetailActionTipSeconds);
    }
    // Redraws from the record's m_isOpen_phone, not from the position the user tapped, so after a
    // refusal the switch shows the recorded state again.
    showRecordState(row);
}

void ContactDetailViewController::publicPhoneChangeEnded(const os::Notification& ended) {
    const std::string changedClass = stringForKey(ended.userInfo, "classId");
    const auto isOpen = ended.userInfo.find("isOpen");
    // Goes through all rows without stopping at the first match, because several rows can carry
    // the same class id. Rows 0 and 2 of one class are both updated. An empty changedClass is
    // skipped, as it would otherwise match every row that has no id.
    for (std::size_t row = 0; row < contacterArray.size(); ++row) {
        if (changedClass.empty() || classIdOfRow(row) != changedClass) {
            continue;
        }
        // The records of a page opened from a search are its own copies: they take what the server took too.
        if (isOpen != ended.userInfo.end() && isOpen->is_boolean()) {
            contacterArray[row]->m_isOpen_phone = isOpen->get<bool>();
        }
        // Runs even when "isOpen" is missing or not a boolean: the record then keeps its value,
        // but the switch still has to be considered for enabling again.
        showRecordState(static_cast<int>(row));
    }
}

// The row must be within contacterArray, as at() throws otherwise. A row that has no cell at the
// moment is left alone.
void ContactDetailViewController::showRecordState(int row) {
    const auto& record = contacterArray.at(static_cast<std::size_t>(row));
    auto* cell = dynamic_cast<ContacterDetailCell*>(tableView_->cellForRow({0, row}).get());
    // Compares the record pointers, so a cell that currently shows another contact is not painted
    // with this one's state.
    if (cell && cell->contacter == record) {
        showPublicState(*cell, record->m_isOpen_phone);
        enablePublicSwitch(row);
    }
}

// A change counts as out while either this page's press or the one PublicPhoneChange keeps for the
// class is unanswered. Rows of one class therefore block each other even though presses are kept
// per row. find is used so that asking adds no entry to publicStatePresses_.
bool ContactDetailViewController::publicChangeOut(int row) const {
    const auto press = publicStatePresses_.find(row);
    return (press != publicStatePresses_.end() && press->second.isOut()) ||
           PublicPhoneChange::isOut(classIdOfRow(static_cast<std::size_t>(row)));
}

// Works out the enabled state afresh instead of just setting true: when the page's press ends
// while the class still has a change out, the switch stays disabled until a later call.
void ContactDetailViewController::enablePublicSwitch(int row) {
    auto* cell = dynamic_cast<ContacterDetailCell*>(tableView_->cellForRow({0, row}).get());
    if (cell && cell->publicSwitch) {
        cell->publicSwitch->setEnabled(!publicChangeOut(row));
    }
}

// ---- Chat and invitation ----

void ContactDetailViewController::butClicked(int tag) {
    const std::string& loginType = contacter->m_strLoginType;
    if (tag == kChatRowTag) {
        if (loginType == "0" || loginType == "1") {
            showTip(kNoClientTip, kDetailActionTipSeconds);
        } else {
            openChat();
        }
    } else if (tag == kInviteRowTag) {
        if (loginType == "0") {
            // kInviteQuestion is parsed at run time, so a placeholder in it that does not fit the
            // single name argument throws here instead of failing the build.
            const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
                "提示", fmt::format(fmt::runtime(kInviteQuestion), contacter->m_strName), "取消",
                std::string("确定"));
            alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
            alert->show();
        } else if (loginType == "1" && smallLabel_) {
            smallLabel_->setText(kInvitedText);
        }
    }
}

void ContactDetailViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // Only button index 1 sends the invitation; with any other index the alert has no effect.
    if (index == 1) {
        sendInvitation();
    }
}

void ContactDetailViewController::sendInvitation() {
    // The callbacks hold the screen weakly, so a pending request does not keep it alive and an
    // answer that arrives after it is gone shows no tip.
    const std::weak_ptr<ContactDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().inviteContact_successedBlock_failedBolck(
        contacter->m_strId, contacter->m_strType,
        [weak](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            // An invitation taken reaches the row through its owner's announcement (ContactInvites).
            if (!isReplySuccess(reply)) {
                screen->showTip(replyRefusalText(reply, "desc"), kDetailActionTipSeconds);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->showTip(kInviteFailedText, kDetailActionTipSeconds);
            }
        });
}

void ContactDetailViewController::invitationTaken() {
    // The row only says so: the person may be invited again, as the server allows.
    if (smallLabel_) {
        smallLabel_->setText(kInviteSentText);
    }
}

// Sets up the conversation, then hands the chat screen a message that serves only to carry the
// other person's id and name; it has no text.
void ContactDetailViewController::openChat() {
    if (auto* chats = IMServerManagerInterface::sharedInstance()) {
        chats->createCoversation_withChatType(contacter->m_strId, 0);
    }
    auto message = std::make_shared<ADTChatMessage>();
    message->m_oppositeChaterId = contacter->m_strId;
    message->m_chatId = contacter->m_strId;
    message->m_strOppositeSideName = contacter->m_strName;
    const auto screen = ui::ClassRegistry::shared().createController("ChatMainViewController");
    // Null both when the registry gave no controller and when the controller is not a
    // ChatScreenEntry, so one check covers the two cases.
    auto* entry = dynamic_cast<ChatScreenEntry*>(screen.get());
    if (!entry) {
        LOG_WARN("no chat screen to open");
        return;
    }
    // The screen gets its message before it is pushed, so it knows whom the chat is with by the
    // time it appears.
    entry->initWithMsg(message);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
    // Reached only when a chat screen was created, though also when there was no navigation
    // controller to push it on.
    SqliteDataManager::sharedInstance().updateUserOperation(kChatOperation);
}

}  // namespace lumesca
