/*
 * Lays out the compose screen once in init, then keeps the input bar clear of whatever rises from
 * below: the keyboard, the emoji panel or the more panel. Two flags, isInputEmojiing_ and
 * morePanelOpen_, record which panel is up, and the handlers test them before moving anything.
 * Typed text comes from the bar through uploadComment into the shared record and on to the
 * delegate. The other methods use the views without null checks, so init has to run first.
 */
#include "classspace/DiscussMainView.h"

#include <nlohmann/json.hpp>

#include "classspace/ForwardMsg.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/EmojiPositionKeeper.h"

namespace lumesca {
namespace {

constexpr double kDiscussViewMoveSeconds = 0.2;
constexpr double kDiscussViewStripHeight = 44;
// The panel's top sits 20 above the bar's bottom edge, so 100 less that 20 is the 80 of
// kMorePanelRise. Lifting a resting bar by 80 brings the panel's lower edge exactly to the bottom
// of the view.
constexpr double kDiscussViewMorePanelHeight = 100;

const char* discussViewTitle(int mode) {
    switch (mode) {
        case DiscussMainView::kComment: return "发表评论";
        case DiscussMainView::kForward: return "转发讨论";
        default: return "发讨论";
    }
}

// A value outside the enum gets the same form as a new discussion, matching the default title
// above.
InputAndUploadView::Form discussViewBarForm(int mode) {
    switch (mode) {
        case DiscussMainView::kComment: return InputAndUploadView::Form::OnlyText;
        case DiscussMainView::kForward: return InputAndUploadView::Form::TextAndAudio;
        default: return InputAndUploadView::Form::Chat;
    }
}

}  // namespace

std::shared_ptr<DiscussMainView> DiscussMainView::initWithFrame_withDiscussMsg_withHeight_withType(
    ui::Rect frame, std::shared_ptr<ADTDiscussMsg> message, std::shared_ptr<FloatCellHeight> heights, int mode) {
    return ui::make<DiscussMainView>(frame, std::move(message), std::move(heights), mode);
}

// A null record or null heights is replaced by a fresh object, so later code can dereference both.
// With a replaced record the caller holds no copy and has to reach it through m_currMsg.
DiscussMainView::DiscussMainView(ui::Rect frame, std::shared_ptr<ADTDiscussMsg> message,
                                 std::shared_ptr<FloatCellHeight> heights, int mode)
    : ui::View(frame),
      message_(message ? std::move(message) : std::make_shared<ADTDiscussMsg>()),
      heights_(heights ? std::move(heights) : std::make_shared<FloatCellHeight>()),
      mode_(mode) {}

DiscussMainView::~DiscussMainView() {
    // The center knows this view by its raw pointer, so both keyboard observers have to go before
    // the address becomes invalid.
    os::NotificationCenter::defaultCenter().removeObserver(this);
}

void DiscussMainView::init() {
    ui::View::init();
    const double width = frame().width();
    const double height = frame().height();
    setBackgroundColor(ui::Color::white());

    navi_ = ui::make<ui::ImageView>(ui::Rect{0, 0, width, kDiscussViewStripHeight});
    navi_->setUserInteractionEnabled(true);
    const std::string skinKey = LoginUserUtil::nameOfCurrentLoginer().value_or("") +
                                "KEY_IMAGE_FOR_NAVIGATION_BACKGROUND";
    navi_->setImage(ui::Image::named(os::UserDefaults::standard()->stringForKey(skinKey).value_or("")));
    titleLabel_ = ui::make<ui::Label>(ui::Rect{(width - 160) / 2, 0, 160, kDiscussViewStripHeight});
    titleLabel_->setText(discussViewTitle(mode_));
    titleLabel_->setFont(ui::Font::boldSystem(19));
    titleLabel_->setTextColor(ui::Color::white());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    navi_->addSubview(titleLabel_);
    backBtn_ = ui::make<ui::Button>(ui::Rect{5, 5, 45, 34});
    backBtn_->setBackgroundColor(ui::Color::clear());
    // The closures below are held by the view's own buttons and by the notification center. A
    // strong pointer in them would keep the view alive, and the destructor that removes the
    // observers would not run.
    const std::weak_ptr<DiscussMainView> weak = std::static_pointer_cast<DiscussMainView>(selfAs(this));
    backBtn_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto view = weak.lock()) {
            if (const auto host = view->m_delegate.lock()) {
                host->backBtnClicked();
            }
        }
    });
    navi_->addSubview(backBtn_);
    addSubview(navi_);

    commenTip_ = ui::make<ui::Label>(ui::Rect{0, kDiscussViewStripHeight, width, 20});
    commenTip_->setText("请输入要发布内容");
    commenTip_->setTextColor(ui::Color::gray());
    addSubview(commenTip_);
    // The area starts at 44 + 20 + 10 = 74 and is 168 shorter than the view, which leaves 94 for
    // the bar. In a view 568 high it runs from 74 to 474 and the bar from 474 to 568.
    showView_ = ui::make<ui::View>(ui::Rect{0, commenTip_->frame().maxY() + 10, width - 20, height - 168});
    addSubview(showView_);
    fileName_ = ui::make<ui::Label>(ui::Rect{0, 10, width - 20, 50});
    fileName_->setNumberOfLines(2);
    fileName_->setTextColor(ui::Color::gray());
    btnDelFile_ = ui::make<ui::Button>(ui::Rect{width - 20, commenTip_->frame().maxY() + 30, 20, 20});
    btnDelFile_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto view = weak.lock()) {
            view->DeleteFile();
        }
    });
    addSubview(btnDelFile_);
    // The name label exists in every mode, so UpdateFileSelectedImg and DeleteFile need no null
    // check, but it is placed on screen just for a new discussion.
    if (mode_ == kNewDiscussion) {
        showView_->addSubview(fileName_);
    } else if (mode_ == kForward) {
        const auto area = showView_->frame();
        forward_ = ui::make<ForwardMsg>(ui::Rect{10, 10, area.width(), area.height() - 20});
        // This call replaces the height given above with the one in heights_.
        forward_->setValueData_withHeight(*message_, *heights_);
        showView_->addSubview(forward_);
    }

    const double barTop = showView_->frame().maxY();
    input_ = InputAndUploadView::initWithFrame({-1, barTop, width + 2, height - barTop}, discussViewBarForm(mode_));
    input_->m_delegate = std::weak_ptr<InputAndUploadViewDelegate>(std::static_pointer_cast<DiscussMainView>(selfAs(this)));
    if (mode_ == kComment) {
        input_->send_btn()->setTitle(std::string("评论"));
    }
    addSubview(input_);
    selectFileView_ = ui::make<SelectFileView>(
        ui::Rect{0, input_->frame().maxY() - 20, width, kDiscussViewMorePanelHeight});
    selectFileView_->m_delegate = std::weak_ptr<SelectFileViewDelegate>(std::static_pointer_cast<DiscussMainView>(selfAs(this)));
    addSubview(selectFileView_);

    auto& center = os::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const os::Notification& notification) {
        if (const auto view = weak.lock()) {
            view->keyboardWillShow(notification);
        }
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const os::Notification& notification) {
        if (const auto view = weak.lock()) {
            view->keyboardWillHide(notification);
        }
    });
}

void DiscussMainView::showKeyboard() {
    input_->m_comment()->becomeFirstResponder();
}

void DiscussMainView::hideKeyboard() {
    input_->hideKeyboard();
}

// Works in two steps: the bar first slides up to leave 216 free at the bottom, and when that ends
// the panel is built and installed as the text field's input view.
void DiscussMainView::showSelectEmojiView() {
    const std::weak_ptr<DiscussMainView> weak = std::static_pointer_cast<DiscussMainView>(selfAs(this));
    const double height = frame().height();
    const double width = frame().width();
    ui::View::animate(
        0.1,
        [weak, height] {
            if (const auto view = weak.lock()) {
                auto bar = view->input_->frame();
                bar.origin.y = height - bar.height() - kEmojiPanelHeight;
                view->input_->setFrame(bar);
            }
        },
        [weak, height, width](bool) {
            const auto view = weak.lock();
            if (!view) {
                return;
            }
            view->selectEmojiView_ =
                ui::make<SelectEmojiScrollerView>(ui::Rect{0, height - kEmojiPanelHeight - 20, width, kEmojiPanelHeight});
            view->selectEmojiView_->setM_delegate(std::static_pointer_cast<SelectEmojiScrollerViewDelegate>(view));
            view->input_->m_comment()->setInputView(view->selectEmojiView_);
            view->input_->m_comment()->becomeFirstResponder();
            // Set after becomeFirstResponder because keyboardWillShow clears this flag. A show
            // notification handled during that call would otherwise undo it.
            view->isInputEmojiing_ = true;
        });
}

// Does nothing unless the emoji panel is in use, so callers need not check. It keeps the text
// field's focus and leaves the bar 216 above the bottom: a bar of 94 in a view of 568 goes to 258.
void DiscussMainView::hideSelectEmojiView() {
    if (!isInputEmojiing_) {
        return;
    }
    isInputEmojiing_ = false;
    input_->m_comment()->setInputView(nullptr);
    selectEmojiView_.reset();
    moveBarTo(frame().height() - input_->frame().height() - kEmojiPanelHeight);
}

void DiscussMainView::selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                                 std::int32_t index) {
    EmojiPositionKeeper::insertEmoji(*input_->m_comment(), imageName, code, index, false,
                                     InputAndUploadView::kMaxInputLength);
}

// ---- Moving the bar ----

void DiscussMainView::moveBarTo(double top) {
    const std::weak_ptr<DiscussMainView> weak = std::static_pointer_cast<DiscussMainView>(selfAs(this));
    ui::View::animate(kDiscussViewMoveSeconds, [weak, top] {
        if (const auto view = weak.lock()) {
            auto bar = view->input_->frame();
            bar.origin.y = top;
            view->input_->setFrame(bar);
            auto panel = view->selectFileView_->frame();
            // The panel follows the bar's new bottom edge with the same overlap of 20 that init
            // gave it.
            panel.origin.y = bar.maxY() - 20;
            view->selectFileView_->setFrame(panel);
        }
    });
}

void DiscussMainView::keyboardWillShow(const os::Notification& notification) {
    // The panel is closed first because its move is relative. The absolute position computed below
    // then has the last word.
    if (morePanelOpen_) {
        closeMorePanel();
    }
    // If the frame or its height is absent, the height counts as 0 and the bar goes to the bottom
    // of the view.
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    const double keyboardHeight = end.value("height", 0.0);
    moveBarTo(frame().height() - input_->frame().height() - keyboardHeight);
    lastKeyboardOffset_ = keyboardHeight;
    isInputEmojiing_ = false;
}

void DiscussMainView::keyboardWillHide(const os::Notification&) {
    moveBarTo(frame().height() - input_->frame().height());
}

// The drop is relative to where the bar stands, so call this only while morePanelOpen_ is true, as
// both callers check.
void DiscussMainView::closeMorePanel() {
    morePanelOpen_ = false;
    input_->setPicBtnSeletedStatus(false);
    moveBarTo(input_->frame().minY() + kMorePanelRise);
}

// While the emoji panel is in use, a request to open just dismisses that panel and deselects the
// button; a second tap is needed for the more panel. Otherwise the bar rises or falls by 80, and a
// close request moves it only if the panel was open.
void DiscussMainView::setUploadPicBtnWithState(bool open) {
    if (isInputEmojiing_) {
        if (open) {
            hideSelectEmojiView();
            input_->setPicBtnSeletedStatus(false);
        }
    } else if (open) {
        if (input_->audioBtnState()) {
            input_->setAudioBtnState(false);
        }
        // The keyboard goes first because keyboardWillHide sends the bar to the bottom and would
        // cancel a lift made earlier. From rest in a view of 568, a bar of 94 goes from 474 to 394
        // and the panel then fills 468 to 568.
        hideKeyboard();
        morePanelOpen_ = true;
        moveBarTo(input_->frame().minY() - kMorePanelRise);
    } else if (morePanelOpen_) {
        morePanelOpen_ = false;
        moveBarTo(input_->frame().minY() + kMorePanelRise);
    }
    // Undoes the hiding done by setUploadAudioBtnWithState when recording was switched on.
    input_->setSendBtnIsHidden(false);
}

void DiscussMainView::setUploadAudioBtnWithState(bool on) {
    hideSelectEmojiView();
    if (morePanelOpen_) {
        closeMorePanel();
    }
    hideKeyboard();
    if (on) {
        input_->setSendBtnIsHidden(true);
    }
}

// ---- What the bar and the panel report ----

bool DiscussMainView::uploadComment(const std::string& text) {
    // The record is shared, so its owner sees the new text even when no delegate is left. The
    // result says whether a delegate was there to take the message, not whether sending succeeded.
    message_->m_Message = text;
    const auto host = m_delegate.lock();
    if (host) {
        host->sendMsgWith(message_);
    }
    return host != nullptr;
}





// ---- Recording ----








// ---- The attached picture ----

void DiscussMainView::UpdateFileSelectedImg(const std::string& name) {
    // The fixed prefix keeps the label non-empty even for an empty name, and DeleteFile takes a
    // non-empty label as the sign that a picture is attached.
    fileName_->setText("上传图片: " + name);
    btnDelFile_->setImage(ui::Image::named("delete_account"));
    btnDelFile_->setAccessibilityLabel("删除图片");
}

void DiscussMainView::DeleteFile() {
    if (fileName_->text().empty()) {
        return;
    }
    // Clearing the address takes the picture off the shared record, and clearing the label makes a
    // second tap do nothing.
    message_->m_ImgUrl.clear();
    fileName_->setText(std::string());
    btnDelFile_->setImage(nullptr);
}

}  // namespace lumesca
