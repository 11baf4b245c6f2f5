/*
 * Collects a name and one entry from a given list, sends the join request and picks the next
 * screen from the reply. The views are built lazily, each getter placing its view under the one
 * before it. The chosen entry's id travels through the shared RegisterModel: select writes it and
 * confirmClicked reads it back together with the class id. A reply or a failure first takes down
 * the waiting view that confirmClicked put up, and only an accepted reply leaves this screen.
 */
#include "account/JoinInfoViewController.h"

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "account/JoinClassFlowReplies.h"
#include "account/JoinSuccessViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "account/SmsCodeViewController.h"
#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

// Share of the screen height taken by each row and by the button: 79 on a screen 1000 high.
constexpr double kJoinInfoRowRatio = 0.079;
// The server's answer when the child is already bound to another parent.
constexpr const char* kJoinInfoChildHasParent = "3";
// With this status the success screen says the user has joined; any other status except "3" is
// shown as submitted for review.
constexpr const char* kJoinInfoPassed = "1";

}  // namespace

std::shared_ptr<JoinInfoViewController> JoinInfoViewController::initWithInfoList_isTeacher(
    std::vector<ItemInfoModel> infoList, bool isTeacher) {
    return ui::make<JoinInfoViewController>(std::move(infoList), isTeacher);
}

JoinInfoViewController::JoinInfoViewController(std::vector<ItemInfoModel> infoList, bool isTeacher)
    : isTeacher_(isTeacher), infoList_(std::move(infoList)) {}

void JoinInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(isTeacher_ ? "教师信息设置" : "家长信息设置");
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // The error label hangs below the button, the button below the rows: this builds the whole form.
    errorLabel();
    // The names must be in datalist_ before the chooser can open, and the first entry is
    // preselected so that confirming without opening it still sends an id.
    configDatalist(infoList_);
    select(0);

    // A touch anywhere outside the form closes the keyboard.
    auto background = ui::make<ui::Control>(view()->bounds());
    background->setAccessibilityLabel("收起键盘");
    background->addTarget(selfAs(this), &JoinInfoViewController::touchesBegan_withEvent,
                          ui::ControlEvent::TouchUpInside);
    // Index 0 puts the control behind the form's views, so the fields and buttons keep receiving
    // their own touches.
    view()->insertSubview(background, 0);
}

// First link of the layout chain; the frames of the other three views derive from this one.
// isTeacher_ decides whose name the placeholder asks for.
const std::shared_ptr<LoginTextView>& JoinInfoViewController::nameView() {
    if (!nameView_) {
        const auto& screen = ui::Screen::main();
        nameView_ = LoginTextView::initWithFrame(
            {0, kNavigationBarHeight + 10, screen.width(), kJoinInfoRowRatio * screen.height()});
        nameView_->textField()->setPlaceholder(isTeacher_ ? "请输入您的姓名" : "请输入您孩子的姓名");
        view()->addSubview(nameView_);
    }
    return nameView_;
}

// Starts exactly at the bottom of the name row; its top line is hidden where the two rows meet.
// Only the right button opens the chooser.
const std::shared_ptr<LoginTextView>& JoinInfoViewController::selectView() {
    if (!selectView_) {
        const auto& screen = ui::Screen::main();
        selectView_ = LoginTextView::createSelectTextViewWithFrame(
            {0, nameView()->frame().maxY(), screen.width(), kJoinInfoRowRatio * screen.height()});
        selectView_->setTopLineHidden(true);
        selectView_->textField()->setPlaceholder(isTeacher_ ? "请选择任课科目" : "请选择您与孩子的称呼");
        selectView_->rightButton()->addTarget(selfAs(this), &JoinInfoViewController::selectClicked,
                                              ui::ControlEvent::TouchUpInside);
        view()->addSubview(selectView_);
    }
    return selectView_;
}

// On a screen 1000 high the rows end 168 below the navigation bar, so the button spans 218 to 297
// below it.
const std::shared_ptr<LoginButton>& JoinInfoViewController::confirmButton() {
    if (!confirmButton_) {
        const auto& screen = ui::Screen::main();
        confirmButton_ =
            LoginButton::initWithFrame({15, selectView()->frame().maxY() + 50, screen.width() - 30,
                                        kJoinInfoRowRatio * screen.height()});
        confirmButton_->setTitle("下一步");
        confirmButton_->addTarget(selfAs(this), &JoinInfoViewController::confirmClicked,
                                  ui::ControlEvent::TouchUpInside);
        view()->addSubview(confirmButton_);
    }
    return confirmButton_;
}

// Created hidden with its fixed text; confirmClicked hides it before each request and joinReply
// reveals it when a parent's request is refused.
const std::shared_ptr<ui::Label>& JoinInfoViewController::errorLabel() {
    if (!errorLabel_) {
        errorLabel_ = ui::make<ui::Label>(
            ui::Rect{(ui::Screen::main().width() - 300) / 2, confirmButton()->frame().maxY() + 10, 300, 20});
        errorLabel_->setText("抱歉，系统未查询到您的孩子信息，请重新输入");
        errorLabel_->setTextAlignment(ui::TextAlignment::Center);
        errorLabel_->setTextColor(ui::Color::hex("#eb4525"));
        errorLabel_->setFont(ui::Font::system(13));
        errorLabel_->setHidden(true);
        view()->addSubview(errorLabel_);
    }
    return errorLabel_;
}

// Keeps the order of the list, because the index the chooser returns is used directly on
// infoList_. Clearing first stops a second call from appending duplicates.
void JoinInfoViewController::configDatalist(const std::vector<ItemInfoModel>& list) {
    datalist_.clear();
    for (const auto& entry : list) {
        datalist_.push_back(entry.infoDesc);
    }
}

// Records one choice in three places: the index for the chooser's mark, the id for the request and
// the text on the button. An index past the end, which includes 0 for an empty list, changes none
// of them.
void JoinInfoViewController::select(std::size_t index) {
    if (index >= infoList_.size()) {
        return;
    }
    selectedIndex_ = static_cast<int>(index);
    RegisterModel::shared().setInfoId(infoList_[index].infoId);
    selectView()->rightButton()->setTitle(infoList_[index].infoDesc);
}

// The keyboard is closed before the chooser appears. The current index is handed over so that the
// chooser opens on the present choice, and the answer comes back through
// alertView_itemSelectWithIndex.
void JoinInfoViewController::selectClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    auto chooser = CommonAlertView::initWithTitle_Images_Contents(
        isTeacher_ ? "请选择科目" : "请选择称呼", std::vector<std::string>{"11_03.png"}, datalist_);
    chooser->setSelectedIndex(selectedIndex_);
    chooser->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    chooser->show();
}

void JoinInfoViewController::alertView_itemSelectWithIndex(CommonAlertView& /*alertView*/, int index) {
    // A negative index keeps the present choice; the test comes before the cast because -1 would
    // become a huge unsigned value.
    if (index >= 0) {
        select(static_cast<std::size_t>(index));
    }
}

void JoinInfoViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// An empty name stops here with a tip and sends nothing. Otherwise the request carries the name,
// the id stored by select, type "1" for a teacher or "3" for a parent, the class id chosen earlier
// and the logged-in account, or empty text if there is none.
void JoinInfoViewController::confirmClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    std::string name = nameView()->text();
    if (name.empty()) {
        showTip("请输入姓名");
        return;
    }
    // Hides the message of an earlier refusal so that it doesn't stand beside the new attempt.
    errorLabel()->setHidden(true);
    // Kept for joinReply, which needs the name as it was sent, not what the field holds when the
    // answer arrives.
    sentName_ = name;
    const auto& model = RegisterModel::shared();
    showWaitingView();
    HttpConnctionManager::sharedInstance()
        .registerInfoNewWithName_itemid_type_classid_tel_successedBlock_failedBolck(
            name, model.infoId(), isTeacher_ ? "1" : "3", model.classId(),
            LoginUserUtil::accountOfCurrentLoginer().value_or(std::string{}),
            joinClassFlowReply(selfAs(this), &JoinInfoViewController::joinReply),
            joinClassFlowFailure(selfAs(this), &JoinInfoViewController::networkFailed));
}

// Handles refusal first, then branches on the status. For an accepted reply, "3" opens the
// second-parent code screen, "1" the success screen with a pass, and any other value the same
// screen with the review text.
void JoinInfoViewController::joinReply(const nlohmann::json& reply) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        // A teacher sees the server's refusal text as a passing tip, while a parent gets the fixed
        // label, which stays until the next confirm.
        if (isTeacher_) {
            showTip(replyRefusalText(reply));
        } else {
            errorLabel()->setHidden(false);
        }
        return;
    }
    auto status = RegisterStatusModel::initWithDictionary(reply);
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (status.status == kJoinInfoChildHasParent) {
        // The name typed here is put into the status before it is moved into the next screen, so
        // that screen knows which child is meant.
        status.studentName = sentName_;
        navigation->pushViewController(SmsCodeViewController::initWithVerifySecondParent(std::move(status)),
                                       true);
        return;
    }
    navigation->pushViewController(
        JoinSuccessViewController::initWithIsPassAudit(status.status == kJoinInfoPassed), true);
}

// The form and the choice stay as they were, so the user can confirm again.
void JoinInfoViewController::networkFailed() {
    removeWaitingView();
    showTip("网络异常");
}

void JoinInfoViewController::touchesBegan_withEvent(ui::Control& /*sender*/) {
    view()->endEditing(true);
}

}  // namespace lumesca
