/*
 * Builds and runs the view of one open chat: a title bar, the message table and, except for a
 * question invitation, an input bar with its panels. A factory method stores either
 * oppositeChater_ or group_ and then calls build(), and later code tells the two kinds of chat
 * apart by which of them is set. Messages sit in messages_ with one table section each, so a
 * section number is an index into that vector. Taps and typed text are passed to the weakly held
 * m_delegate, which does the sending and opens screens. input_->isSendSucceed serves as a one-time
 * permission to scroll: code that wants the list to follow sets it, and scrollToBottom() uses it
 * up.
 */
#include "chat/ChatMainView.h"

#include <algorithm>

#include <fmt/format.h>

#include "chat/ChatAnswerAtTableViewCell.h"
#include "chat/ChatAudioTableViewCell.h"
#include "chat/ChatPictureTableViewCell.h"
#include "chat/ChatRowLayout.h"
#include "chat/ChatRowOrder.h"
#include "chat/ChatTextTableViewCell.h"
#include "chat/IMServerManager.h"
#include "chat/TheLastUnreadedMsgImageVIew.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/os/Dispatch.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/EmojiPositionKeeper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kChatViewBarHeight = 44;
constexpr double kChatViewTipSide = 27;

// The bar picture is a setting of each login name: the key is that name followed by the fixed
// suffix. Two users on one device therefore keep separate pictures.
ui::ImagePtr chatViewNavigationImage() {
    const std::string key =
        fmt::format("{}{}", LoginUserUtil::nameOfCurrentLoginer().value_or(""), "KEY_IMAGE_FOR_NAVIGATION_BACKGROUND");
    return ui::Image::named(os::UserDefaults::standard()->stringForKey(key).value_or(""));
}

}  // namespace

// The key holds the stored id and the two fields besides it that tell cached heights apart. The
// message text is not in it, so a body that changes under the same id does not by itself lead to a
// new measurement.
ChatMainView::RowHeightKey ChatMainView::RowHeightKey::of(const ADTChatMessage& message) {
    return {message.m_idInDB, message.m_timeLabState, message.m_contentType};
}

bool ChatMainView::RowHeightKey::describes(const ADTChatMessage& message) const {
    // Compares against the message without building a key, which would copy the id. The two cheap
    // comparisons come first, so the string is compared only when they match.
    return timeLabState == message.m_timeLabState && contentType == message.m_contentType &&
           id == message.m_idInDB;
}

// Uses the same three fields as the comparison, so equal keys get equal hashes. With an id hash of
// 10, time label state 1 and content type 2 the result is (10 * 31 + 1) * 31 + 2 = 9643. Large
// values wrap around, which is well defined for an unsigned type.
std::size_t ChatMainView::RowHeightKeyHash::operator()(const RowHeightKey& key) const {
    constexpr std::size_t kMultiplier = 31;
    const std::size_t id = std::hash<std::string>{}(key.id);
    return (id * kMultiplier + static_cast<std::size_t>(key.timeLabState)) * kMultiplier +
           static_cast<std::size_t>(key.contentType);
}

std::shared_ptr<ChatMainView> ChatMainView::initWithFrame_withMsg(ui::Rect frame, const ADTChatMessage& message) {
    auto view = ui::make<ChatMainView>(frame);
    NewMessageReceivedUtil::hiddenMessage(message.m_chatId);
    // A copy of the view's own: uploadComment() later writes text and type into it for each
    // message sent, and the caller's message must not change with it.
    view->oppositeChater_ = std::make_shared<ADTChatMessage>(message);
    view->build(false, message.m_contentType == ChatContentType::QuestionInvitation);
    return view;
}

std::shared_ptr<ChatMainView> ChatMainView::initWithFrame_withGroup(ui::Rect frame,
                                                                  std::shared_ptr<ADTIMGroup> group) {
    auto view = ui::make<ChatMainView>(frame);
    if (group) {
        NewMessageReceivedUtil::hiddenMessage(group->m_strGroupId);
    }
    // Set before build(), because buildBar() takes the title from group_.
    view->group_ = std::move(group);
    view->build(true, false);
    return view;
}

ChatMainView::~ChatMainView() {
    // The observers were registered under this address, so they are removed under it before the
    // object goes away.
    os::NotificationCenter::defaultCenter().removeObserver(this);
    if (table_ && table_->_header()) {
        table_->_header()->detach();
    }
}

// The two flags choose the layout. Answering leaves out the input bar, the file panel and the tip,
// so input_, selectFileView_ and newMessageTip_ stay null and the methods below have to check for
// that. A group has the input bar but no tip.
void ChatMainView::build(bool group, bool answering) {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    buildBar(group);
    const auto self = std::static_pointer_cast<ChatMainView>(selfAs(this));
    if (answering) {
        table_ = SpeCommonTableView::initWithFrame({0, kChatViewBarHeight, width, height - 64});
    } else {
        // On a screen 667 high the one-to-one list gets 667 - 64 - 73 = 530 and ends at y 574. The
        // group list gets 667 - 44 - 20 - 63 = 540 and ends at 584.
        const double listHeight = group ? height - 44 - 20 - 63 : height - 64 - 73;
        table_ = SpeCommonTableView::initWithFrame({0, kChatViewBarHeight, width, listHeight});
    }
    table_->setClipsToBounds(true);
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table_->setBackgroundColor(ui::Color::rgb(235, 236, 238));
    addSubview(table_);
    if (!answering) {
        const ui::Rect list = table_->frame();
        if (!group) {
            newMessageTip_ = ui::make<ui::ImageView>(ui::Image::named("tab_message_click"));
            // With a list 530 high the tip covers y 546 to 572, inside the lower edge of the list
            // that ends at 574. It lies over the messages, so it has to be added after the table.
            newMessageTip_->setFrame({list.width() - 77, list.height() + 16, kChatViewTipSide, 26});
            newMessageTip_->setUserInteractionEnabled(true);
            newMessageTip_->setHidden(true);
            std::weak_ptr<ChatMainView> weak = self;
            auto tap = ui::make<ui::TapGestureRecognizer>();
            tap->addTarget(this, [weak](ui::GestureRecognizer&) {
                if (auto view = weak.lock()) {
                    view->newMessageTap();
                }
            });
            newMessageTip_->addGestureRecognizer(tap);
        }
        // The extra 10 makes up for the longer group list, so both kinds get a bar of the same
        // height. On a screen 667 high that is 667 - 574 = 93 for one-to-one and 667 - 584 + 10 =
        // 93 for a group.
        const double barHeight = height - list.maxY() + (group ? 10 : 0);
        input_ = InputAndUploadView::initWithFrame({-1, list.maxY(), width + 2, barHeight});
        input_->m_delegate = std::static_pointer_cast<InputAndUploadViewDelegate>(self);
        selectFileView_ = ui::make<SelectFileView>(ui::Rect{0, input_->frame().maxY() - 20, width, 100});
        selectFileView_->m_delegate = std::static_pointer_cast<SelectFileViewDelegate>(self);
        // Later subviews lie on top. The file panel starts 20 above the lower edge of the bar and
        // goes in first so that the bar covers the overlap; the tip goes in last so that it can be
        // seen and tapped.
        addSubview(selectFileView_);
        addSubview(input_);
        if (newMessageTip_) {
            addSubview(newMessageTip_);
        }
        originalCenterY_ = input_->center().y;
    }
    // Only views that are not for a group follow a change of skin while open. A group view keeps
    // the picture it was built with.
    observeKeyboard(!group);
}

void ChatMainView::buildBar(bool group) {
    const double width = ui::Screen::main().width();
    navi_ = ui::make<ui::ImageView>(ui::Rect{0, 0, width, kChatViewBarHeight});
    navi_->setUserInteractionEnabled(true);
    navi_->setBackgroundColor(ui::Color::clear());
    navi_->setImage(chatViewNavigationImage());
    addSubview(navi_);
    titleLabel_ = ui::make<ui::Label>(ui::Rect{80, 10, width - 160, 20});
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setFont(ui::Font::boldSystem(19));
    titleLabel_->setTextColor(ui::Color::white());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    if (group) {
        const std::string title = group_->m_strSchoolName + group_->m_strGroupName;
        // The title is measured at a width of 160. If it comes out taller than 30, the font drops
        // from 19 to 16 and the height is measured again, since the frame below centres the label
        // by it: a height of 38 gives y = (44 - 38) / 2 = 3.
        double titleHeight = FontSizeUtil::sizeOfString_withFont_withWidth(title, ui::Font::boldSystem(19), 160).height;
        if (titleHeight > 30) {
            titleLabel_->setFont(ui::Font::boldSystem(16));
            titleHeight = FontSizeUtil::sizeOfString_withFont_withWidth(title, ui::Font::boldSystem(16), 160).height;
        }
        titleLabel_->setText(title);
        titleLabel_->setFrame({80, (kChatViewBarHeight - titleHeight) / 2, width - 160, titleHeight});
        membersButton_ = ui::make<ui::Button>(ui::Rect{width - 50, 7, 40, 30});
        membersButton_->setImage(ui::Image::named("group_chat_numbers@2x"));
        membersButton_->setAccessibilityLabel("群成员");
        membersButton_->setImage(ui::Image::named("group_chat_numbers@2x"), ui::ControlState::Highlighted);
        // In spite of its name the handler clears nothing: it asks the delegate to show the
        // information about this chat.
        membersButton_->addTarget(std::static_pointer_cast<ChatMainView>(selfAs(this)), &ChatMainView::clearHistoryMsg,
                                  ui::ControlEvent::TouchUpInside);
        navi_->addSubview(membersButton_);
    } else if (oppositeChater_->m_contentType == ChatContentType::QuestionInvitation) {
        titleLabel_->setText(kAnswerTitle);
    } else {
        // The name stored for the contact wins. The name carried by the message is used only when
        // no contact is stored.
        const auto contact = sqliteADO::queryChaterWithUserId(oppositeChater_->m_chatId);
        titleLabel_->setText(contact ? contact->m_strName : oppositeChater_->m_strOppositeSideName);
    }
    navi_->addSubview(titleLabel_);
    backButton_ = ui::make<ui::Button>(ui::Rect{5, 5, 45, 34});
    // Clear and without a picture of its own: the screen's bar shows its arrow through the clear skin bar,
    // and this button only takes the tap over it.
    backButton_->setBackgroundColor(ui::Color::clear());
    backButton_->setAccessibilityLabel("返回");
    backButton_->addTarget(std::static_pointer_cast<ChatMainView>(selfAs(this)), &ChatMainView::backBtnClicked,
                           ui::ControlEvent::TouchUpInside);
    navi_->addSubview(backButton_);
}

// The callbacks hold the view weakly, so being registered does not keep it alive. The destructor
// removes them all through the observer address.
void ChatMainView::observeKeyboard(bool skin) {
    std::weak_ptr<ChatMainView> weak = std::static_pointer_cast<ChatMainView>(selfAs(this));
    auto& center = os::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const os::Notification& notification) {
        if (auto view = weak.lock()) {
            view->keyboardWillShow(notification);
        }
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const os::Notification&) {
        if (auto view = weak.lock()) {
            view->moveInputBarBy(0, false);
        }
    });
    if (skin) {
        center.addObserver(this, "KEY_CHANAGE_SKIN", [weak](const os::Notification&) {
            if (auto view = weak.lock()) {
                view->navi_->setImage(chatViewNavigationImage());
            }
        });
    }
}

// ---- List ----

void ChatMainView::setSourceDataAndRefreshView(std::vector<std::shared_ptr<ADTChatMessage>> messages) {
    // Replaces the whole chat. The cached heights belong to the old rows and are dropped before
    // the reload asks for new ones.
    messages_ = std::move(messages);
    forgetHeights();
    // Every row is measured on the reload: the map is sized once instead of rehashing as it grows.
    heights_.reserve(messages_.size());
    reloadView();
}

void ChatMainView::AddSourceDataAndRefreshView(const std::vector<std::shared_ptr<ADTChatMessage>>& messages) {
    for (const auto& message : messages) {
        if (message) {
            // The slot is worked out anew for each message against the rows including those just
            // inserted, so the messages of one batch also take their places among each other. Null
            // entries are skipped.
            messages_.insert(messages_.begin() + static_cast<std::ptrdiff_t>(chatRowSlot(messages_, *message)),
                             message);
        }
    }
    reloadView();
}

void ChatMainView::reloadView() {
    // Ends a pull-down that may have caused this reload, or its header would go on showing that it
    // is loading.
    if (const auto& header = table_->_header()) {
        header->endRefreshing();
    }
    table_->reloadData();
    if (input_) {
        // Gives the permission that scrollToBottom() checks at the end, so a full reload ends at
        // the last row.
        input_->isSendSucceed = true;
    }
    if (newMessageTip_) {
        newMessageTip_->setHidden(true);
    }
    scrollToBottom();
}

void ChatMainView::scrollToBottom() {
    // The list follows the user's own sends and reloads, never someone else's message.
    if (messages_.empty() || (input_ && !input_->isSendSucceed)) {
        return;
    }
    // Only one row exists in each section, so the last message is row 0 of the last section.
    table_->scrollToRow({static_cast<int>(messages_.size()) - 1, 0}, ui::TableViewScrollPosition::None, false);
    if (input_) {
        // The permission is used up by one scroll. The next message from someone else then leaves
        // the list where it is. Without an input bar there is no flag, and the list always
        // scrolls.
        input_->isSendSucceed = false;
    }
    if (newMessageTip_) {
        newMessageTip_->setHidden(true);
    }
}

bool ChatMainView::isLastRowVisible() const {
    if (messages_.empty()) {
        // An empty list counts as being at its end, so the first message to arrive is not treated
        // as one the reader scrolled away from.
        return true;
    }
    const int last = static_cast<int>(messages_.size()) - 1;
    const auto visible = table_->indexPathsForVisibleRows();
    return std::any_of(visible.begin(), visible.end(), [last](const ui::IndexPath& path) { return path.section == last; });
}

void ChatMainView::addNewMsg(const std::shared_ptr<ADTChatMessage>& message) {
    if (!message) {
        return;
    }
    // Has to be read before the message is appended. Afterwards the last row is the new one, and
    // the answer would no longer tell where the reader was.
    const bool wasAtBottom = isLastRowVisible();
    messages_.push_back(message);
    // Only the new section is laid out: the cells on screen keep what they show, so a message arriving on a
    // long chat costs its own row, not a fresh set of cells.
    table_->reloadSections({static_cast<int>(messages_.size()) - 1});
    // The tip stays away only if the reader was at the end and the new row is in view as well. If
    // scrolling is permitted, scrollToBottom() below hides it again, which is how the user's own
    // message shows no tip.
    if (newMessageTip_ && !(wasAtBottom && isLastRowVisible())) {
        newMessageTip_->setHidden(false);
    }
    scrollToBottom();
}

void ChatMainView::addSentMsg(const std::shared_ptr<ADTChatMessage>& message) {
    if (input_) {
        // Set before the row is added, so that the scrollToBottom() at the end of addNewMsg()
        // follows the message just sent.
        input_->isSendSucceed = true;
    }
    addNewMsg(message);
}

void ChatMainView::addArrivedMsg(const std::shared_ptr<ADTChatMessage>& message) {
    if (!message) {
        return;
    }
    // The slot after the last row means the message is the newest, and it takes the cheap path
    // that lays out one section. Any other slot goes in between.
    const std::size_t slot = chatRowSlot(messages_, *message);
    if (slot == messages_.size()) {
        addNewMsg(message);
        return;
    }
    // Written before rows already shown: it takes its place among them, and the list stays where the reader
    // left it, since nothing new came at the bottom.
    messages_.insert(messages_.begin() + static_cast<std::ptrdiff_t>(slot), message);
    // All rows after the slot now have a higher section number, so the whole table is reloaded
    // rather than one section. scrollToBottom() is not called.
    table_->reloadData();
}

void ChatMainView::newMessageTap() {
    if (!messages_.empty()) {
        // Scrolls directly instead of through scrollToBottom(), because a tap must work even when
        // no permission to scroll is set.
        table_->scrollToRow({static_cast<int>(messages_.size()) - 1, 0}, ui::TableViewScrollPosition::None, false);
    }
    if (newMessageTip_) {
        newMessageTip_->setHidden(true);
    }
}

// Changes the cell on screen and nothing else. The message in messages_ is not touched, and a row
// scrolled out of view is filled from that message when cellForRow() next prepares it, so the
// status has to be kept there too.
void ChatMainView::updateCelllWithCid_WithStatus(const std::string& key, int status) {
    for (const auto& cell : table_->visibleCells()) {
        auto* bubble = dynamic_cast<ChatBaseTableViewCell*>(cell.get());
        if (!bubble || bubble->m_currentMsg().m_idInDB != key) {
            continue;
        }
        bubble->setMessageStatus(status);
        return;
    }
}

// Like the status update, this reaches only a visible cell. The cast passes over cells that are
// not pictures, even if their key matches.
void ChatMainView::updateFileCelllWithCid_WithUrl(const std::string& key, const std::string& url) {
    for (const auto& cell : table_->visibleCells()) {
        auto* picture = dynamic_cast<ChatPictureTableViewCell*>(cell.get());
        if (picture && picture->m_currentMsg().m_idInDB == key) {
            picture->updatePicUrl(url);
            return;
        }
    }
}

// Returns the paths in row order. Each picture cell gets the whole list, so the other pictures of
// the chat are known to it as well.
std::vector<std::string> ChatMainView::picturePaths() const {
    std::vector<std::string> paths;
    for (const auto& message : messages_) {
        if (message->m_contentType == ChatContentType::Picture) {
            paths.push_back(message->m_strMediaPath);
        }
    }
    return paths;
}

// ---- Table ----

int ChatMainView::numberOfSections(ui::TableView&) { return static_cast<int>(messages_.size()); }

int ChatMainView::numberOfRows(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> ChatMainView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto& message = messages_.at(static_cast<std::size_t>(indexPath.section));
    // The identifier decides both which reusable cells fit and which class is built. Content that
    // is neither text, audio nor an answer falls through to the picture cell.
    const std::string identifier = chatCellIdentifier(message->m_contentType);
    auto cell = std::dynamic_pointer_cast<ChatBaseTableViewCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        if (identifier == kChatTextCell) {
            cell = ui::make<ChatTextTableViewCell>(ui::TableViewCellStyle::Default, identifier);
        } else if (identifier == kChatAudioCell) {
            cell = ui::make<ChatAudioTableViewCell>(ui::TableViewCellStyle::Default, identifier);
        } else if (identifier == kChatAnswerCell) {
            cell = ui::make<ChatAnswerAtTableViewCell>(ui::TableViewCellStyle::Default, identifier);
        } else {
            cell = ui::make<ChatPictureTableViewCell>(ui::TableViewCellStyle::Default, identifier);
        }
    }
    const auto self = std::static_pointer_cast<ChatMainView>(selfAs(this));
    cell->delegate = std::static_pointer_cast<ChatBaseTableViewCellDelegate>(self);
    if (auto* text = dynamic_cast<ChatTextTableViewCell*>(cell.get())) {
        text->m_delegate = std::static_pointer_cast<ChatTextTableViewCellDelegate>(self);
        // The shown text is worked out once and kept in the message. heightForRow() does the same,
        // so whichever is called first fills it and the other uses the same text.
        if (message->m_strShiftedMsg.empty()) {
            message->m_strShiftedMsg = chatShownText(message->m_strMessageBody);
        }
    } else if (auto* audio = dynamic_cast<ChatAudioTableViewCell*>(cell.get())) {
        audio->m_delegate = std::static_pointer_cast<ChatAudioTableViewCellDelegate>(self);
    } else if (auto* answer = dynamic_cast<ChatAnswerAtTableViewCell*>(cell.get())) {
        answer->m_Delegate = std::static_pointer_cast<ChatAnswerAtTableViewCellDelagate>(self);
    } else if (auto* picture = dynamic_cast<ChatPictureTableViewCell*>(cell.get())) {
        picture->m_delegate = std::static_pointer_cast<ChatPictureTableViewCellDelegate>(self);
        // The list is collected again each time a picture cell is prepared, so it includes
        // pictures that arrived since. The cost grows with the length of the chat.
        picture->userimage = picturePaths();
    }
    cell->setValueDataWithMsg(*message);
    return cell;
}

// Looks in two caches before measuring. rowHeights_ is reached by section number without hashing,
// and heights_ is searched by message key, so a height survives when rows move to other sections.
std::optional<double> ChatMainView::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    const auto& message = messages_.at(section);
    if (message->m_contentType == ChatContentType::Text && message->m_strShiftedMsg.empty()) {
        message->m_strShiftedMsg = chatShownText(message->m_strMessageBody);
    }
    // Messages without a stored id would all share one key for the same type and label state, and
    // get each other's heights. They are measured on every call instead.
    if (message->m_idInDB.empty()) {
        return chatRowHeight(*message);
    }
    if (rowHeights_.size() < messages_.size()) {
        rowHeights_.resize(messages_.size());
    }
    auto& shown = rowHeights_[section];
    // The entry at this index may belong to another message after an insertion, or be out of date
    // after the time label changed. If a row goes in at 3, the old row 3 moves to 4, its entry
    // fails the pointer check there, and the height comes from heights_.
    if (shown.row == message.get() && shown.key.describes(*message)) {
        return shown.height;
    }
    // One search serves both the lookup and the insertion: on an open, every row is a new key.
    const auto [cached, isNew] = heights_.try_emplace(RowHeightKey::of(*message), 0.0);
    // The 0.0 is only a placeholder and is replaced at once for a new key, so no caller sees it as
    // a height.
    if (isNew) {
        cached->second = chatRowHeight(*message);
    }
    shown = {message.get(), cached->first, cached->second};
    return cached->second;
}

void ChatMainView::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, false);
}

void ChatMainView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Pulling the list 10 or more past its top puts the keyboard away.
    if (scrollView.contentOffset().y <= -10) {
        hideKeyboard();
    }
    // Group and answering views have no tip, so the rest has nothing to do for them.
    if (!newMessageTip_) {
        return;
    }
    if (isScrolledToBottom_) {
        newMessageTip_->setHidden(true);
        return;
    }
    if (isLastRowVisible()) {
        isScrolledToBottom_ = true;
        newMessageTip_->setHidden(true);
    } else {
        newMessageTip_->setHidden(false);
    }
}

void ChatMainView::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Dragging the list ends typing. If the emoji panel was in use, the bar also has to go back
    // down and the panel has to come off the text field.
    hideKeyboard();
    if (isInputEmojiing_) {
        hideSelectEmojiView();
    }
}

// ---- Input bar, keyboard and panels ----

bool ChatMainView::uploadComment(const std::string& text) {
    // The bar forgets the typed text and its emoji once the text went out, and keeps them when it did not.
    const auto listener = m_delegate.lock();
    if (!listener) {
        return false;
    }
    // A group message is put together from nothing each time. A one-to-one message reuses the
    // stored oppositeChater_, which already carries the ids, and only its text, direction and
    // types are overwritten. The listener's result goes back to the input bar, which decides by it
    // whether to keep the text.
    if (group_) {
        ADTChatMessage row;
        row.m_chatId = group_->m_strGroupId;
        row.m_contentType = ChatContentType::Text;
        row.m_isFromSelf = 1;
        row.m_chatType = 1;
        row.m_strOppositeSideName = group_->m_strGroupName;
        row.m_strMessageBody = text;
        return listener->sendMsgWith(row);
    }
    oppositeChater_->m_strMessageBody = text;
    oppositeChater_->m_isFromSelf = 1;
    oppositeChater_->m_contentType = ChatContentType::Text;
    oppositeChater_->m_chatType = 0;
    return listener->sendMsgWith(*oppositeChater_);
}

void ChatMainView::keyboardWillShow(const os::Notification& notification) {
    // A notification without a frame or height counts as height 0 instead of failing.
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    const double keyboardHeight = end.value("height", 0.0);
    LOG_DEBUG("keyboardWillShow=={}", keyboardHeight);
    moveInputBarBy(keyboardHeight, true);
    // Written after the bar has moved: moveInputBarBy() can call setUploadPicBtnWithState(), which
    // still needs the previous offset and emoji state.
    lastKeyboardOffset_ = keyboardHeight;
    isInputEmojiing_ = false;
    if (const auto listener = m_delegate.lock()) {
        listener->onRemoveTipView();
    }
}

// Places the bar and list for a keyboard of the given height, with 0 for none. The bar position is
// computed from the screen rather than from where the bar was, so repeated calls do not add up.
void ChatMainView::moveInputBarBy(double offset, bool showing) {
    if (!input_) {
        return;
    }
    // An open file panel is closed first. Its shift is undone relative to the current frames, so
    // it has to happen before the positions below are set.
    if (showing && input_->pictureBtnState()) {
        setUploadPicBtnWithState(false);
        input_->setPicBtnSeletedStatus(false);
    }
    const double height = ui::Screen::main().height();
    ui::View::animate(kBarMoveSeconds, [this, offset, height] {
        ui::Rect bar = input_->frame();
        // On a screen 667 high with a bar of 93 and a keyboard of 216, the bar goes to 667 - 93 -
        // 216 = 358. The list starting at 44 gets 667 - 44 - 216 - 93 = 314 and ends at 358 too,
        // so the two meet without a gap.
        bar.origin.y = height - bar.height() - offset;
        input_->setFrame(bar);
        ui::Rect list = table_->frame();
        list.size.height = height - list.minY() - offset - bar.height();
        table_->setFrame(list);
    });
    // The visible part of the list has changed, so this permits one scroll to bring the last
    // message back above the bar.
    input_->isSendSucceed = true;
    scrollToBottom();
}

// Works in two steps: the bar rises to the height of the emoji panel, and only when that animation
// is over is the panel made and given to the text field in place of the keyboard.
void ChatMainView::showSelectEmojiView() {
    if (!input_) {
        return;
    }
    std::weak_ptr<ChatMainView> weak = std::static_pointer_cast<ChatMainView>(selfAs(this));
    const double height = ui::Screen::main().height();
    const double width = ui::Screen::main().width();
    ui::View::animate(
        0.1,
        [this, height] {
            ui::Rect bar = input_->frame();
            bar.origin.y = height - bar.height() - kEmojiPanelHeight;
            input_->setFrame(bar);
        },
        [weak, height, width](bool) {
            // The view may have been closed during the animation, so the completion has to lock it
            // again before using it.
            auto view = weak.lock();
            if (!view) {
                return;
            }
            view->selectEmojiView_ =
                ui::make<SelectEmojiScrollerView>(ui::Rect{0, height - kEmojiPanelHeight - 20, width, kEmojiPanelHeight});
            view->selectEmojiView_->setM_delegate(std::static_pointer_cast<SelectEmojiScrollerViewDelegate>(view));
            view->input_->m_comment()->setInputView(view->selectEmojiView_);
            view->input_->m_comment()->becomeFirstResponder();
            // Set after the field has taken focus: a keyboard notification sent by that step runs
            // keyboardWillShow(), which sets this flag to false.
            view->isInputEmojiing_ = true;
        });
}

// Puts the bar back at the bottom of the screen and takes the emoji panel off the text field. The
// flag is cleared even without an input bar, so the state is the same after every call.
void ChatMainView::hideSelectEmojiView() {
    if (input_) {
        ui::Rect bar = input_->frame();
        bar.origin.y = ui::Screen::main().height() - bar.height();
        input_->setFrame(bar);
        input_->m_comment()->setInputView(nullptr);
    }
    isInputEmojiing_ = false;
}

// Slides the file panel in or out together with the bar and the list. The shift is relative, so
// calls have to alternate between open and closed; a second opening in a row would move everything
// up once more.
void ChatMainView::setUploadPicBtnWithState(bool open) {
    if (!input_) {
        return;
    }
    // While the emoji panel is up, nothing slides. A request to open closes the emoji panel and
    // leaves the picture button off; as isInputEmojiing_ is false by then, the next request
    // reaches the code below.
    if (isInputEmojiing_) {
        if (open) {
            hideSelectEmojiView();
            input_->setPicBtnSeletedStatus(false);
        }
        input_->setSendBtnIsHidden(false);
        return;
    }
    if (input_->audioBtnState()) {
        input_->setAudioBtnState(false);
    }
    const bool keyboardUp = input_->m_comment()->isFirstResponder();
    // The keyboard is sent away before the frames are shifted, because the shift starts from
    // wherever they stand at that moment.
    if ((keyboardUp && lastKeyboardOffset_ == 0) || open) {
        hideKeyboard();
    }
    // Opening uses a negative lift: the list gets shorter by the same amount as the bar and the
    // panel move up, so they stay joined. With a lift of 100, a list of 530 becomes 430 and a bar
    // at 574 moves to 474; closing reverses both.
    const double lift = open ? -kMorePanelLift : kMorePanelLift;
    ui::View::animate(kBarMoveSeconds, [this, lift] {
        ui::Rect list = table_->frame();
        list.size.height += lift;
        table_->setFrame(list);
        ui::Rect bar = input_->frame();
        bar.origin.y += lift;
        input_->setFrame(bar);
        ui::Rect panel = selectFileView_->frame();
        panel.origin.y += lift;
        selectFileView_->setFrame(panel);
    });
    input_->isSendSucceed = true;
    scrollToBottom();
    input_->setSendBtnIsHidden(false);
}

// Clears the way for recording: first the emoji panel, then the file panel, then the keyboard.
void ChatMainView::setUploadAudioBtnWithState(bool on) {
    if (isInputEmojiing_) {
        hideSelectEmojiView();
    }
    if (input_ && input_->pictureBtnState()) {
        // The button state is switched off together with the shift, so a second call finds it off
        // and does not move the views down again. The distance must equal the lift used when the
        // panel was opened.
        input_->setPicBtnSeletedStatus(false);
        ui::Rect list = table_->frame();
        list.size.height += kMorePanelLift;
        table_->setFrame(list);
        for (const auto& moved : {std::static_pointer_cast<ui::View>(input_), std::static_pointer_cast<ui::View>(selectFileView_)}) {
            ui::Rect frame = moved->frame();
            frame.origin.y += kMorePanelLift;
            moved->setFrame(frame);
        }
    }
    hideKeyboard();
    // The send button is only hidden here. Switching audio off does not bring it back in this
    // method.
    if (on && input_) {
        input_->send_btn()->setHidden(true);
    }
}








void ChatMainView::hideKeyboard() {
    if (input_) {
        input_->hideKeyboard();
    }
}

// ---- Panels' buttons ----





void ChatMainView::selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                              int index) {
    if (input_) {
        // The length limit is passed along because emoji codes count towards the same maximum as
        // typed text.
        EmojiPositionKeeper::insertEmoji(*input_->m_comment(), imageName, code, index, false,
                                         InputAndUploadView::kMaxInputLength);
    }
}

// ---- Cells and buttons ----

void ChatMainView::headClicked(const std::string& userId) {
    // The delegate is locked for each event, here and in the forwarding methods below. Once its
    // owner is gone, a tap on a cell does nothing.
    if (const auto listener = m_delegate.lock()) {
        listener->headClicked(userId);
    }
}

void ChatMainView::sendFailedMarkTapped(ChatBaseTableViewCell& cell) {
    if (const auto listener = m_delegate.lock()) {
        listener->sendFailedMarkTapped(cell);
    }
}

void ChatMainView::ChatTextTableViewCellLongPressed(ChatTextTableViewCell& cell) {
    if (const auto listener = m_delegate.lock()) {
        listener->ChatTextTableViewLongPressed(cell);
    }
}

void ChatMainView::ChatAudioTableViewCellLongPressed(ChatAudioTableViewCell& cell) {
    if (const auto listener = m_delegate.lock()) {
        listener->ChatAudioTableViewCellLongPressed(cell);
    }
}

void ChatMainView::ChatPictureTableViewCellLongPressed(ChatPictureTableViewCell& cell) {
    if (const auto listener = m_delegate.lock()) {
        listener->ChatPictureTableViewCellLongPressed(cell);
    }
}

void ChatMainView::onSeeCurrentImageIdBigPic(const std::string& path) {
    if (const auto listener = m_delegate.lock()) {
        listener->onSeeCurrentImageIdBigPic(path);
    }
}

void ChatMainView::onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& paths, std::size_t index) {
    if (const auto listener = m_delegate.lock()) {
        listener->onSeeCurrentImageIdBigPicArray_andIndex(paths, index);
    }
}

void ChatMainView::onSeeInfo(const std::string& msgId) {
    if (const auto listener = m_delegate.lock()) {
        listener->onSeeInfo(msgId);
    }
}

void ChatMainView::backBtnClicked(ui::Control&) {
    // Recording and playback stop before the delegate is told, and also when there is no delegate
    // left to close the screen.
    IMServerManager::sharedInstance().stopAllRecordAndPlay();
    if (const auto listener = m_delegate.lock()) {
        listener->backBtnClicked();
    }
}

void ChatMainView::clearHistoryMsg(ui::Control&) {
    const auto listener = m_delegate.lock();
    if (!listener) {
        return;
    }
    // A stored oppositeChater_ marks a one-to-one chat. The delegate gets the contact in the first
    // argument or the group in the second. A person without a stored contact gives null for both,
    // so the receiver has to allow for that.
    if (oppositeChater_) {
        listener->onSeeCurrentInfo(sqliteADO::queryChaterWithUserId(oppositeChater_->m_oppositeChaterId), nullptr);
    } else {
        listener->onSeeCurrentInfo(nullptr, group_);
    }
}

}  // namespace lumesca
