/*
 * Shows a thank-you line and a return button, and sends both ways of leaving through one method.
 * That method searches the navigation stack for a screen by class name and pops to it, so the
 * screens in between go too, instead of only the top one.
 */
#include "attendance/ParentVoteResultViewController.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

namespace {

constexpr double kVoteThanksTop = 150;
constexpr double kVoteThanksHeight = 30;
constexpr double kVoteThanksButtonHeight = 36;

}  // namespace

ParentVoteResultViewController::ParentVoteResultViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, false, false)) {}

void ParentVoteResultViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    // The base class brings a table that this screen does not fill, so it is hidden and the label
    // and button go straight onto the view.
    tableView()->setHidden(true);
    const double width = ui::Screen::main().width();

    thanksLabel = ui::make<ui::Label>(ui::Rect{0, kVoteThanksTop, width, kVoteThanksHeight});
    thanksLabel->setText(kThanksText);
    thanksLabel->setTextAlignment(ui::TextAlignment::Center);
    thanksLabel->setFont(ui::Font::system(18));
    view()->addSubview(thanksLabel);

    // At width 320 the button is 80 wide and starts at 120, which centres it. The label ends at
    // 150 + 30 = 180, so the button runs from 210 to 246.
    const double buttonWidth = width / 4;
    thankBackBtn = ui::make<ui::Button>(ui::Rect{(width - buttonWidth) / 2, thanksLabel->frame().maxY() + 30,
                                                 buttonWidth, kVoteThanksButtonHeight});
    thankBackBtn->setTitle("返回");
    thankBackBtn->setTitleColor(ui::Color::white());
    thankBackBtn->setBackgroundColor(ui::Color::hex("#3bafda"));
    thankBackBtn->addTarget(selfAs(this), &ParentVoteResultViewController::thankBackBtnAction,
                            ui::ControlEvent::TouchUpInside);
    view()->addSubview(thankBackBtn);
}

void ParentVoteResultViewController::backBtnClicked() { returnToMessageDetail(); }

void ParentVoteResultViewController::thankBackBtnAction(ui::Control& /*sender*/) { returnToMessageDetail(); }

void ParentVoteResultViewController::returnToMessageDetail() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    const auto& stack = navigation->viewControllers();
    const auto detail = std::find_if(stack.begin(), stack.end(), [](const auto& screen) {
        // The null test comes first, so an empty stack entry is passed over and not dereferenced.
        return screen && screen->className() == kMessageDetailClassName;
    });
    if (detail != stack.end()) {
        navigation->popToViewController(*detail, true);
    }
}

}  // namespace lumesca
