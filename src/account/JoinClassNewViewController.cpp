/*
 * Offers the grades and classes of a school in two chooser rows, then requests the list that the
 * next screen is built from. The picks are kept as indices into gradeList_, and their ids go to
 * the shared RegisterModel. A choice arrives in alertView_itemSelectWithIndex() and passes through
 * selectGrade() or selectClass(), which update the rows. confirmClicked() derives the ids from the
 * indices once more before sending, and relationsReply() pushes ParentOrderViewController.
 * Changing the grade always resets the class, so a class index never outlives the grade it belongs
 * to.
 */
#include "account/JoinClassNewViewController.h"

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "account/JoinClassViewConreollerDelegate.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/ParentOrderViewController.h"
#include "account/PlaceholderInBlack.h"
#include "account/RegisterModel.h"
#include "api/HttpConnctionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

constexpr double kJoinRowHeightRatio = 0.079;
constexpr double kLogoRatio = 0.235;
constexpr const char* kChooserPicture = "11_03.png";

// Shared setup of both rows: the text field gets only the placeholder, while the chosen name is
// shown as the right button's title.
std::shared_ptr<LoginTextView> makeChooserRow(ui::Rect frame, const std::string& placeholder) {
    auto row = LoginTextView::createSelectTextViewWithFrame(frame);
    row->setTopLineHidden(true);
    setPlaceholderInBlack(*row->textField(), placeholder);
    row->rightButton()->setTitleColor(ui::Color::black());
    return row;
}

}  // namespace

JoinClassNewViewController::JoinClassNewViewController(std::vector<GradeListModel> gradeList)
    : gradeList_(std::move(gradeList)) {}

std::shared_ptr<JoinClassNewViewController> JoinClassNewViewController::initWithGradeList(
    std::vector<GradeListModel> gradeList) {
    return ui::make<JoinClassNewViewController>(std::move(gradeList));
}

void JoinClassNewViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("自助开通Lumesca");
    view()->setBackgroundColor(ui::Color::white());
    const double width = ui::Screen::main().width();
    const double rowHeight = kJoinRowHeightRatio * ui::Screen::main().height();
    const double logoSide = kLogoRatio * width;

    // On a screen 320 wide the logo is 0.235 * 320 = 75.2 points square, starts at x = 122.4 and
    // ends at y = 169.2. The label below starts at 179.2, which leaves a gap of 10.
    logoView_ = ui::make<ui::ImageView>(ui::Rect{(width - logoSide) / 2, 94, logoSide, logoSide});
    logoView_->setImage(ui::Image::named("school-pic.png"));
    view()->addSubview(logoView_);

    schoolNameLabel_ = ui::make<ui::Label>(ui::Rect{0, logoSide + 104, width, 30});
    // className is read once, here, so whoever opens this screen must set it before the view
    // loads; a later change does not reach the label.
    schoolNameLabel_->setText(className);
    schoolNameLabel_->setTextColor(ui::Color::hex("00A67E"));
    schoolNameLabel_->setFont(ui::Font::system(17));
    schoolNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(schoolNameLabel_);

    gradeView_ = makeChooserRow({0, schoolNameLabel_->frame().maxY() + 10, width, rowHeight}, "选择年级");
    gradeView_->rightButton()->addTarget(selfAs(this), &JoinClassNewViewController::selectGradeClicked,
                                         ui::ControlEvent::TouchUpInside);
    view()->addSubview(gradeView_);
    classView_ = makeChooserRow({0, gradeView_->frame().maxY(), width, rowHeight}, "选择班级");
    classView_->rightButton()->addTarget(selfAs(this), &JoinClassNewViewController::selectClassClicked,
                                         ui::ControlEvent::TouchUpInside);
    view()->addSubview(classView_);

    confirmButton_ = LoginButton::initWithFrame({10, classView_->frame().maxY() + 50, width - 20, rowHeight});
    confirmButton_->setTitle("下一步");
    confirmButton_->addTarget(selfAs(this), &JoinClassNewViewController::confirmClicked,
                              ui::ControlEvent::TouchUpInside);
    view()->addSubview(confirmButton_);

    // Preselects the first grade and its first class. selectedGrade_ is set before selectClass(),
    // which looks the class name up through it. RegisterModel is not touched yet, as
    // confirmClicked() fills in the ids. With no grades both picks stay unset.
    if (!gradeList_.empty()) {
        selectedGrade_ = 0;
        gradeView_->rightButton()->setTitle(gradeList_.front().name);
        selectClass(gradeList_.front().classList.empty() ? std::nullopt : std::optional<std::size_t>(0));
    }
}

void JoinClassNewViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

void JoinClassNewViewController::backBtnClicked() {
    // The opener is held weakly and may not implement the call, so both are checked. It is told
    // before the base class handles the back action.
    if (const auto opener = delegate.lock(); opener && opener->respondsToCleanSchoolName()) {
        opener->cleanSchoolName();
    }
    BaseViewController::backBtnClicked();
}

// Updates the index and the row title, not RegisterModel. A given index is not range-checked
// against the class list, so callers must do that first; nullopt clears the title.
void JoinClassNewViewController::selectClass(std::optional<std::size_t> index) {
    selectedClass_ = index;
    if (!selectedGrade_ || !index) {
        classView_->rightButton()->setTitle(std::nullopt);
        return;
    }
    classView_->rightButton()->setTitle(gradeList_[*selectedGrade_].classList[*index].name);
}

// Picking a grade, even the one already shown, moves the class back to the first one: with the
// third class chosen, choosing the same grade again selects class 0. An index past the end changes
// nothing.
void JoinClassNewViewController::selectGrade(std::size_t index) {
    if (index >= gradeList_.size()) {
        return;
    }
    selectedGrade_ = index;
    const auto& grade = gradeList_[index];
    gradeView_->rightButton()->setTitle(grade.name);
    auto& model = RegisterModel::shared();
    model.setGradeId(grade.gradeId);
    if (grade.classList.empty()) {
        // No class of this grade can be shown, so none may be sent either.
        model.setClassId("");
        selectClass(std::nullopt);
        return;
    }
    selectClass(0);
    // selectClass() leaves the record alone, so the id of the preselected class is stored
    // separately.
    model.setClassId(grade.classList.front().classId);
}

void JoinClassNewViewController::selectGradeClicked(ui::Control& /*sender*/) {
    std::vector<std::string> names;
    for (const auto& grade : gradeList_) {
        names.push_back(grade.name);
    }
    auto chooser = CommonAlertView::initWithTitle_Images_Contents(
        "请选择年级", std::vector<std::string>{kChooserPicture}, names);
    // Both choosers report to the same delegate method, which tells them apart by this tag.
    chooser->setTag(kGradeChooserTag);
    chooser->setSelectedIndex(static_cast<int>(selectedGrade_.value_or(0)));
    chooser->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    chooser->show();
}

void JoinClassNewViewController::selectClassClicked(ui::Control& /*sender*/) {
    // The grade is tested first because the class list is reached through its index. Without
    // classes a tip replaces the chooser, so an empty one is not opened.
    if (!selectedGrade_ || gradeList_[*selectedGrade_].classList.empty()) {
        showTip("没有班级", 1);
        return;
    }
    std::vector<std::string> names;
    for (const auto& schoolClass : gradeList_[*selectedGrade_].classList) {
        names.push_back(schoolClass.name);
    }
    auto chooser = CommonAlertView::initWithTitle_Images_Contents(
        "请选择班级", std::vector<std::string>{kChooserPicture}, names);
    chooser->setTag(kClassChooserTag);
    chooser->setSelectedIndex(static_cast<int>(selectedClass_.value_or(0)));
    chooser->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    chooser->show();
}

void JoinClassNewViewController::alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) {
    // A negative index has to be rejected before the cast, which would turn -1 into a huge
    // position.
    if (index < 0) {
        return;
    }
    const auto position = static_cast<std::size_t>(index);
    // selectGrade() checks its own range, but selectClass() does not, so the class position is
    // compared with the current grade's list here.
    if (alertView.tag() == kGradeChooserTag) {
        selectGrade(position);
    } else if (alertView.tag() == kClassChooserTag && selectedGrade_ &&
               position < gradeList_[*selectedGrade_].classList.size()) {
        selectClass(position);
        RegisterModel::shared().setClassId(gradeList_[*selectedGrade_].classList[position].classId);
    }
}

void JoinClassNewViewController::confirmClicked(ui::Control& /*sender*/) {
    // What the rows show is what goes out: a grade or class left over from an earlier pass never wins.
    auto& model = RegisterModel::shared();
    // The pointer and the indices stay valid because gradeList_ is not changed after construction.
    // A missing grade or class is written as an empty id, which overwrites whatever the shared
    // record held.
    const GradeListModel* grade = selectedGrade_ ? &gradeList_[*selectedGrade_] : nullptr;
    model.setGradeId(grade ? grade->gradeId : "");
    model.setClassId(grade && selectedClass_ ? grade->classList[*selectedClass_].classId : "");

    showWaitingView();
    // The callbacks hold the screen weakly, so a reply arriving after the screen is gone does
    // nothing. While it lives, both outcomes take the waiting view down.
    std::weak_ptr<JoinClassNewViewController> weakSelf = selfAs(this);
    HttpConnctionManager::sharedInstance().getItemInfoList_Grade_successedBlock_failedBlock(
        "2", model.gradeId(),
        [weakSelf](const nlohmann::json& reply) {
            if (const auto self = weakSelf.lock()) {
                self->relationsReply(reply);
            }
        },
        [weakSelf](const ApiOperationPtr&, const ApiError&) {
            if (const auto self = weakSelf.lock()) {
                self->removeWaitingView();
                self->showTip("网络异常", 1);
            }
        });
}

void JoinClassNewViewController::relationsReply(const nlohmann::json& reply) {
    // Done before any check, so that a refusal or an empty list does not leave the waiting view
    // over the tip.
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply, "desc"), 1);
        return;
    }
    // A reply without "list" hands a null value to the parser. An empty result stops here with a
    // tip, so the next screen is never opened without entries.
    auto relations = ItemInfoModel::parsingItemInfoListWithList(reply.value("list", nlohmann::json()));
    if (relations.empty()) {
        showTip("请求数据为空", 1);
        return;
    }
    auto next = ParentOrderViewController::initWithInfoList(std::move(relations));
    const GradeListModel* grade = selectedGrade_ ? &gradeList_[*selectedGrade_] : nullptr;
    // Joins the school text, grade and class with spaces: "S", "G1" and "C2" become "S G1 C2". A
    // part that is not chosen contributes empty text.
    next->className = className + " " + (grade ? grade->name : std::string()) + " " +
                      (grade && selectedClass_ ? grade->classList[*selectedClass_].name : std::string());
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(next, true);
    }
}

}  // namespace lumesca
