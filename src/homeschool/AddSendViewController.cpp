/*
 * Builds a full-screen menu over a background picture: five entries in a grid of three columns and
 * two rows, with a closing bar along the bottom edge. The layout is computed once from the screen
 * size when the view loads. Each entry is tied to one delegate method by a member pointer, so a
 * single tap handler serves them all. That handler either shows a visitor an alert or calls the
 * method and dismisses the menu.
 */
#include "homeschool/AddSendViewController.h"

#include "foundation/LoginUserUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(AddSendViewController)

namespace {

constexpr double kAddSendMargin = 15;
constexpr double kAddSendIconSide = 60;
constexpr double kAddSendRowGap = 10;
// Distance from the screen's bottom to the top of the first row. Two rows of 110 with a gap of 10
// take 230 of it, which leaves 60: the closing bar's 50 and 10 of space above it. Changing a row
// height or the gap means changing this too.
constexpr double kAddSendFirstRowFromBottom = 290;

}  // namespace

void AddSendViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (navigationBG) {
        navigationBG->setHidden(true);
    }
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    const double height = screen.height();
    view()->setBackgroundColor(ui::Color::white());
    // Added before the other views so that they lie on top of it.
    auto background = ui::make<ui::ImageView>(ui::Image::named("send_home_and_school_bg.jpg"));
    background->setFrame({0, 0, width, height});
    view()->addSubview(background);

    backPreviousView =
        ui::make<ui::Button>(ui::Rect{0, height - kCloseButtonHeight, width, kCloseButtonHeight});
    backPreviousView->setImage(ui::Image::named("Add_Send_Back_Btn_Image"));
    backPreviousView->setAccessibilityLabel("关闭");
    // The menu owns this button and the button holds the handler, so a strong pointer here would
    // form a cycle that keeps the menu alive.
    backPreviousView->addAction(ui::ControlEvent::TouchUpInside,
                                [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
                                    if (const auto menu = weak.lock()) {
                                        menu->dismissViewController(true);
                                    }
                                });
    view()->addSubview(backPreviousView);

    // On a screen 375 wide this is (375 - 30) / 3 = 115, which puts the columns at 15, 130 and
    // 245.
    const double entryWidth = (width - 2 * kAddSendMargin) / 3;
    // On a screen 667 high the rows start at 377 and 497; the second ends at 607, above the
    // closing bar at 617.
    const double firstRow = height - kAddSendFirstRowFromBottom;
    const double secondRow = firstRow + kEntryHeight + kAddSendRowGap;
    const auto at = [&](int column, double y) {
        return ui::Rect{kAddSendMargin + column * entryWidth, y, entryWidth, kEntryHeight};
    };
    using Delegate = AddSendViewControllerDelegate;
    sendHomework = makeEntry(at(0, firstRow), "发作业", "Add_Send_Homework_Image",
                             &Delegate::sendHomeworkBtnActionDelegate);
    sendNotification = makeEntry(at(1, firstRow), "发通知", "Add_Send_Notification_Image",
                                 &Delegate::sendNotificationBtnActionDelegate);
    sendComment = makeEntry(at(2, firstRow), "发评语", "Add_Send_Comment_Image",
                            &Delegate::sendCommentBtnActionDelegate);
    // The second row fills two of its three columns, so the rightmost cell stays empty.
    sendOfficeMessage = makeEntry(at(0, secondRow), "办公短信", "Add_Send_Ofiice_Message_Image",
                                  &Delegate::sendOfficeMessageBtnActionDelegate);
    manageModel = makeEntry(at(1, secondRow), "模板管理", "jxhd_index_mb1.png",
                            &Delegate::manageModelBtnActionDelegate);
}

AddSendViewController::Entry AddSendViewController::makeEntry(const ui::Rect& frame, const std::string& title,
                                                              const std::string& icon, Report report) {
    Entry entry;
    entry.button = ui::make<ui::Button>(frame);
    entry.image = ui::make<ui::ImageView>(ui::Image::named(icon));
    // Centres the icon across the button: 27.5 from each side at a width of 115. Downwards the
    // icon covers 10 to 70 and the title 80 to 105, within the entry height of 110.
    entry.image->setFrame(
        {(frame.size.width - kAddSendIconSide) / 2, 10, kAddSendIconSide, kAddSendIconSide});
    entry.button->addSubview(entry.image);
    entry.label = ui::make<ui::Label>(ui::Rect{0, 10 + kAddSendIconSide + 10, frame.size.width, 25});
    entry.label->setText(title);
    entry.label->setTextAlignment(ui::TextAlignment::Center);
    entry.label->setBackgroundColor(ui::Color::clear());
    entry.button->addSubview(entry.label);
    entry.button->addAction(ui::ControlEvent::TouchUpInside,
                            [weak = std::weak_ptr(selfAs(this)), report](ui::Control& sender) {
                                if (const auto menu = weak.lock()) {
                                    menu->entryTapped(sender, report);
                                }
                            });
    view()->addSubview(entry.button);
    return entry;
}

void AddSendViewController::entryTapped(ui::Control& sender, Report report) {
    // Checked first, so for a visitor the delegate is not called and the dismissal at the end is
    // not reached.
    if (LoginUserUtil::isVisitor()) {
        const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
            "提示", kVisitorText, "确定", std::nullopt);
        alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
        // Over the menu itself: shown over the screen beneath, the alert would sit under the menu, unseen.
        view()->addSubview(alert);
        return;
    }
    // The local shared pointer keeps the delegate alive during the call. If the delegate is
    // already gone, the tap just dismisses the menu.
    if (const auto listener = delegate()) {
        ((*listener).*report)(&sender);
    }
    dismissViewController(false);
}

void AddSendViewController::hideButtons() {
    // The view may not be loaded yet when the presenter calls this.
    view();
    // The entries are filled in viewDidLoad; until then their pointers are null and the calls
    // below would dereference them. These two entries make up the whole second row, so hiding them
    // leaves the first row where it is.
    for (const Entry* entry : {&sendOfficeMessage, &manageModel}) {
        entry->button->setHidden(true);
        entry->image->setHidden(true);
        entry->label->setHidden(true);
    }
}

}  // namespace lumesca
