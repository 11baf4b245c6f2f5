/*
 * Shows the comments of one discussion in a table with a text bar under it, and sends new ones.
 * initWithDiscussMsg supplies the discussion and has to run before viewDidLoad, which builds the
 * views, follows the class's announcements and asks for the list. Replies land in `data_`, which
 * the row methods read. A sent comment is not added to `data_` here: its acceptance is announced
 * by ClassDiscussionChanges, which leads to a new request. Keyboard and emoji panel both move the
 * bar through adjustInputView_withOffset, while `isInputEmojiing_` records whether the panel is
 * the bar's input.
 */
#include "classspace/ClassCommentListViewController.h"

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/ClassDiscussionChanges.h"
#include "classspace/ClassSpaceCommentListCell.h"
#include "classspace/ClassSpaceViewController.h"
#include "classspace/DiscussSenderName.h"
#include "foundation/DataGetters.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/EmojiPositionKeeper.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kCommentListTop = 74;
constexpr double kCommentListMoveSeconds = 0.2;
constexpr double kCommentListHeaderHeight = 0.01;

}  // namespace

// A null message becomes an empty record, so later reads of m_MsgId and m_ClassId never meet a
// null pointer. The record is shared with the caller, not copied.
void ClassCommentListViewController::initWithDiscussMsg(std::shared_ptr<ADTDiscussMsg> message) {
    message_ = message ? std::move(message) : std::make_shared<ADTDiscussMsg>();
}

void ClassCommentListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    const double width = ui::Screen::main().width();
    const double height = view()->frame().height();
    // The fixed parts add up to 144 points, which leaves 70 for the bar: in a view 667 high the
    // table is 523 high, ends at 74 + 523 = 597, and the bar fills the rest.
    tableList_ = ui::make<ui::TableView>(ui::Rect{0, kCommentListTop, width, height - 44 - 10 - 70 - 20},
                                         ui::TableViewStyle::Plain);
    tableList_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    tableList_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    view()->addSubview(tableList_);
    const double barTop = tableList_->frame().maxY();
    // One point wider than the screen on both sides, which puts the bar's left and right edges out
    // of view.
    input_ = InputAndUploadView::initWithFrame({-1, barTop, width + 2, height - barTop},
                                               InputAndUploadView::Form::OnlyText);
    input_->m_delegate = std::weak_ptr<InputAndUploadViewDelegate>(selfAs(this));
    view()->addSubview(input_);
    m_rightBtn->setFrame({width - 40, 31, 21, 21});
    m_rightBtn->setTitle(std::nullopt);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setImage(ui::Image::named("add_btn.png"));
    // The button shows just an image, so this label is what names it to a screen reader.
    m_rightBtn->setAccessibilityLabel("发表");
    m_rightBtn->setHidden(false);
    // The callbacks below hold the page weakly: a strong pointer stored in the page's own button
    // would keep the page alive for good.
    const std::weak_ptr<ClassCommentListViewController> weak = selfAs(this);
    m_rightBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto list = weak.lock()) {
            list->AddDiscussBtnClicked();
        }
    });
    addKeyboardObserve();
    // A comment the server took on a discussion of the class, sent from here or from any page, whether
    // this page showed, was covered, or was opened while it was out: the comments are asked again.
    followOwner(
        ClassDiscussionChanges::kDiscussionsChanged,
        [weak](const nlohmann::json& changed) {
            const auto list = weak.lock();
            // The announcement carries a class and no discussion, so a change to another
            // discussion of the same class reloads this list too.
            return list && changed.value("classId", std::string()) == list->message_->m_ClassId;
        },
        [weak](const nlohmann::json&) {
            if (const auto list = weak.lock()) {
                list->reloadAfterTakenComment();
            }
        });
    getCommentList(message_->m_MsgId);
}

void ClassCommentListViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

void ClassCommentListViewController::getCommentList(std::int64_t discussId) {
    askComments(discussId, true);
}

void ClassCommentListViewController::reloadAfterTakenComment() {
    askComments(message_->m_MsgId, false);
}

void ClassCommentListViewController::askComments(std::int64_t discussId, bool tipOnFailure) {
    showWaitingView();
    // Taken before the request goes out, so a later ask makes this ticket stale and its reply
    // cannot overwrite newer rows, whatever order the replies arrive in.
    const auto ticket = commentRequests_.ask();
    const std::weak_ptr<ClassCommentListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().GetCVDiscussCommentList_msgId_successBlock_failedBolck(
        std::to_string(discussId), std::string("0"),
        [weak, ticket](const nlohmann::json& reply) {
            if (const auto list = weak.lock()) {
                // A reload asked before it (the first one, still on its way after a comment) is older.
                if (isReplySuccess(reply) && ticket.isLatest()) {
                    list->ParseGetDiscussCommentList(reply);
                }
                // Outside the check above, because a refused or overtaken reply must still take
                // down the waiting view its own request put up.
                list->removeWaitingView();
            }
        },
        [weak, tipOnFailure](const ApiOperationPtr&, const ApiError&) {
            if (const auto list = weak.lock()) {
                list->removeWaitingView();
                if (tipOnFailure) {
                    list->showTip("请求失败");
                }
            }
        });
}

double ClassCommentListViewController::tableHeight(double barHeight) {
    const double rows = ClassSpaceCommentListCell::kRowHeight * static_cast<double>(data_.size());
    return std::max(0.0, std::min(rows, view()->frame().height() - tableList_->center().x + barHeight));
}

void ClassCommentListViewController::ParseGetDiscussCommentList(const nlohmann::json& reply) {
    // A reply without "msglist" gives an empty array, so the table shows no rows instead of
    // keeping the old ones. `data_` has to be replaced before reloadData, since the row methods
    // read it.
    data_ = dtoArrayForKey(reply, "msglist").value_or(nlohmann::json::array());
    auto frame = tableList_->frame();
    frame.size.height = tableHeight(0);
    tableList_->setFrame(frame);
    tableList_->reloadData();
}

bool ClassCommentListViewController::uploadComment(const std::string& text) {
    const std::weak_ptr<ClassCommentListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().AddCVDiscussComment_Text_ForwardFlag_UserName_Oid_successBlock_failedBolck(
        message_->m_ClassId, text, "0", discussSenderName(), std::to_string(message_->m_MsgId),
        [weak](const nlohmann::json& reply) {
            const auto list = weak.lock();
            if (!list) {
                return;
            }
            // A refused comment returns before the stored input is cleared and before the opener
            // is told, so neither happens for a comment the server did not take.
            if (!isReplySuccess(reply)) {
                list->showTip("发送失败:" + dtoStringForKey(reply, "desc").value_or(""));
                return;
            }
            // The comments are asked again through the discussions' announcement.
            InputContentInChatViewManger::sharedInstance().clearInputConten();
            if (const auto opener = list->m_delegate.lock()) {
                opener->refreshPreView();
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto list = weak.lock()) {
                list->showTip("请求失败");
            }
        });
    // Says that the request was handed over, not that the server took the comment; the outcome
    // arrives later in the callbacks above.
    return true;
}

// The page passes itself as the composer's delegate, so a refresh reported there reaches this
// page's refreshPreView.
void ClassCommentListViewController::AddDiscussBtnClicked() {
    pushNewDiscussComposer(*this, message_->m_ClassId, std::weak_ptr<BaseViewControllerDelegate>(selfAs(this)));
}

// Passes the refresh on to this page's own opener. The comments are not asked again here; that is
// left to the announcement followed in viewDidLoad.
void ClassCommentListViewController::refreshPreView() {
    if (const auto opener = m_delegate.lock()) {
        opener->refreshPreView();
    }
}

// ---- Keyboard ----

void ClassCommentListViewController::adjustInputView_withOffset(double offset) {
    const std::weak_ptr<ClassCommentListViewController> weak = selfAs(this);
    ui::View::animate(kCommentListMoveSeconds, [weak, offset] {
        const auto list = weak.lock();
        if (!list) {
            return;
        }
        auto bar = list->input_->frame();
        // Measured up from the view's bottom: with a view 667 high, an offset of 216 and a bar 70
        // high, the bar starts at 667 - 216 - 70 = 381. An offset of 0 rests it on the bottom
        // edge.
        bar.origin.y = list->view()->frame().height() - offset - bar.height();
        list->input_->setFrame(bar);
        auto table = list->tableList_->frame();
        table.size.height = list->tableHeight(bar.height());
        list->tableList_->setFrame(table);
    });
}

void ClassCommentListViewController::keyboardWillShow(const os::Notification& notification) {
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    // A notification without a frame or height counts as 0. The value is kept after the keyboard
    // hides, so 0 later means that no keyboard height has been recorded yet.
    lastKeyboardOffset_ = end.value("height", 0.0);
    adjustInputView_withOffset(lastKeyboardOffset_);
    isInputEmojiing_ = false;
}

void ClassCommentListViewController::setUploadPicBtnWithState(bool open) {
    // With the panel down, either value of `open` brings it up, and true drops the keyboard first.
    // With the panel up, true closes it and false leaves it in place. The send button is shown in
    // each case.
    if (!isInputEmojiing_) {
        if ((input_->m_comment()->isFirstResponder() && lastKeyboardOffset_ == 0) || open) {
            input_->hideKeyboard();
        }
        showSelectEmojiView();
    } else if (open) {
        hideSelectEmojiView();
        input_->setPicBtnSeletedStatus(false);
    }
    input_->setSendBtnIsHidden(false);
}

void ClassCommentListViewController::showSelectEmojiView() {
    adjustInputView_withOffset(kEmojiPanelHeight);
    const double width = ui::Screen::main().width();
    const double height = view()->frame().height();
    selectEmojiView_ = ui::make<SelectEmojiScrollerView>(ui::Rect{0, height - kEmojiPanelHeight - 20, width, kEmojiPanelHeight});
    selectEmojiView_->setM_delegate(std::weak_ptr<SelectEmojiScrollerViewDelegate>(selfAs(this)));
    // Set before the text view takes focus, so that focus brings up the panel and not the system
    // keyboard.
    input_->m_comment()->setInputView(selectEmojiView_);
    input_->m_comment()->becomeFirstResponder();
    // Raised last: keyboardWillShow lowers this flag, so a notification set off by taking focus
    // would otherwise undo it.
    isInputEmojiing_ = true;
}

void ClassCommentListViewController::hideSelectEmojiView() {
    input_->hideKeyboard();
    if (isInputEmojiing_) {
        // Without this the text view would keep the panel as its input view and the next focus
        // would bring it back in place of the keyboard.
        input_->m_comment()->setInputView(nullptr);
        selectEmojiView_.reset();
        isInputEmojiing_ = false;
    }
    // Outside the check, so the bar returns to the bottom even when no panel was up.
    adjustInputView_withOffset(0);
}

void ClassCommentListViewController::selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName,
                                                                                const std::string& code,
                                                                                std::int32_t index) {
    EmojiPositionKeeper::insertEmoji(*input_->m_comment(), imageName, code, index, false,
                                     InputAndUploadView::kMaxInputLength);
}

// Moves just the bar and the table; the emoji flag and the panel stay as they are until
// hideSelectEmojiView or the next keyboardWillShow.
void ClassCommentListViewController::keyboardWillHide(const os::Notification&) {
    adjustInputView_withOffset(0);
}

// ---- Rows ----

int ClassCommentListViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(data_.size());
}

std::shared_ptr<ui::TableViewCell> ClassCommentListViewController::cellForRow(ui::TableView& table,
                                                                              const ui::IndexPath& indexPath) {
    // `at` throws for a row past the end, so `data_` must not shrink without a reloadData
    // following it.
    return ClassSpaceCommentListCell::dequeueFilled(table, data_.at(static_cast<std::size_t>(indexPath.row)));
}

std::optional<double> ClassCommentListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    // tableHeight multiplies this same constant by the row count, so a different height here would
    // make the table's frame disagree with its rows.
    return ClassSpaceCommentListCell::kRowHeight;
}

std::optional<double> ClassCommentListViewController::heightForHeader(ui::TableView&, int) {
    return kCommentListHeaderHeight;
}

}  // namespace lumesca
