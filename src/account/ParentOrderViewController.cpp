/*
 * Lays out a form for the child's name and the parent's relation to the child, then sends both
 * with the city, school, grade and class held in the shared RegisterModel as one request to open
 * the plan. The relation's id is kept in that record rather than in the screen: showRelation
 * writes it and confirmClicked reads it back. The list behind the chooser is filled once the rows
 * exist, because filling it may write to the relation row. A reply that confirms the opening
 * raises an alert, and pressing its button leaves for the login screen.
 */
#include "account/ParentOrderViewController.h"

#include <nlohmann/json.hpp>

#include "account/FormBackgroundTap.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/PlaceholderInBlack.h"
#include "account/RegisterModel.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "foundation/AccountScope.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

// Sizes are shares of the screen: at 375 by 667 a row is 0.079 * 667, about 52.7 high, and the
// logo 0.235 * 375, about 88.1 on each side.
constexpr double kOrderRowHeightRatio = 0.079;
constexpr double kOrderLogoRatio = 0.235;
constexpr double kOrderViewMoveDuration = 0.3;

// Three runs make one line of text; the price starts as a copy of the plain attributes, so it
// differs in colour alone and keeps the same font.
ui::AttributedString feeText() {
    const ui::TextAttributes plain{.font = ui::Font::system(14), .foregroundColor = ui::Color::black()};
    ui::TextAttributes price = plain;
    price.foregroundColor = ui::Color::red();
    ui::AttributedString text;
    text.append("Lumesca资费:", plain);
    text.append("10元", price);
    text.append("/月,将从手机话费中扣除", plain);
    return text;
}

}  // namespace

ParentOrderViewController::ParentOrderViewController(std::vector<ItemInfoModel> infoList)
    : infoList_(std::move(infoList)) {}

std::shared_ptr<ParentOrderViewController> ParentOrderViewController::initWithInfoList(
    std::vector<ItemInfoModel> infoList) {
    return ui::make<ParentOrderViewController>(std::move(infoList));
}

// Works from top to bottom: each row takes its y from the bottom edge of the one before, so a view
// has to be created before those placed under it.
void ParentOrderViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("自助开通Lumesca");
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    const double width = ui::Screen::main().width();
    const double rowHeight = kOrderRowHeightRatio * ui::Screen::main().height();
    const double logoSide = kOrderLogoRatio * width;

    auto logo = ui::make<ui::ImageView>(ui::Rect{(width - logoSide) / 2, 94, logoSide, logoSide});
    logo->setImage(ui::Image::named("school-pic.png"));
    view()->addSubview(logo);

    // The logo ends at 94 + logoSide, so 104 leaves a gap of 10 below it.
    schoolNameLabel_ = ui::make<ui::Label>(ui::Rect{0, logoSide + 104, width, 30});
    // The text is copied to the label here, so className has to be set before the view loads; this
    // class does not refresh the label later.
    schoolNameLabel_->setText(className);
    // The confirm button's green: the plain colour its background picture "loginGreenBtn" is drawn in.
    schoolNameLabel_->setTextColor(ui::Color::hex("35C3A9"));
    schoolNameLabel_->setFont(ui::Font::system(17));
    schoolNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(schoolNameLabel_);

    nameView_ = LoginTextView::initWithFrame({0, schoolNameLabel_->frame().maxY() + 10, width, rowHeight});
    setPlaceholderInBlack(*nameView_->textField(), "请输入您孩子的姓名");
    view()->addSubview(nameView_);

    selectView_ =
        LoginTextView::createSelectTextViewWithFrame({0, nameView_->frame().maxY(), width, rowHeight});
    // This row starts exactly where the name row ends, so it goes without a top line of its own.
    selectView_->setTopLineHidden(true);
    setPlaceholderInBlack(*selectView_->textField(), "请选择您与孩子的关系");
    selectView_->rightButton()->setTitleColor(ui::Color::black());
    selectView_->rightButton()->setAccessibilityLabel("与孩子的关系");
    selectView_->rightButton()->addTarget(selfAs(this), &ParentOrderViewController::selectClicked,
                                          ui::ControlEvent::TouchUpInside);
    view()->addSubview(selectView_);

    confirmButton_ =
        LoginButton::initWithFrame({15, selectView_->frame().maxY() + 50, width - 30, rowHeight});
    confirmButton_->setTitle("开通Lumesca");
    confirmButton_->addTarget(selfAs(this), &ParentOrderViewController::confirmClicked,
                              ui::ControlEvent::TouchUpInside);
    view()->addSubview(confirmButton_);

    tipLabel_ = ui::make<ui::Label>(ui::Rect{15, confirmButton_->frame().maxY() + 15, width, 20});
    tipLabel_->setFont(ui::Font::system(14));
    tipLabel_->setAttributedText(feeText());
    view()->addSubview(tipLabel_);

    // Has to come after selectView_ is built: a preselected relation writes its title on that
    // row's button.
    configDatalist();

    // The handler is stored under the view, which the screen holds, so it keeps a weak pointer; a
    // strong one would close a cycle and keep the screen alive.
    addFormBackgroundTapView(*view(), [weak = std::weak_ptr(selfAs(this))] {
        if (const auto self = weak.lock()) {
            self->closeKeyboard();
        }
    });
}

void ParentOrderViewController::closeKeyboard() {
    view()->endEditing(true);
    // The animation holds the view itself, not the screen, and resets just the vertical origin,
    // leaving x and the size as they are.
    const auto screenView = view();
    ui::View::animate(kOrderViewMoveDuration, [screenView] {
        auto frame = screenView->frame();
        frame.origin.y = 0;
        screenView->setFrame(frame);
    });
}

// Keeps datalist_ in the same order and length as infoList_, so an index picked in the chooser
// names the same relation in both. Clearing first lets it run again without doubling the entries.
void ParentOrderViewController::configDatalist() {
    datalist_.clear();
    for (const auto& relation : infoList_) {
        datalist_.push_back(relation.infoDesc);
    }
    selectedIndex_ = 0;
    // A shorter list has no usual choice to offer: the user picks, and the order asks for one until then.
    RegisterModel::shared().setInfoId("");
    // The usual choice shows on the row; the chooser keeps its tick on the first row until the person picks.
    if (infoList_.size() > kPreselectedRelation) {
        // The test is for more than 4 entries, so index 4 exists: a list of five preselects its
        // last relation, while a list of four leaves the id empty and confirmClicked asks for a
        // choice.
        showRelation(kPreselectedRelation);
    }
}

// An index past the end changes nothing, so the tick, the row and the recorded id stay as they
// were.
void ParentOrderViewController::chooseRelation(std::size_t index) {
    if (index >= infoList_.size()) {
        return;
    }
    selectedIndex_ = static_cast<int>(index);
    showRelation(index);
}

// Does no range check of its own: both callers make sure that index is below infoList_.size(). The
// id and the title are set together so that what the row shows is what the order sends.
void ParentOrderViewController::showRelation(std::size_t index) {
    RegisterModel::shared().setInfoId(infoList_[index].infoId);
    selectView_->rightButton()->setTitle(infoList_[index].infoDesc);
}

void ParentOrderViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

void ParentOrderViewController::selectClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    auto chooser = CommonAlertView::initWithTitle_Images_Contents(
        "请选择称呼", std::vector<std::string>{"11_03.png"}, datalist_);
    // Opens with the tick on the last relation picked by hand, or on the first row when none was
    // picked.
    chooser->setSelectedIndex(selectedIndex_);
    chooser->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    chooser->show();
}

void ParentOrderViewController::alertView_itemSelectWithIndex(CommonAlertView& /*alertView*/, int index) {
    // A negative index means no row; it is dropped before the cast, which would turn -1 into a
    // huge unsigned number.
    if (index >= 0) {
        chooseRelation(static_cast<std::size_t>(index));
    }
}

// Checks the name first and the relation second, and shows one tip at a time; either gap returns
// before the waiting view appears or a request is sent.
void ParentOrderViewController::confirmClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    const std::string childName = nameView_->text();
    const auto& model = RegisterModel::shared();
    if (childName.empty()) {
        showTip("请输入孩子姓名", 2);
        return;
    }
    if (model.infoId().empty()) {
        showTip("请选择您与孩子的关系", 2);
        return;
    }
    // Goes up after the checks have passed, and both the reply and the failure path take it down
    // again, so a new way out of the request has to do the same.
    showWaitingView();
    // The answer may arrive after the screen is gone; the callbacks then find no screen and do
    // nothing.
    std::weak_ptr<ParentOrderViewController> weakSelf = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .openEducationWithCityid_Schoolid_Gradeid_Classid_Relationshipid_Childname_Phone_successBlock_failedBolck(
            model.cityId(), model.schoolId(), model.gradeId(), model.classId(), model.infoId(), childName,
            model.accountToBill(),
            [weakSelf](const nlohmann::json& reply) {
                if (const auto self = weakSelf.lock()) {
                    self->orderReply(reply);
                }
            },
            [weakSelf](const ApiOperationPtr&, const ApiError& error) {
                if (const auto self = weakSelf.lock()) {
                    self->removeWaitingView();
                    self->showTip(requestFailureTip(error), 2);
                }
            });
}

void ParentOrderViewController::orderReply(const nlohmann::json& reply) {
    removeWaitingView();
    // A reply that is not an object counts as one without "result", so it ends in the refusal
    // below.
    const auto result = reply.is_object() ? reply.find("result") : reply.end();
    // The type is tested before the value: the number 1 passes, while the text "1", 0 or a missing
    // entry does not.
    const bool opened = result != reply.end() && result->is_number() && *result == 1;
    // Both signs are needed: a reply with a good status but no result of 1 is still shown as
    // refused, and the form stays for another try.
    if (!isReplySuccess(reply) || !opened) {
        showTip(replyRefusalText(reply, "desc"), 2);
        return;
    }
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "温馨提示", "开通成功，请关注手机短信提醒", "好的，重新登录", std::nullopt);
    alert->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    alert->show();
}

// The success alert is given one button title and nullopt for the other, so the index has nothing
// to tell apart and is ignored.
void ParentOrderViewController::alertView_clickButtonWithIndex(CommonAlertView& /*alertView*/,
                                                               int /*index*/) {
    // The plan is open and the user logs in again: whoever was logged in leaves, and the flow is over.
    AccountScope::leaveToLogin(AccountScope::Road::PopToLogin);
}

}  // namespace lumesca
