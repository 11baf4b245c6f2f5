/*
 * Lets the user pick a city, find a school in it and go on to joining a class. The city reply
 * builds the form on first arrival, takes the first city if none is chosen and starts a school
 * search. Each school list is remembered with the city it was asked for, and it counts only while
 * that city is still the chosen one. The next button matches the typed name against that list,
 * asks for the school's grades and opens the class screen with them. Chosen ids and names go into
 * the shared RegisterModel along the way.
 */
#include "account/NewOrderViewController.h"

#include <algorithm>
#include <cmath>

#include "account/FormBackgroundTap.h"
#include "account/JoinClassNewViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/PlaceholderInBlack.h"
#include "account/RegisterListModels.h"
#include "account/RegisterModel.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(NewOrderViewController)

namespace {

// A share of the screen height: 0.079 gives rows of about 44.9 points on a screen 568 high and
// about 52.7 on one 667 high.
constexpr double kOrderCityRowRatio = 0.079;
constexpr double kOrderKeyboardHeight = 216;
constexpr double kOrderKeyboardMargin = 35;
constexpr double kOrderShiftAllowance = 82;
constexpr double kOrderShortScreenHeight = 568;
constexpr double kOrderMoveDuration = 0.3;

std::vector<nlohmann::json> entriesOf(const nlohmann::json& reply) {
    // The object check comes first because value() throws on JSON that is not an object. A missing
    // list, or one that is not an array, gives an empty vector.
    const auto list = reply.is_object() ? reply.value("list", nlohmann::json()) : nlohmann::json();
    return list.is_array() ? list.get<std::vector<nlohmann::json>>() : std::vector<nlohmann::json>{};
}

std::shared_ptr<ui::Label> makeOrderLabel(ui::Rect frame, const std::string& text, const std::string& colour,
                                          double fontSize) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(ui::Color::hex(colour));
    label->setFont(ui::Font::system(fontSize));
    return label;
}

}  // namespace

void NewOrderViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("自助开通Lumesca");
    view()->setBackgroundColor(ui::Color::white());
    // A new pass must not inherit the school, grade, class or relation an earlier one chose.
    RegisterModel::shared().clearChoices();
    requestData();
}

void NewOrderViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

void NewOrderViewController::requestData() {
    // The callbacks get a weak pointer, so a pending request does not keep this screen alive.
    std::weak_ptr<NewOrderViewController> weakSelf = selfAs(this);
    // The city row and the search icon ask again while no city came: only the latest answer is taken.
    const auto ticket = citySearch_.ask();
    HttpConnctionManager::sharedInstance().getCorvathCityWithsuccessBlock_failedBolck(
        ticket.bind(weakSelf,
                    [](NewOrderViewController& self, const nlohmann::json& reply) { self.cityReply(reply); }),
        ticket.bind(weakSelf, [](NewOrderViewController& self, const ApiOperationPtr&,
                                 const ApiError& error) { self.showTip(requestFailureTip(error), 2); }));
}

void NewOrderViewController::cityReply(const nlohmann::json& reply) {
    // A refused reply leaves the city lists as they were, but the form is still built below, with
    // an untitled city row if no city is known.
    if (isReplySuccess(reply)) {
        parseResultWithArray(reply.value("list", nlohmann::json()));
    }
    // The form is built once; later replies only refresh the data. It must exist before
    // ensureCity, because choosing a city writes the title of the city row.
    if (!cityView_) {
        setUI();
    }
    // Without a city there is nothing to search in; the search icon and the city row ask for them again.
    if (ensureCity()) {
        requsetSchoolNameWithCityID_Info(citySelectID_, schoolView_->text());
    }
}

void NewOrderViewController::parseResultWithArray(const nlohmann::json& cities) {
    // cityArr_ and cityNameArray_ are filled in step, so one index fits both. The chooser shows
    // the names, and the row picked is used to read the id from cityArr_.
    cityArr_ = cities.is_array() ? cities.get<std::vector<nlohmann::json>>() : std::vector<nlohmann::json>{};
    cityNameArray_.clear();
    for (const auto& city : cityArr_) {
        cityNameArray_.push_back(registerStringForKey(city, "city_name"));
    }
}

void NewOrderViewController::praseSchoolNameWithArray(const nlohmann::json& schools) {
    // The same pairing as for the cities: a position in schoolNameArray_ is also the position of
    // that school's entry in schoolArr_.
    schoolArr_ =
        schools.is_array() ? schools.get<std::vector<nlohmann::json>>() : std::vector<nlohmann::json>{};
    schoolNameArray_.clear();
    for (const auto& school : schoolArr_) {
        schoolNameArray_.push_back(registerStringForKey(school, "school_name"));
    }
}

// Returns true if a city is chosen, first taking city 0 when none is and the list has entries. A
// choice made earlier is kept.
bool NewOrderViewController::ensureCity() {
    if (!citySelectID_.empty()) {
        return true;
    }
    if (cityArr_.empty()) {
        return false;
    }
    chooseCity(0);
    return true;
}

void NewOrderViewController::setUI() {
    // Positions are worked out from the screen width, and each part is placed below the one before
    // it, so a change of height further up moves the rest down.
    const double width = ui::Screen::main().width();
    const double rowHeight = kOrderCityRowRatio * ui::Screen::main().height();

    auto logo = ui::make<ui::ImageView>(ui::Rect{(width - 131) / 2, 94, 131, 31});
    logo->setImage(ui::Image::named("cvnu_logo.png"));
    view()->addSubview(logo);

    auto slogan =
        makeOrderLabel({15, logo->frame().maxY() + 20, width - 30, 20}, "Lumesca,和你一起成长", "00A67E", 17);
    slogan->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(slogan);
    auto greeting = makeOrderLabel({(width - 131) / 2 - 40, slogan->frame().maxY() + 20, 211, 20},
                                   "          亲,欢迎加入Lumesca~", "999b9b", 15);
    view()->addSubview(greeting);
    auto instruction = makeOrderLabel({(width - 131) / 2 - 70, greeting->frame().maxY() + 5, 281, 50},
                                      " 请按界面提示加入班级,即可享受Lumesca服务。", "999b9b", 13);
    instruction->setTextAlignment(ui::TextAlignment::Center);
    instruction->setNumberOfLines(0);
    view()->addSubview(instruction);

    cityView_ = LoginTextView::createSelectTextViewWithFrame(
        {15, instruction->frame().maxY() + 20, width - 30, rowHeight});
    cityView_->setTopLineHidden(true);
    setPlaceholderInBlack(*cityView_->textField(), "选择所在地市");
    cityView_->rightButton()->setTitleColor(ui::Color::black());
    // With no cities the title is left unset. This sets only the title; the matching id is stored
    // when ensureCity or the chooser calls chooseCity.
    cityView_->rightButton()->setTitle(cityNameArray_.empty()
                                           ? std::optional<std::string>()
                                           : std::optional<std::string>(cityNameArray_.front()));
    cityView_->rightButton()->addTarget(selfAs(this), &NewOrderViewController::selectClicked,
                                        ui::ControlEvent::TouchUpInside);
    view()->addSubview(cityView_);

    schoolView_ =
        LoginTextView::createSelectTextViewWithFrame({15, cityView_->frame().maxY(), width - 30, rowHeight});
    schoolView_->setTopLineHidden(true);
    schoolView_->setIsHiddenArrow(true);
    const auto& field = schoolView_->textField();
    setPlaceholderInBlack(*field, "输入所在学校");
    // A select row switches its field off. Here the user types the school, so the field is
    // switched on again and the row's button shrinks to a search icon.
    field->setUserInteractionEnabled(true);
    // Replaces the row as the field's delegate, so that this screen hears when editing starts and
    // can move the view.
    field->setDelegate(selfAs<ui::TextFieldDelegate>(this));
    auto fieldFrame = field->frame();
    // The field lies above the button, so it must end before the icon. On a screen 320 wide the
    // row is 290 wide and the field would otherwise reach 280; at 320 - 105 = 215 wide it ends at
    // 230, clear of the icon that starts at 267.
    fieldFrame.size.width = width - 105;
    field->setFrame(fieldFrame);
    const auto& search = schoolView_->rightButton();
    search->setFrame({width - 30 - 5 - 18, (rowHeight - 18) / 2, 18, 18});
    search->setTitle(std::nullopt);
    search->setImage(ui::Image::named("order_search.png"));
    search->setAccessibilityLabel("搜索");
    search->addTarget(selfAs(this), &NewOrderViewController::searchClicked, ui::ControlEvent::TouchUpInside);
    view()->addSubview(schoolView_);

    redTipLabel_ = ui::make<ui::Label>(ui::Rect{15, schoolView_->frame().maxY() + 10, width - 30, 20});
    redTipLabel_->setTextColor(ui::Color::red());
    view()->addSubview(redTipLabel_);

    nextButton_ = LoginButton::initWithFrame({15, schoolView_->frame().maxY() + 50, width - 30, rowHeight});
    nextButton_->setTitle("下一步");
    nextButton_->addTarget(selfAs(this), &NewOrderViewController::nextBtnClick,
                           ui::ControlEvent::TouchUpInside);
    view()->addSubview(nextButton_);

    // The weak pointer keeps the tap callback from holding this screen alive. A tap on the
    // background both ends editing and undoes the shift made for the keyboard.
    addFormBackgroundTapView(*view(), [weak = std::weak_ptr(selfAs(this))] {
        if (const auto self = weak.lock()) {
            self->view()->endEditing(true);
            self->putViewBack();
        }
    });
}

void NewOrderViewController::requsetSchoolNameWithCityID_Info(const std::string& cityId,
                                                              const std::string& info) {
    std::weak_ptr<NewOrderViewController> weakSelf = selfAs(this);
    const auto ticket = schoolSearch_.ask();
    HttpConnctionManager::sharedInstance().getSchoolListWithCityID_Info_successBlock_failedBolck(
        cityId, info,
        ticket.bind(weakSelf, [cityId](NewOrderViewController& self,
                                       const nlohmann::json& reply) { self.schoolReply(reply, cityId); }),
        ticket.bind(weakSelf, [](NewOrderViewController& self, const ApiOperationPtr&,
                                 const ApiError& error) { self.showTip(requestFailureTip(error), 2); }));
}

void NewOrderViewController::schoolReply(const nlohmann::json& reply, const std::string& cityId) {
    if (!isReplySuccess(reply)) {
        return;
    }
    const auto schools = entriesOf(reply);
    // An empty result only sets the red tip. The earlier list, its names and its city stay in
    // place because the parse below is not reached.
    if (schools.empty()) {
        redTipLabel_->setText("未查到您要找的学校");
        return;
    }
    praseSchoolNameWithArray(nlohmann::json(schools));
    schoolCityID_ = cityId;
    redTipLabel_->setText(" ");
    // The search started by the city reply fills the list quietly. Once the search icon has been
    // tapped, a list that arrives opens the chooser as well.
    if (isClick_) {
        auto chooser =
            CommonAlertView::initWithTitle_Images_Contents("选择学校", std::nullopt, schoolNameArray_);
        chooser->setTag(kSchoolChooserTag);
        chooser->setDelegate(selfAs<CommonAlertViewDelegate>(this));
        chooser->show();
    }
}

// Guards the use of the school list after a change of city. With a list fetched for city "1",
// choosing "2" makes this false until a search for "2" brings schools; going back to "1" makes the
// old list valid again. The empty check stops two unset ids from counting as a match.
bool NewOrderViewController::schoolsAreOfChosenCity() const {
    return !schoolCityID_.empty() && schoolCityID_ == citySelectID_;
}

void NewOrderViewController::selectClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    // A pick-one list closes only on a row: without a city it could never close. As the search icon does,
    // ask for the cities again; their arrival fills the row and lets it open the chooser.
    if (cityNameArray_.empty()) {
        requestData();
        return;
    }
    auto chooser = CommonAlertView::initWithTitle_Images_Contents("选择地市", std::nullopt, cityNameArray_);
    chooser->setTag(kCityChooserTag);
    chooser->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    chooser->show();
}

void NewOrderViewController::searchClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    // Set before the city check on purpose: if the cities have to be fetched first, the search
    // that follows their arrival will then open the chooser the user asked for.
    isClick_ = true;
    if (!ensureCity()) {
        requestData();
        return;
    }
    requsetSchoolNameWithCityID_Info(citySelectID_, schoolView_->text());
}

void NewOrderViewController::chooseCity(std::size_t index) {
    if (index >= cityArr_.size()) {
        return;
    }
    const std::string chosen = registerStringForKey(cityArr_[index], "city_id");
    // Compared before citySelectID_ is overwritten. Picking the same city again leaves a running
    // school search alone.
    if (chosen != citySelectID_) {
        // A school list on its way was asked for the city left: it must not open nor fill the chooser.
        schoolSearch_.dropAll();
    }
    citySelectID_ = chosen;
    RegisterModel::shared().setCityId(citySelectID_);
    // A new city does not start a search or clear the school field; the old list simply stops
    // matching until the search icon is used.
    cityView_->rightButton()->setTitle(cityNameArray_[index]);
}

void NewOrderViewController::alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) {
    // Tested before the cast, which would turn -1 into a huge unsigned number.
    if (index < 0) {
        return;
    }
    const auto position = static_cast<std::size_t>(index);
    // Both choosers report to this one method, and the tag tells which list the index belongs to.
    if (alertView.tag() == kCityChooserTag) {
        chooseCity(position);
    } else if (alertView.tag() == kSchoolChooserTag && position < schoolArr_.size() &&
               schoolsAreOfChosenCity()) {
        schoolView_->setText(schoolNameArray_[position]);
        schoolSelectID_ = registerStringForKey(schoolArr_[position], "school_id");
        schoolSelectName_ = schoolNameArray_[position];
    }
}

void NewOrderViewController::nextBtnClick(ui::Control& /*sender*/) {
    const std::string typed = schoolView_->text();
    if (typed.empty()) {
        showTip("没有输入学校，请输入学校", 2);
        return;
    }
    // The whole name must match exactly; part of a name is not enough. The order of the checks
    // gives an empty field its own message.
    const auto match = std::find(schoolNameArray_.begin(), schoolNameArray_.end(), typed);
    // Another city's list keeps its names until the next search, but none of its schools is in this city.
    isFind_ = match != schoolNameArray_.end() && schoolsAreOfChosenCity();
    if (!isFind_) {
        showTip("找不到您输入的学校名称，请点击查询按钮查询正确的学校名称", 2);
        return;
    }
    const auto position = static_cast<std::size_t>(match - schoolNameArray_.begin());
    // The id is looked up again from the text in the field, because the user may have typed over a
    // school picked in the chooser.
    schoolSelectID_ = registerStringForKey(schoolArr_[position], "school_id");
    schoolSelectName_ = *match;

    showWaitingView();
    std::weak_ptr<NewOrderViewController> weakSelf = selfAs(this);
    HttpConnctionManager::sharedInstance().queryGradeAndClassWithSchool_id_successedBlock_failedBolck(
        schoolSelectID_,
        [weakSelf, schoolId = schoolSelectID_, schoolName = schoolSelectName_](const nlohmann::json& reply) {
            if (const auto self = weakSelf.lock()) {
                self->gradesReply(reply, schoolId, schoolName);
            }
        },
        [weakSelf](const ApiOperationPtr&, const ApiError&) {
            if (const auto self = weakSelf.lock()) {
                // Both outcomes must take the waiting view down; on a reply gradesReply does it
                // before anything else.
                self->removeWaitingView();
                self->showTip("网络异常", 1);
            }
        });
}

void NewOrderViewController::gradesReply(const nlohmann::json& reply, const std::string& schoolId,
                                         const std::string& schoolName) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply), 1);
        return;
    }
    auto& model = RegisterModel::shared();
    // The grades are the school's they were asked for, whatever the row was changed to meanwhile.
    model.setSchoolId(schoolId);
    model.setSchoolName(schoolName);
    // The school is already stored in the model at this point, so it stays there even when no
    // grades are found and the class screen is not opened.
    auto grades = GradeListModel::parsingGradeListWithList(reply.value("gradeList", nlohmann::json()));
    if (grades.empty()) {
        showTip("该校没有年级", 1);
        return;
    }
    auto next = JoinClassNewViewController::initWithGradeList(std::move(grades));
    next->delegate = selfAs<JoinClassViewConreollerDelegate>(this);
    // The heading joins the city title shown on the row and the school name with a space.
    next->className =
        cityView_->rightButton()->title(ui::ControlState::Normal).value_or("") + " " + schoolName;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(next, true);
    }
}

void NewOrderViewController::textFieldDidBeginEditing(ui::TextField& /*textField*/) {
    // Only a screen exactly 568 high moves its content; on others the keyboard leaves the view
    // where it is.
    if (ui::Screen::main().height() != kOrderShortScreenHeight) {
        return;
    }
    // Finds how far the point 82 below the city row sticks out under the space left above the
    // keyboard. With the city row ending at 324.87 and a view 568 high, that is 324.87 + 82 - (568
    // - 216 - 35) = 89.87, cut to 89.
    const double shift =
        std::trunc(cityView_->frame().maxY() + kOrderShiftAllowance -
                   (view()->frame().size.height - kOrderKeyboardHeight - kOrderKeyboardMargin));
    // Zero or less means the rows already fit above the keyboard.
    if (shift <= 0) {
        return;
    }
    const auto screenView = view();
    ui::View::animate(kOrderMoveDuration, [screenView, shift] {
        auto frame = screenView->frame();
        // An absolute position and not a step, so starting to edit again does not push the view up
        // further.
        frame.origin.y = -shift;
        screenView->setFrame(frame);
    });
}

bool NewOrderViewController::textFieldShouldReturn(ui::TextField& textField) {
    putViewBack();
    textField.resignFirstResponder();
    return true;
}

void NewOrderViewController::putViewBack() {
    const auto screenView = view();
    ui::View::animate(kOrderMoveDuration, [screenView] {
        auto frame = screenView->frame();
        // Returns to 0 whatever the shift was, so calling this on a view that never moved does no
        // harm.
        frame.origin.y = 0;
        screenView->setFrame(frame);
    });
}

}  // namespace lumesca
