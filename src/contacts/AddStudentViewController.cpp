/*
 * Lays out a student form in code and carries its entries to the server. Loading the view requests
 * the kinship list and builds the rows; the reply fills dicList, the kinship row hands that to a
 * chooser, and the chooser answers through itemIndexChoosed_value. The submit button runs the
 * checks in moreClicked, which calls submit once they pass. Callbacks hold the screen weakly and
 * do nothing once it is gone. classID and className must be set before the view loads, because
 * loading already uses both.
 */
#include "contacts/AddStudentViewController.h"

#include <cstdint>

#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "contacts/ContactCall.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/StringValidation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

constexpr double kAddStudentRowHeight = 40;
// One more than the row height, so a strip of the view's grey background shows between rows as a
// divider.
constexpr double kAddStudentRowPitch = 41;
constexpr double kAddStudentCaptionWidth = 80;
// Fixed, while the rows above are stacked from kNavigationBarHeight. It continues their spacing
// when that height is 64: 64 + 4 * 41 = 228. A new row or pitch must change it too.
constexpr double kAddStudentKinshipY = 228;

std::shared_ptr<ui::Label> addStudentCaption(double y, const char* text) {
    auto caption = ui::make<ui::Label>(ui::Rect{0, y, kAddStudentCaptionWidth, kAddStudentRowHeight});
    caption->setText(text);
    caption->setTextColor(ui::Color::black());
    caption->setFont(ui::Font::system(15));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setBackgroundColor(ui::Color::white());
    return caption;
}

}  // namespace

std::shared_ptr<ui::Button> AddStudentViewController::titleBarButton(const char* title) {
    auto button = ui::make<ui::Button>(ui::Rect{ui::Screen::main().width() - 65, 28, 65, 30});
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    button->setTitleColor(ui::Color(1, 1, 1, 0.5), ui::ControlState::Highlighted);
    button->titleLabel()->setFont(ui::Font::system(16));
    return button;
}

void AddStudentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::hex("DEDEDE"));
    homeButton_ = titleBarButton("提交");
    // The screen owns homeButton_, which keeps its action, so a strong pointer captured here would
    // form a cycle and neither would be freed.
    const std::weak_ptr<AddStudentViewController> weak = selfAs(this);
    homeButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto screen = weak.lock()) {
            screen->moreClicked();
        }
    });
    navigationBG->addSubview(homeButton_);
    requestKinships();
    setUI();
}

void AddStudentViewController::requestKinships() {
    const std::weak_ptr<AddStudentViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getItemInfoList_Grade_successedBlock_failedBlock(
        "2", classID,
        [weak](const nlohmann::json& reply) {
            if (const auto screen = weak.lock()) {
                screen->parseList(reply);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->showTip("获取称呼信息失败，请稍后再试", 1);
            }
        });
}

// A refused reply leaves the current choices alone. An accepted one replaces them whole, so
// without a "list" array there are none. Of two entries with the same id, the later one wins.
void AddStudentViewController::parseList(const nlohmann::json& reply) {
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply), 1);
        return;
    }
    dicList = nlohmann::json::object();
    const auto list = reply.find("list");
    if (list != reply.end() && list->is_array()) {
        for (const auto& element : *list) {
            dicList[stringForKey(element, "id")] = stringForKey(element, "name");
        }
    }
}

void AddStudentViewController::setUI() {
    const double width = ui::Screen::main().width();
    const double fieldWidth = width - kAddStudentCaptionWidth;
    double y = kNavigationBarHeight;
    view()->addSubview(addStudentCaption(y, "班    级"));
    auto classLabel = ui::make<ui::Label>(ui::Rect{kAddStudentCaptionWidth, y, fieldWidth, kAddStudentRowHeight});
    classLabel->setText(className);
    classLabel->setBackgroundColor(ui::Color::white());
    view()->addSubview(classLabel);

    // Each call first moves the shared y down one pitch, so call order is screen order: from a
    // class row at 64, the name lands at 105, the number at 146 and the mobile at 187.
    const auto field = [&](const char* caption, const char* placeholder) {
        y += kAddStudentRowPitch;
        view()->addSubview(addStudentCaption(y, caption));
        auto input = ui::make<ui::TextField>(ui::Rect{kAddStudentCaptionWidth, y, fieldWidth, kAddStudentRowHeight});
        input->setBackgroundColor(ui::Color::white());
        input->setPlaceholder(placeholder);
        input->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(selfAs(this)));
        view()->addSubview(input);
        return input;
    };
    nameField_ = field("学生姓名", "请输入学生姓名");
    iDField_ = field("学生学号", "请输入学生学号");
    telField_ = field("家长手机", "请输入家长手机号码");

    lastestLabel_ = ui::make<ui::Label>(ui::Rect{0, kAddStudentKinshipY, width, kAddStudentRowHeight});
    lastestLabel_->setText(kKinshipCaption);
    lastestLabel_->setTextAlignment(ui::TextAlignment::Left);
    lastestLabel_->setFont(ui::Font::system(15));
    lastestLabel_->setBackgroundColor(ui::Color::white());
    lastestLabel_->setUserInteractionEnabled(true);
    auto arrow = ui::make<ui::ImageView>(ui::Image::named("contact_arrow_right@2x"));
    arrow->setFrame({width - 35, 16, 13, 17});
    lastestLabel_->addSubview(arrow);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    const std::weak_ptr<AddStudentViewController> weak = selfAs(this);
    tap->addTarget(lastestLabel_.get(), [weak](ui::GestureRecognizer&) {
        if (const auto screen = weak.lock()) {
            screen->labelTap();
        }
    });
    lastestLabel_->addGestureRecognizer(tap);
    view()->addSubview(lastestLabel_);
}

// The chooser gets dicList as it stands at the tap; until the kinship reply arrives, that is an
// empty object.
void AddStudentViewController::labelTap() {
    auto chooser = ui::make<ItemChooseViewController>(dicList, "请选择称呼");
    chooser->setDelegate(std::static_pointer_cast<ItemChooseDelegate>(selfAs(this)));
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(chooser, true);
    }
}

// The two halves of the choice are set together: submit sends roleStr, while moreClicked tests
// roleValue and the row shows it.
void AddStudentViewController::itemIndexChoosed_value(const std::string& key, const std::string& value) {
    roleStr = key;
    roleValue = value;
    lastestLabel_->setText("   家长称呼  " + value);
}

// Walks the UTF-8 text by code point; U8_NEXT advances offset itself, so the loop header has no
// step. A malformed sequence comes back negative and is refused like a Han character. "A-102"
// gives true, "学102" gives false.
bool AddStudentViewController::isChinese(std::string_view number) {
    if (number.empty()) {
        return false;
    }
    const auto length = static_cast<std::int32_t>(number.size());
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 character = 0;
        U8_NEXT(number.data(), offset, length, character);
        // Reset for each character, because ICU functions return early when handed a status that
        // already holds an error.
        UErrorCode status = U_ZERO_ERROR;
        if (character < 0 || uscript_getScript(character, &status) == USCRIPT_HAN) {
            return false;
        }
    }
    return true;
}

// The checks stop at the first failure, so one tip shows at a time. kMobilePattern takes a 1 and
// ten more digits, eleven in all. isChinese returns true for an acceptable number, hence the
// negation.
void AddStudentViewController::moreClicked() {
    view()->endEditing(true);
    if (!StringValidation::isValidateWithRegex(telField_->text(), kMobilePattern)) {
        showTip("请输入正确的手机号码", 1);
    } else if (!isChinese(iDField_->text())) {
        showTip("请输入正确的学号", 1);
    } else if (!ContactCall::isNumberPresent(roleValue)) {
        showTip("请选择家长称呼", 1);
    } else {
        submit();
    }
}

// Both callbacks take down the waiting view raised here. The kinship key in roleStr travels in the
// ParentName place. A failed request leaves the entries in the form for another try.
void AddStudentViewController::submit() {
    showWaitingView();
    const std::weak_ptr<AddStudentViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .addStudentDocumentWithClassID_StudentName_StudentID_ParentName_Parenttel_successBlock_failedBlock(
            classID, nameField_->text(), iDField_->text(), roleStr, telField_->text(),
            [weak](const nlohmann::json& reply) {
                const auto screen = weak.lock();
                if (!screen) {
                    return;
                }
                screen->removeWaitingView();
                const auto navigation = screen->navigationController();
                // The server answers without a code: the form closes unless a code says it refused. The tip
                // goes to the screen that stays in view.
                const bool taken = !isReplyRefused(reply);
                // Without a navigation controller there is nothing to pop, so the tip stays on
                // this screen.
                const auto shownOn = taken && navigation ? navigation->view() : screen->view();
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                    taken ? stringForKey(reply, "msg") : replyRefusalText(reply), shownOn, 2);
                if (taken && navigation) {
                    navigation->popViewController(true);
                }
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (const auto screen = weak.lock()) {
                    screen->removeWaitingView();
                    screen->showTip("提交失败", 2);
                }
            });
}

void AddStudentViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

}  // namespace lumesca
