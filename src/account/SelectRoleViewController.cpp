/*
 * Serves two steps of joining a class with one screen type: first the grade and class, then the
 * role, as the constructor flag says. Views are built on first use, each asking for the one it
 * sits below, so the confirm button pulls in the whole layout. Rows open a chooser whose tag tells
 * the shared callback what was picked, and picks are kept as indices into the grade list.
 * Confirming the first step writes the ids to the joining record and pushes a second screen, which
 * reads them there, requests the item list and opens the next form with it.
 */
#include "account/SelectRoleViewController.h"

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "account/JoinClassButton.h"
#include "account/JoinClassFlowReplies.h"
#include "account/JoinInfoViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "api/HttpConnctionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

// These ratios are shares of the screen height. On a screen 800 high the band is 72 high, the card
// 107.2 and a row 63.2, and the first row starts 86.4 below the band.
constexpr double kSelectRoleBandRatio = 0.09;
constexpr double kSelectRoleCardRatio = 0.134;
constexpr double kSelectRoleRowGapRatio = 0.108;
constexpr double kSelectRoleRowRatio = 0.079;
constexpr const char* kSelectRoleListPicture = "11_03.png";
constexpr const char* kSelectRoleTeacher = "教师";
constexpr const char* kSelectRoleParent = "家长";

}  // namespace

std::shared_ptr<SelectRoleViewController> SelectRoleViewController::initWithIsSelectRole(bool isSelectRole) {
    return ui::make<SelectRoleViewController>(isSelectRole);
}

SelectRoleViewController::SelectRoleViewController(bool isSelectRole) : isSelectRole_(isSelectRole) {}

void SelectRoleViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(isSelectRole_ ? "选择角色" : "选择年级和班级");
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // The button sits below the last row, which sits below the card and the band: this builds them all.
    confirmButton();
    // The grade list may have been set before the class row existed, when selectClass had no row
    // to title. Choosing the same class again fills the title in.
    if (!isSelectRole_) {
        selectClass(selectedClass_);
    }
}

const std::shared_ptr<ui::View>& SelectRoleViewController::blackTopView() {
    if (!blackTopView_) {
        const auto& screen = ui::Screen::main();
        blackTopView_ = ui::make<ui::View>(
            ui::Rect{0, kNavigationBarHeight, screen.width(), kSelectRoleBandRatio * screen.height()});
        blackTopView_->setBackgroundColor(ui::Color::hex("#243C34"));
        // Goes to the back, because the card overlaps the band's lower edge and has to stay in
        // front of it.
        view()->insertSubview(blackTopView_, 0);
    }
    return blackTopView_;
}

const std::shared_ptr<JoinClassButton>& SelectRoleViewController::schoolView() {
    if (!schoolView_) {
        const auto& screen = ui::Screen::main();
        const double height = kSelectRoleCardRatio * screen.height();
        // Centres the card on the band's lower edge: a card 107.2 high starts 53.6 above that edge
        // and ends 53.6 below it.
        schoolView_ = JoinClassButton::initWithFrame(
            {15, blackTopView()->frame().maxY() - height / 2, screen.width() - 30, height});
        schoolView_->setUserInteractionEnabled(false);
        schoolView_->setImageName("Register_school");
        schoolView_->setTitle("您正在申请加入：");
        const auto& model = RegisterModel::shared();
        // Read once, when the card is built, so the record must be filled before the screen loads.
        // The role step shows the full name that pustToSelectRole put together.
        schoolView_->setTip(isSelectRole_ ? model.className() : model.schoolName());
        view()->addSubview(schoolView_);
    }
    return schoolView_;
}

std::shared_ptr<LoginTextView> SelectRoleViewController::makeSelectRow(
    double top, const std::string& placeholder, void (SelectRoleViewController::*action)(ui::Control&)) {
    const auto& screen = ui::Screen::main();
    auto row = LoginTextView::createSelectTextViewWithFrame(
        {0, top, screen.width(), kSelectRoleRowRatio * screen.height()});
    row->textField()->setPlaceholder(placeholder);
    row->rightButton()->addTarget(selfAs(this), action, ui::ControlEvent::TouchUpInside);
    view()->addSubview(row);
    return row;
}

const std::shared_ptr<LoginTextView>& SelectRoleViewController::roleView() {
    if (!roleView_) {
        // Called for its effect: it builds the card, and the band the row is placed from.
        schoolView();
        roleView_ = makeSelectRow(
            blackTopView()->frame().maxY() + kSelectRoleRowGapRatio * ui::Screen::main().height(), "选择角色",
            &SelectRoleViewController::selectRoleClicked);
        // This starting title is right only while isTeacher_ starts as true; later picks set the
        // flag and the title together.
        roleView_->rightButton()->setTitle(kSelectRoleTeacher);
    }
    return roleView_;
}

const std::shared_ptr<LoginTextView>& SelectRoleViewController::gradeView() {
    if (!gradeView_) {
        schoolView();
        gradeView_ = makeSelectRow(
            blackTopView()->frame().maxY() + kSelectRoleRowGapRatio * ui::Screen::main().height(), "选择年级",
            &SelectRoleViewController::selectGradeClicked);
        // A grade chosen before the row existed gets its title here; selectGrade titles the row
        // for later choices.
        if (const auto* grade = selectedGradeModel()) {
            gradeView_->rightButton()->setTitle(grade->name);
        }
    }
    return gradeView_;
}

const std::shared_ptr<LoginTextView>& SelectRoleViewController::classView() {
    if (!classView_) {
        classView_ = makeSelectRow(gradeView()->frame().maxY(), "选择班级",
                                   &SelectRoleViewController::selectClassClicked);
        // The row begins exactly where the grade row ends, so it does without a top line of its
        // own.
        classView_->setTopLineHidden(true);
    }
    return classView_;
}

const std::shared_ptr<LoginButton>& SelectRoleViewController::confirmButton() {
    if (!confirmButton_) {
        const auto& screen = ui::Screen::main();
        // The role step builds just the role row; the class step asks for the class row, which
        // builds the grade row above it first.
        const double lastRowBottom = isSelectRole_ ? roleView()->frame().maxY() : classView()->frame().maxY();
        confirmButton_ = LoginButton::initWithFrame(
            {10, lastRowBottom + 50, screen.width() - 20, kSelectRoleRowRatio * screen.height()});
        confirmButton_->setTitle("下一步");
        confirmButton_->addTarget(selfAs(this), &SelectRoleViewController::confirmClicked,
                                  ui::ControlEvent::TouchUpInside);
        view()->addSubview(confirmButton_);
    }
    return confirmButton_;
}

// Points into gradeList_, so the result must not be kept across setGradeList, which replaces the
// list. Null while no grade is chosen.
const GradeListModel* SelectRoleViewController::selectedGradeModel() const {
    return selectedGrade_ ? &gradeList_[*selectedGrade_] : nullptr;
}

// The class index counts within the chosen grade's own list, so it has a meaning only together
// with the grade index.
const ClassListModel* SelectRoleViewController::selectedClassModel() const {
    const auto* grade = selectedGradeModel();
    return grade && selectedClass_ ? &grade->classList[*selectedClass_] : nullptr;
}

void SelectRoleViewController::setGradeList(std::vector<GradeListModel> gradeList) {
    gradeList_ = std::move(gradeList);
    // Old indices must go before anything reads them against the new list: index 4 of an earlier
    // list would lie past the end of a list of two. An empty list leaves both unset.
    selectedGrade_.reset();
    selectedClass_.reset();
    if (!gradeList_.empty()) {
        selectGrade(0);
    }
}

void SelectRoleViewController::selectGrade(std::size_t index) {
    if (index >= gradeList_.size()) {
        return;
    }
    selectedGrade_ = index;
    if (gradeView_) {
        gradeView_->rightButton()->setTitle(gradeList_[index].name);
    }
    // A class index of the previous grade may not exist in this one, so the choice restarts at the
    // first class, or at none if the grade has no classes. The grade index is set before this,
    // because the class title is looked up through it.
    selectClass(gradeList_[index].classList.empty() ? std::nullopt : std::optional<std::size_t>(0));
}

// Does not check the index: the caller has to pass one that lies within the chosen grade's
// classes. No index clears the row's title.
void SelectRoleViewController::selectClass(std::optional<std::size_t> index) {
    selectedClass_ = index;
    if (!classView_) {
        return;
    }
    const auto* schoolClass = selectedClassModel();
    classView_->rightButton()->setTitle(schoolClass ? std::optional<std::string>(schoolClass->name)
                                                    : std::nullopt);
}

void SelectRoleViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// The tag is what alertView_itemSelectWithIndex uses to tell the choosers apart, as all of them
// report to this screen.
void SelectRoleViewController::showChooser(int tag, const std::string& title,
                                           std::vector<std::string> pictures,
                                           const std::vector<std::string>& rows, std::size_t selected) {
    auto chooser = CommonAlertView::initWithTitle_Images_Contents(title, std::move(pictures), rows);
    chooser->setTag(tag);
    chooser->setSelectedIndex(static_cast<int>(selected));
    chooser->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    chooser->show();
}

void SelectRoleViewController::selectRoleClicked(ui::Control& /*sender*/) {
    // The order of the rows matters: the callback takes position 0 as teacher and any other as
    // parent.
    showChooser(kRoleChooserTag, "请选择您的角色", {"laoshi_03.png", "jiazhang_03.png"},
                {kSelectRoleTeacher, kSelectRoleParent}, isTeacher_ ? 0 : 1);
}

void SelectRoleViewController::selectGradeClicked(ui::Control& /*sender*/) {
    gradeNameArray_.clear();
    for (const auto& grade : gradeList_) {
        gradeNameArray_.push_back(grade.name);
    }
    showChooser(kGradeChooserTag, "请选择年级", {kSelectRoleListPicture}, gradeNameArray_,
                selectedGrade_.value_or(0));
}

void SelectRoleViewController::selectClassClicked(ui::Control& /*sender*/) {
    const auto* grade = selectedGradeModel();
    // Copies the classes the chooser is about to list, so that the picked position can be checked
    // against what was shown.
    classList_ = grade ? grade->classList : std::vector<ClassListModel>{};
    if (classList_.empty()) {
        showTip("没有班级");
        return;
    }
    classNameArray_.clear();
    for (const auto& schoolClass : classList_) {
        classNameArray_.push_back(schoolClass.name);
    }
    showChooser(kClassChooserTag, "请选择班级", {kSelectRoleListPicture}, classNameArray_,
                selectedClass_.value_or(0));
}

void SelectRoleViewController::alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) {
    // A negative index names no row, and converted to an unsigned position it would become a huge
    // one.
    if (index < 0) {
        return;
    }
    const auto position = static_cast<std::size_t>(index);
    switch (alertView.tag()) {
        case kRoleChooserTag:
            isTeacher_ = position == 0;
            roleView()->rightButton()->setTitle(isTeacher_ ? kSelectRoleTeacher : kSelectRoleParent);
            break;
        case kGradeChooserTag:
            selectGrade(position);
            break;
        case kClassChooserTag:
            // Checked here because selectClass takes the index as it is, while selectGrade checks
            // its own.
            if (position < classList_.size()) {
                selectClass(position);
            }
            break;
        default:
            break;
    }
}

void SelectRoleViewController::confirmClicked(ui::Control& /*sender*/) {
    if (isSelectRole_) {
        requestItemInfoList();
    } else {
        pustToSelectRole();
    }
}

void SelectRoleViewController::pustToSelectRole() {
    const auto* schoolClass = selectedClassModel();
    if (!schoolClass) {
        showTip("请选择班级");
        return;
    }
    // Not null here: selectedClassModel returns a class only when a grade is chosen too.
    const auto* grade = selectedGradeModel();
    auto& model = RegisterModel::shared();
    model.setGradeId(grade->gradeId);
    model.setClassId(schoolClass->classId);
    // Joined without separators, so a school 第一小学 with grade 一年级 and class 2班 gives 第一小学一年级2班. The
    // record is filled before the push because the role step reads this name for its card and the
    // grade id for its request.
    model.setClassName(model.schoolName() + grade->name + schoolClass->name);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(initWithIsSelectRole(true), true);
    }
}

void SelectRoleViewController::requestItemInfoList() {
    showWaitingView();
    HttpConnctionManager::sharedInstance().getItemInfoList_Grade_successedBlock_failedBlock(
        isTeacher_ ? "1" : "2", RegisterModel::shared().gradeId(),
        joinClassFlowReply(selfAs(this), &SelectRoleViewController::itemInfoReply),
        joinClassFlowFailure(selfAs(this), &SelectRoleViewController::networkFailed));
}

void SelectRoleViewController::itemInfoReply(const nlohmann::json& reply) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply, "desc"));
        return;
    }
    // The value lookup throws on anything but an object, so other replies are replaced by null
    // first, as is a missing list.
    auto entries = ItemInfoModel::parsingItemInfoListWithList(
        reply.is_object() ? reply.value("list", nlohmann::json()) : nlohmann::json());
    if (entries.empty()) {
        showTip("请求数据为空");
        return;
    }
    if (const auto navigation = navigationController()) {
        // The role goes along as an argument because this screen does not write it to the joining
        // record.
        navigation->pushViewController(
            JoinInfoViewController::initWithInfoList_isTeacher(std::move(entries), isTeacher_), true);
    }
}

void SelectRoleViewController::networkFailed() {
    removeWaitingView();
    showTip("网络异常");
}

}  // namespace lumesca
