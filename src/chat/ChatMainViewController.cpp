/*
 * Runs one chat screen, opened either from a message or from a group. It loads the stored rows
 * into a ChatMainView, asks the chat manager for newer history, and then acts on what the view,
 * the chat manager, the recorder, the image picker and the photo browser report back. Text goes
 * out through sendMsgWith, pictures and voice through sendMedia; both need a login and list a new
 * row once the manager accepts it. Send results come back by message id and are written to the
 * store, the rows and the cells alike. An initWithMsg call has to come before the view loads,
 * because the view, the chat id and the conversation are all derived from what it sets.
 */
#include "chat/ChatMainViewController.h"

#include <algorithm>

#include <fmt/format.h>

#include "chat/ChatBaseTableViewCell.h"
#include "chat/ChatMainView.h"
#include "chat/ChatSentPicture.h"
#include "chat/ChatThumbnail.h"
#include "chat/IMServerManager.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LocalImageHelper.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYMessageFile.h"
#include "media/RecorderManager.h"
#include "platform/os/Dispatch.h"
#include "platform/os/Pasteboard.h"
#include "platform/sdk/BrowserPhoto.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/ModalPhotoBrowser.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ChatMainViewController)

namespace {

// Height of the empty-chat hint per unit of screen width: a width of 320 gives about 207.
constexpr double kChatScreenHintFactor = 313.0 / 483.0;

}  // namespace

// By now another chat screen may have registered with the chat manager, as headClicked can push
// one, so the release names the screen that is leaving.
ChatMainViewController::~ChatMainViewController() {
    stopRecordingCap();
    IMServerManager::sharedInstance().releaseIMDelegate(this);
}

// ---- Entry ----

void ChatMainViewController::initWithMsg(std::shared_ptr<ADTChatMessage> message) {
    // A null message leaves the members as they were; later code then falls back to a blank row.
    if (!message) {
        return;
    }
    // A private copy, so later changes to the caller's row do not reach this chat. It is also the
    // template that picture and voice rows are copied from.
    currentMsg_ = std::make_shared<ADTChatMessage>(*message);
    // The lookup may find no group. The view is then built from the message, while isRowOfThisChat
    // still treats the chat as a group by its m_chatType.
    if (currentMsg_->m_chatType != 0) {
        group_ = sqliteADO::queryGroupWith(currentMsg_->m_chatId);
    }
    // The manager's current conversation is preferred; headClicked creates one just before calling
    // this. Only when there is none is the kit asked, with each non-zero chat type passed as 1.
    conversation_ = IMServerManager::sharedInstance().conversation();
    if (!conversation_) {
        conversation_ = halyard::VYChatManagerShared().getConversation_ChatType(currentMsg_->m_chatId,
                                                                                currentMsg_->m_chatType != 0 ? 1 : 0);
    }
}

void ChatMainViewController::initWithMsg(std::shared_ptr<ADTIMGroup> group) {
    if (!group) {
        return;
    }
    // The parameter is empty after the move, so everything below reads group_.
    group_ = std::move(group);
    currentMsg_ = std::make_shared<ADTChatMessage>();
    // The template takes the chat-account form of the id, while the fallback conversation below is
    // asked for by the plain group id. isRowOfThisChat accepts either form.
    currentMsg_->m_chatId = IMServerManager::chatAccountOf(group_->m_strGroupId);
    currentMsg_->m_chatType = 1;
    conversation_ = IMServerManager::sharedInstance().conversation();
    if (!conversation_) {
        conversation_ = halyard::VYChatManagerShared().getConversation_ChatType(group_->m_strGroupId, 1);
    }
}

// ---- Life cycle ----

void ChatMainViewController::buildMainView() {
    const ui::Screen& screen = ui::Screen::main();
    // The top moves down 20 and the height shrinks by the same 20, so the bottom edge stays on the
    // screen's: a height of 568 leaves 548.
    const ui::Rect frame{0, 20, screen.width(), screen.height() - 20};
    if (group_) {
        mainView_ = ChatMainView::initWithFrame_withGroup(frame, group_);
    } else {
        mainView_ = ChatMainView::initWithFrame_withMsg(frame, currentMsg_ ? *currentMsg_ : ADTChatMessage());
    }
    // The view holds its delegate weakly, so the controller owning the view and the view calling
    // back make no ownership cycle.
    mainView_->m_delegate = std::dynamic_pointer_cast<ChatMainViewDelegate>(selfAs(this));
    if (const auto& header = mainView_->m_table()->_header()) {
        header->setDelegate(std::dynamic_pointer_cast<sdk::RefreshViewDelegate>(selfAs(this)));
    }
    view()->addSubview(mainView_);
    // The chat view's own back button lies over the bar's and takes its taps: "返回" is heard once.
    if (backBtn) {
        backBtn->setAccessibilityElementsHidden(true);
    }
}

void ChatMainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    // Has to precede refreshView, which hands its rows straight to mainView_.
    buildMainView();
    refreshView();
    if (mainView_->m_arrMsg().empty()) {
        const double width = ui::Screen::main().width();
        const double height = ui::Screen::main().height();
        const double hintHeight = width * kChatScreenHintFactor;
        // Centres the hint vertically. On a 320 by 568 screen hintHeight is about 207.4, which
        // puts the top at about 180.3 and leaves a height of about 197.4.
        backgroundView_ = ui::make<ui::View>(ui::Rect{0, (height - hintHeight) / 2, width, hintHeight - 10});
        auto label = ui::make<ui::Label>(ui::Rect{0, 0, width, hintHeight - 10});
        label->setNumberOfLines(0);
        label->setBackgroundColor(ui::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setTextColor(ui::Color::rgb(196, 196, 196));
        label->setFont(ui::Font::system(16));
        label->setText(kEmptyChatHint);
        backgroundView_->addSubview(label);
        mainView_->addSubview(backgroundView_);
    }
}

// The chat manager is shared, and a chat pushed on top of this one sets its own conversation and
// delegate there, so both are claimed again at each appearance. The first appearance skips the
// comparison because viewDidLoad has just read the store.
void ChatMainViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    restoreConversation();
    IMServerManager::sharedInstance().setIMDelegate(std::dynamic_pointer_cast<IMServerManagerDelegate>(selfAs(this)));
    if (hasAppeared_) {
        showWhatChangedWhileHidden();
    }
    hasAppeared_ = true;
    sqliteADO::updateMsgStatusTo_withChatid(ChatMessageStatus::Sent, chatId());
}

// Compares the store with the list and reloads only on a difference, which saves a reload and a
// history request when nothing changed.
void ChatMainViewController::showWhatChangedWhileHidden() {
    const auto stored = sqliteADO::queryAllMessagesWithChatId(chatId()).value_or(ChatMessages{});
    const auto& shown = mainView_->m_arrMsg();
    // A received row's read mark is the store's alone: the list keeps showing what it was handed.
    const bool same = std::ranges::equal(stored, shown, [](const auto& kept, const auto& listed) {
        return kept->m_idInDB == listed->m_idInDB &&
               (kept->m_isFromSelf != 1 || kept->m_messageStatus == listed->m_messageStatus);
    });
    if (same) {
        return;
    }
    refreshView();
    if (!mainView_->m_arrMsg().empty()) {
        removeEmptyHint();
    }
}

std::string ChatMainViewController::chatId() const {
    // A group's rows are stored under the group id, while the template row of a chat opened from its group
    // carries the group in the chat-account form: reading by that would show no history and leave every
    // received row unread.
    if (group_) {
        return group_->m_strGroupId;
    }
    return currentMsg_ ? currentMsg_->m_chatId : std::string();
}

// Puts this chat's conversation back as the manager's current one. Without a conversation of its
// own the screen leaves the manager's choice alone.
void ChatMainViewController::restoreConversation() const {
    if (conversation_) {
        IMServerManager::sharedInstance().setConversation(conversation_);
    }
}

// Shows the stored rows at once, then requests history; the answer arrives later through
// OnGetHistoryMessages.
void ChatMainViewController::refreshView() {
    auto rows = sqliteADO::queryAllMessagesWithChatId(chatId()).value_or(ChatMessages{});
    std::uint64_t newest = 0;
    if (!rows.empty()) {
        // Takes the last row as the newest, so it relies on the query returning rows oldest first.
        // It must be read before rows is moved away. An id of "1042" becomes 1042, and one without
        // leading digits becomes 0.
        newest = std::strtoull(rows.back()->m_msgid.c_str(), nullptr, 10);
    }
    mainView_->setSourceDataAndRefreshView(std::move(rows));
    // The history request names no chat, so the right conversation has to be current before it is
    // made.
    restoreConversation();
    IMServerManager::sharedInstance().getHistoryMsg_PageSize(newest, IMServerManager::kHistoryPageSize);
}

void ChatMainViewController::refreshViewBeginRefreshing(sdk::RefreshBaseView& refreshView) {
    // Held weakly, so the delayed block does not keep the header alive after its screen has gone.
    std::weak_ptr<sdk::RefreshBaseView> header =
        std::dynamic_pointer_cast<sdk::RefreshBaseView>(refreshView.weak_from_this().lock());
    // This controller ends the spinner by time alone, whether or not history has arrived by then.
    os::dispatch_after(kRefreshCeilingSeconds, [header] {
        if (auto control = header.lock()) {
            control->endRefreshing();
        }
    });
    // The parameter has the same name as the method and hides it, so the call needs the explicit
    // this.
    this->refreshView();
}

// ---- Sending ----

bool ChatMainViewController::ensureLoggedIn() {
    // Both send paths ask this first and stop on false, so a row refused here is neither stored
    // nor listed.
    if (IMServerManager::sharedInstance().isImLogined()) {
        return true;
    }
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kNotLoggedInTip, view(), 1);
    return false;
}

void ChatMainViewController::stampNow(ADTChatMessage& row) const {
    row.m_strTime = LocalTimeUtil::getCurrentTime();
    std::string bucket;
    const bool labelled = LocalTimeUtil::isShowTimeLabel_belongToTime(row.m_strTime, &bucket);
    // The flag is inverted: 0 when a time label is due, 1 when it is not.
    row.m_timeLabState = labelled ? 0 : 1;
    row.m_strBelongToDuration = bucket;
}

void ChatMainViewController::removeEmptyHint() {
    // The superview check lets callers repeat this freely: once the hint is off the view, or if it
    // was never built, nothing happens.
    if (backgroundView_ && backgroundView_->superview() == mainView_) {
        backgroundView_->removeFromSuperview();
    }
}

bool ChatMainViewController::sendMsgWith(const ADTChatMessage& message) {
    if (!ensureLoggedIn()) {
        return false;
    }
    // A shared copy, because the list goes on holding the row after the caller's message is gone.
    auto row = std::make_shared<ADTChatMessage>(message);
    row->m_chatType = group_ ? 1 : 0;
    row->m_contentType = ChatContentType::Text;
    // Being sent until the broker acknowledges it: the kit's result marks it sent or failed.
    row->m_messageStatus = ChatMessageStatus::Sending;
    stampNow(*row);
    restoreConversation();
    // Stored by the chat manager before the kit takes it.
    const bool sent = IMServerManager::sharedInstance().sendMessage(*row);
    if (sent) {
        mainView_->addSentMsg(row);
    }
    removeEmptyHint();
    return sent;
}

void ChatMainViewController::sendPicture(const ADTChatMessage& message) {
    sendMedia(message);
    mainView_->reloadView();
}

void ChatMainViewController::sendAudio(const ADTChatMessage& message) { sendMedia(message); }

// The common path for pictures and voice. A row that arrives already marked SendFailed is only
// stored and shown, never handed to the manager; one with another status is sent.
void ChatMainViewController::sendMedia(const ADTChatMessage& message) {
    if (!ensureLoggedIn()) {
        return;
    }
    auto row = std::make_shared<ADTChatMessage>(message);
    // Null means an ordinary send: either no resend is under way or the cell being resent no
    // longer exists.
    const auto resendCell = isResendFile_ ? reSendCell_.lock() : nullptr;
    if (row->m_messageStatus == ChatMessageStatus::SendFailed) {
        // A voice whose upload failed: kept and shown as failed, so it can be sent again.
        sqliteADO::insertMessage(*row);
        if (resendCell) {
            resendCell->setMessageStatus(ChatMessageStatus::SendFailed);
        }
        if (row->m_contentType == ChatContentType::Audio) {
            mainView_->addSentMsg(row);
        }
        removeEmptyHint();
        return;
    }
    restoreConversation();
    if (IMServerManager::sharedInstance().sendMessage(row)) {
        // Stored by the chat manager as being sent, before the kit took it; the upload's end and then the
        // kit's result decide 1 or -1.
        row->m_image.reset();
        if (resendCell) {
            resendCell->reSendSucceed();
        }
        mainView_->addSentMsg(row);
    }
    removeEmptyHint();
}

void ChatMainViewController::selectEmotionBtn() { mainView_->showSelectEmojiView(); }

void ChatMainViewController::selectTakePhotoBtn() { LocalImageHelper::selectPhotoFromCamera(selfAs(this)); }

void ChatMainViewController::selectPhotoBtn() { LocalImageHelper::selectPhotoFromLibray(selfAs(this)); }

void ChatMainViewController::imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                                                const sdk::PickedMedia& media) {
    // The template brings the chat id and chat type; the lines below set what belongs to this one
    // picture.
    ADTChatMessage row = currentMsg_ ? *currentMsg_ : ADTChatMessage();
    row.m_isFromSelf = 1;
    row.m_contentType = ChatContentType::Picture;
    row.m_messageStatus = ChatMessageStatus::Sending;
    stampNow(row);
    // An edited image wins over the original, so a crop made in the picker is what gets sent.
    const ui::ImagePtr image = media.editedImage ? media.editedImage : media.originalImage;
    row.m_image = image ? image->bitmap() : nullptr;
    // Closed before sending, so that the chat is in front when the new row or the login tip
    // appears.
    picker.dismissViewController(false);
    sendPicture(row);
}

void ChatMainViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

// ---- Voice ----

void ChatMainViewController::startRecord() {
    isRecordSuccess_ = true;
    // endRecordAndSend and cancenRecord both do their work only while this is set, and clear it,
    // so a recording ends once.
    isRecording_ = true;
    IMServerManager::sharedInstance().StartRecord();
    RecorderManager::sharedManager().setDelegate(std::dynamic_pointer_cast<RecordingDelegate>(selfAs(this)));
    // A timer left from an earlier recording would otherwise cut this one short.
    stopRecordingCap();
    std::weak_ptr<ChatMainViewController> weak = selfAs(this);
    // At the limit the recording is sent, not thrown away. The controller owns the timer, so the
    // callback holds the controller weakly to avoid a cycle.
    recordingCap_ = os::Timer::scheduled(kMaxRecordingSeconds, false, [weak](os::Timer&) {
        if (auto self = weak.lock()) {
            self->mainView_->removeTipView();
            self->endRecordAndSend();
        }
    });
}

// Does nothing when no timer is held, so starting, ending, cancelling and destruction can all call
// it unconditionally.
void ChatMainViewController::stopRecordingCap() {
    if (recordingCap_) {
        recordingCap_->invalidate();
        recordingCap_.reset();
    }
}

void ChatMainViewController::cancenRecord() {
    stopRecordingCap();
    if (isRecording_) {
        isRecording_ = false;
        // A cancelled recording ends here, so it can never go out with the next one.
        IMServerManager::sharedInstance().cancelRecord();
    }
}

void ChatMainViewController::endRecordAndSend() {
    stopRecordingCap();
    // When the timer has already sent a recording at the limit, a later call for the same one
    // stops here and does not send twice.
    if (!isRecording_) {
        return;
    }
    isRecording_ = false;
    // In a resend the remembered cell's message goes out again in place of a new row. If the cell
    // is gone, the code falls through and builds a new one.
    if (isResendFile_) {
        if (const auto cell = reSendCell_.lock()) {
            reSendFailedMsg(cell->m_currentMsg());
            return;
        }
    }
    ADTChatMessage row = currentMsg_ ? *currentMsg_ : ADTChatMessage();
    row.m_isFromSelf = 1;
    row.m_contentType = ChatContentType::Audio;
    // sendMedia tests the status only for SendFailed, so Sent passes on to the manager just as a
    // picture's Sending does.
    row.m_messageStatus = ChatMessageStatus::Sent;
    stampNow(row);
    sendAudio(row);
}

bool ChatMainViewController::levelMeterChanged(int level) {
    std::weak_ptr<ChatMainViewController> weak = selfAs(this);
    // ChatMainView may be touched on the main thread only, so the level is passed over to it. The
    // view may be gone by then, hence the weak pointer.
    os::dispatch_main([weak, level] {
        if (auto self = weak.lock()) {
            LOG_DEBUG("levelMeter=={}", level);
            // The view's index runs one above the level: level 0 shows as 1, level 4 as 5.
            self->mainView_->setVolumeIndex(level + 1);
        }
    });
    return true;
}

void ChatMainViewController::onRemoveTipView() { removeEmptyHint(); }

// ---- Chat manager ----

bool ChatMainViewController::isRowOfThisChat(const ADTChatMessage& row) const {
    const bool groupChat = group_ || (currentMsg_ && currentMsg_->m_chatType != 0);
    // The kind is compared before the id, so a user and a group that share an id are not mistaken
    // for each other.
    if ((row.m_chatType != 0) != groupChat) {
        return false;
    }
    // A group row may carry the chat-account form held by the template or the plain group id, so
    // both are tried.
    return (currentMsg_ && row.m_chatId == currentMsg_->m_chatId) ||
           (group_ && row.m_chatId == group_->m_strGroupId);
}

bool ChatMainViewController::showsConversation(const halyard::VYConversation& conversation) const {
    // Compares database ids, not pointers, so two objects for the same conversation match. With no
    // conversation the answer is false.
    return conversation_ && conversation_->dbConversationId() == conversation.dbConversationId();
}

bool ChatMainViewController::onReceivedNewMessageCallback(const std::shared_ptr<ADTChatMessage>& message) {
    if (message && isRowOfThisChat(*message)) {
        mainView_->addArrivedMsg(message);
    }
    return true;
}

bool ChatMainViewController::OnGetHistoryMessages(const std::vector<std::shared_ptr<ADTChatMessage>>& messages) {
    // The chat manager hands history over on the main loop, newer rows only and none stored yet. A row of
    // another chat is not stored here either: that chat's own screen stores it when it loads.
    std::vector<std::shared_ptr<ADTChatMessage>> shown;
    for (const auto& row : messages) {
        // The order of the tests matters: insertMessage comes last, so a row of another chat never
        // reaches the store, and a row the store does not take is not listed.
        if (row && isRowOfThisChat(*row) && sqliteADO::insertMessage(*row)) {
            shown.push_back(row);
        }
    }
    if (!shown.empty()) {
        mainView_->AddSourceDataAndRefreshView(shown);
    }
    return true;
}

bool ChatMainViewController::Msg_SendStatus_Progress(const halyard::VYMessagePtr& message, int status, float) {
    if (!message) {
        return true;
    }
    // The kit's numeric id as decimal text, the form in which rows keep it in m_idInDB.
    const std::string key = std::to_string(message->msgID);
    // The row is updated before the cell, so a cell built again from the row shows the new status
    // as well.
    markRow(key, status);
    mainView_->updateCelllWithCid_WithStatus(key, status);
    // Only some reports yield a picture address. When one does, the cell, the store and the row
    // all get it; a row left behind would bring the old path back when its cell is next filled.
    if (const auto url = chatSentPictureAddress(*message, status)) {
        mainView_->updateFileCelllWithCid_WithUrl(key, *url);
        sqliteADO::updateMsgUrlWith_withCid(*url, key);
        for (auto& row : mainView_->mutableMessages()) {
            if (row->m_idInDB == key) {
                row->m_strMediaPath = *url;
            }
        }
    }
    return true;
}

// Changes the store and the list together. If only the store changed, showWhatChangedWhileHidden
// would see a difference for an own row and reload.
void ChatMainViewController::markRow(const std::string& key, int status) {
    sqliteADO::updateMsgStatusTo_withCid(status, key);
    for (auto& row : mainView_->mutableMessages()) {
        if (row->m_idInDB == key) {
            row->m_messageStatus = status;
        }
    }
}

// ---- Navigation and cells ----

void ChatMainViewController::sendFailedMarkTapped(ChatBaseTableViewCell& cell) {
    // Kept weakly, so remembering the cell does not hold it alive.
    reSendCell_ = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell.weak_from_this().lock());
    reSendFailedMsg(cell.m_currentMsg());
}

void ChatMainViewController::backBtnClicked() {
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void ChatMainViewController::onSeeCurrentInfo(const std::shared_ptr<ADTIMContacter>&,
                                              const std::shared_ptr<ADTIMGroup>& group) {
    // The controller is created by its registered name, so this code does not depend on its class.
    // An unknown name gives null and nothing is opened.
    auto picker = ui::ClassRegistry::shared().createController("SelectFriendToChatViewController");
    const auto navigation = navigationController();
    if (!picker || !navigation) {
        return;
    }
    if (auto* entry = dynamic_cast<ChatScreenEntry*>(picker.get())) {
        // With no group handed in, the one this chat was opened with is used.
        entry->initWithGroup(group ? group : group_);
    }
    navigation->pushViewController(picker, true);
}

void ChatMainViewController::headClicked(const std::string& userId) {
    const auto contact = sqliteADO::queryChaterWithUserId(userId);
    // Must come before initWithMsg below, which takes the manager's current conversation. This
    // screen's own conversation is put back when it next appears.
    IMServerManager::sharedInstance().createCoversation_withChatType(userId, 0);
    auto row = std::make_shared<ADTChatMessage>();
    row->m_oppositeChaterId = userId;
    row->m_chatId = userId;
    row->m_strOppositeSideName = contact ? contact->m_strName : std::string();
    auto chat = ui::make<ChatMainViewController>();
    chat->initWithMsg(row);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(chat, true);
    }
    SqliteDataManager::sharedInstance().updateUserOperation("1");
}

void ChatMainViewController::ChatTextTableViewLongPressed(ChatBaseTableViewCell& cell) {
    reSendCell_ = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell.weak_from_this().lock());
    auto sheet = ui::make<ui::ActionSheet>(kActionSheetTitle, std::nullopt, std::string("取消"),
                                           std::vector<std::string>{kCopyButton});
    sheet->setDelegate(std::dynamic_pointer_cast<ui::AlertDelegate>(selfAs(this)));
    sheet->showInView(view());
}

void ChatMainViewController::alertClickedButtonAtIndex(ui::Alert& alert, int index) {
    // Buttons are told apart by title, not by position, so the cancel button and a change of order
    // need no handling.
    if (alert.buttonTitleAt(index) != kCopyButton) {
        return;
    }
    // The sheet is answered some time after the long press, and the cell may be gone by then;
    // nothing is copied in that case.
    if (const auto cell = reSendCell_.lock()) {
        os::Pasteboard::general().setString(cell->m_currentMsg().m_strMessageBody);
    }
}

// Opens no menu: it only remembers the cell, which sendMedia looks up while isResendFile_ is set.
void ChatMainViewController::ChatPictureTableViewCellLongPressed(ChatBaseTableViewCell& cell) {
    reSendCell_ = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell.weak_from_this().lock());
}

void ChatMainViewController::ChatAudioTableViewCellLongPressed(ChatBaseTableViewCell& cell) {
    reSendCell_ = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell.weak_from_this().lock());
}

// ---- Photo browser ----

void ChatMainViewController::onSeeCurrentImageIdBigPic(const std::string& path) {
    arrofimage_.clear();
    // A colon marks an address with a scheme. Other paths are opened exactly as given, unlike in
    // the array form below, which passes local ones through chatUploadPath.
    if (path.find(':') != std::string::npos) {
        arrofimage_.push_back(sdk::BrowserPhoto::withURL(path));
    } else {
        arrofimage_.push_back(sdk::BrowserPhoto::withFile(path));
    }
    openBrowserAt(0);
}

void ChatMainViewController::onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& paths,
                                                                     std::size_t index) {
    arrofimage_.clear();
    for (const auto& path : paths) {
        // A search pinned to position 0 is a prefix test, and it matches https too. Each path adds
        // exactly one photo in order, so index still points at the picture that was tapped.
        if (path.rfind("http", 0) == 0) {
            arrofimage_.push_back(sdk::BrowserPhoto::withURL(path));
        } else {
            arrofimage_.push_back(sdk::BrowserPhoto::withFile(chatUploadPath(path)));
        }
    }
    openBrowserAt(index);
}

// The browser asks this controller for its photos, so arrofimage_ has to be filled before this
// call and left unchanged while the browser is open.
void ChatMainViewController::openBrowserAt(std::size_t index) {
    presentModalPhotoBrowser(*this, std::dynamic_pointer_cast<sdk::PhotoBrowserDelegate>(selfAs(this)), index,
                             arrofimage_.size(), {.alwaysShowControls = false, .albumMarks = true});
}

std::size_t ChatMainViewController::numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser&) { return arrofimage_.size(); }

std::shared_ptr<sdk::BrowserPhoto> ChatMainViewController::photoBrowser_photoAtIndex(sdk::PhotoBrowser&,
                                                                                    std::size_t index) {
    LOG_DEBUG("Did start viewing photo at index {}", index);
    // An index past the end yields null instead of reading outside the list: with three photos,
    // index 3 gives null.
    return index < arrofimage_.size() ? arrofimage_[index] : nullptr;
}

void ChatMainViewController::photoBrowserDidFinishModalPresentation(sdk::PhotoBrowser& browser) {
    LOG_DEBUG("Did finish modal presentation");
    browser.dismissViewController(true);
}

}  // namespace lumesca
