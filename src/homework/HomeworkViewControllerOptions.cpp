/*
 * Lets the user pick a send time, opens the template lists and saves the typed body as a template.
 * The date picker is built on first use, and each change of it writes one moment into
 * timingDateStr and timingStr, which the sending code reads. Saving goes through a name panel:
 * saveModelBtnActionDelegate shows it, and its confirm callback checks first the name and then the
 * body before making the request. This controller is the delegate of both the panel and the
 * template lists.
 */
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DateExtensions.h"
#include "foundation/StringOperations.h"
#include "foundation/Utf16.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/ApplyReasonView.h"
#include "widgets/CommonAlertView.h"

// The send time, the template screens and saving the body as a template.
namespace lumesca {
namespace {

// Counted in UTF-16 units. The refusal text in the confirm callback spells out the same number, so
// both have to change together.
constexpr std::size_t kComposerTemplateTitleLimit = 10;

}  // namespace

// ---- Send time ----

const std::shared_ptr<ui::DatePicker>& HomeworkViewController::timingDatePickerView() {
    // The first call builds the picker, hidden and already in the view; later calls return that
    // same one. Code that uses timingDatePicker directly therefore relies on this accessor having
    // run before.
    if (!timingDatePicker) {
        const auto& screen = ui::Screen::main();
        // On a screen 667 high the picker spans 402 to 618, which leaves 49 below it.
        timingDatePicker = ui::make<ui::DatePicker>(ui::Rect{0, screen.height() - 265, screen.width(), 216});
        timingDatePicker->setBackgroundColor(ui::Color::white(0.7372549));
        timingDatePicker->setAccessibilityLabel("定时发送时间");
        const os::Seconds now = os::now();
        timingDatePicker->setDate(now);
        timingDatePicker->setMinimumDate(now);
        timingDatePicker->setMode(ui::DatePickerMode::DateAndTime);
        timingDatePicker->addTarget(selfAs(this), &HomeworkViewController::timingDatePickerAction,
                                    ui::ControlEvent::ValueChanged);
        timingDatePicker->setHidden(true);
        view()->addSubview(timingDatePicker);
    }
    return timingDatePicker;
}

void HomeworkViewController::showTimingDatePicker() {
    timingDatePickerView()->setHidden(false);
    hiddenKeyboardBtn()->setHidden(false);
    view()->bringSubviewToFront(hiddenKeyboardBtn());
    // The picker is raised last. Done the other way round, the keyboard-hiding button would lie
    // above it and take the touches wherever the two overlap.
    view()->bringSubviewToFront(timingDatePicker);
}

void HomeworkViewController::timingDatePickerAction(ui::Control&) {
    // The device's own zone, as the phone shows and sends it.
    const os::Seconds picked = timingDatePicker->date();
    // Both strings come from one moment and must change together. The short one is worded into the
    // send confirmation, and its being empty selects the wording for an immediate send; the long
    // one, with the year, goes out with the request.
    timingDateStr = DateExtensions::stringWithFormat(picked, "MM-dd HH:mm");
    timingStr = DateExtensions::stringWithFormat(picked, "yyyy-MM-dd HH:mm");
    reloadForm();
}

// Returns a bar that is not yet in any view, so the caller has to place it. At a width of 375, the
// cancel button covers 0 to 60 and the done button 315 to 375.
std::shared_ptr<ui::View> HomeworkViewController::timingDatePickerToolBar() {
    constexpr double kBarHeight = 44;
    constexpr double kItemWidth = 60;
    const double width = ui::Screen::main().width();
    auto bar = ui::make<ui::View>(ui::Rect{0, 0, width, kBarHeight});
    auto cancel = ui::make<ui::Button>(ui::Rect{0, 0, kItemWidth, kBarHeight});
    cancel->setTitle("取消");
    cancel->addTarget(selfAs(this), &HomeworkViewController::cancelBarBtnAction,
                      ui::ControlEvent::TouchUpInside);
    bar->addSubview(cancel);
    // The room between the two is the bar's flexible space.
    auto done = ui::make<ui::Button>(ui::Rect{width - kItemWidth, 0, kItemWidth, kBarHeight});
    done->setTitle("完成");
    done->addTarget(selfAs(this), &HomeworkViewController::doneBarBtnAction, ui::ControlEvent::TouchUpInside);
    bar->addSubview(done);
    return bar;
}

// Only asks. The chosen time stays as it is here, and the alert's tag tells the answer apart from
// that of the send confirmation.
void HomeworkViewController::timingCancelBtnDelegate(ui::Control&) {
    if (timingStr.empty()) {
        return;
    }
    showAlert(kCancelTimingAlertTag, "提示信息", "是否确定取消定时", "取消", "确定");
}

// ---- Templates ----

void HomeworkViewController::openTemplates() {
    auto& registry = ui::ClassRegistry::shared();
    std::shared_ptr<ui::ViewController> lists[4];
    const char* const kinds[] = {"1", "2", "3", "14"};
    for (std::size_t index = 0; index < 4; ++index) {
        lists[index] = registry.create<ui::ViewController>("ChooseModeViewController");
        // The screens are created by class name, so this code knows them only through
        // HomeworkTemplateEntry. A list that does not offer that interface is left without a type
        // or delegates.
        if (auto entry = std::dynamic_pointer_cast<HomeworkTemplateEntry>(lists[index])) {
            entry->initWithTemplateType(kinds[index]);
            entry->setDelegate(std::weak_ptr<ChooseModeViewControllerDelegate>(selfAs(this)));
            entry->setHomeworkDelegate(std::weak_ptr<HomeworkDelegate>(selfAs(this)));
        }
    }
    auto tabs = registry.create<ui::ViewController>("ModelTabController");
    if (!tabs || !navigationController()) {
        return;
    }
    int startIndex = 0;
    if (smsMessageTypeStr == "2") {
        startIndex = 1;
    } else if (smsMessageTypeStr == "3") {
        startIndex = 2;
    } else if (smsMessageTypeStr == "1") {
        startIndex = 3;
    }
    if (auto entry = std::dynamic_pointer_cast<HomeworkTemplateEntry>(tabs)) {
        entry->initwithV1_V2_V3_V4_index(lists[0], lists[1], lists[2], lists[3], startIndex);
    }
    navigationController()->pushViewController(tabs, true);
}

void HomeworkViewController::saveModelBtnActionDelegate(ui::Control&) {
    // Ends the editing, so that the body a template is saved with is the one typed so far.
    if (homeworkContent) {
        homeworkContent->resignFirstResponder();
    }
    if (!saveModelView) {
        saveModelView = ui::make<ApplyReasonView>();
        saveModelView->setDelegate(std::weak_ptr<ApplyReasonViewDelegate>(selfAs(this)));
        saveModelView->setHidden(true);
        view()->addSubview(saveModelView);
    }
    // The panel is kept between uses, so its frame is taken from the view again at each opening,
    // and it is raised above subviews added since the last one.
    saveModelView->setFrame(view()->frame());
    saveModelView->setHidden(false);
    view()->bringSubviewToFront(saveModelView);
    saveModelView->creatSaveModelViewItem("请输入模板名称");
}

// Returns the body, or nothing with the reason in refusal, which is left untouched on success.
// Length is measured in UTF-16 units, as in the check before sending, so an emoji outside the
// basic plane counts as two.
std::optional<std::string> HomeworkViewController::templateBodyToSave(std::string& refusal) const {
    const std::string body = homeworkContent ? homeworkContent->text() : std::string();
    const std::size_t length = Utf16::length(body);
    if (length == 0 || length > static_cast<std::size_t>(kMaxContentLength)) {
        refusal = "模板内容不得超过500个字并且不为空";
        return std::nullopt;
    }
    return body;
}

void HomeworkViewController::sureBtnActionApplyReasonViewDelegate_textViewContent(
    const std::shared_ptr<ui::Button>&, ui::TextView& nameField) {
    saveModelView->setHidden(true);
    const std::string title = nameField.text();
    // Only the count uses the text returned by removeBlankSpace; the request below carries the
    // title as it was typed.
    const std::size_t titleLength = Utf16::length(StringOperations::removeBlankSpace(title));
    if (titleLength == 0 || titleLength > kComposerTemplateTitleLimit) {
        showTip("标题不得超过10个字并且不为空");
        return;
    }
    std::string refusal;
    const auto body = templateBodyToSave(refusal);
    if (!body) {
        showTip(refusal);
        return;
    }
    // The template is TemplateChanges' to keep; the composer, when it still shows, only tells how it went.
    const std::weak_ptr<HomeworkViewController> weak = selfAs(this);
    // A reply that arrives may still be a refusal, so the success callback tests its status and
    // shows the server's reason. The other callback has no reply to quote and shows the general
    // failure text.
    HttpConnctionManager::sharedInstance().templateSave_templateText_templateType_successBlock_failedBolck(
        title, *body, templateTypeToSave(),
        [weak](const nlohmann::json& reply) {
            if (const auto self = weak.lock()) {
                self->showTip(isReplySuccess(reply) ? std::string("保存成功") : replyRefusalText(reply));
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto self = weak.lock()) {
                self->showTip(kRequestFailed);
            }
        });
    saveModelView->setHidden(true);
}

void HomeworkViewController::cancelBtnActionApplyReasonViewDelegate(const std::shared_ptr<ui::Button>&) {
    saveModelView->setHidden(true);
}

}  // namespace lumesca
