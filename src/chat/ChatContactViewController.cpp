// The message-centre tab: construction, appearance, the notice for self-registered users, the help popup
// and the features no control starts.

#include "chat/ChatContactViewController.h"

#include "chat/NewMsgCounters.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/MainDataModel.h"
#include "screens/MainViewControllerLinks.h"
#include "screens/ScreenRoutes.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kMessageCentreTopBar = 64;

// Builds a centred label whose whole text is black, with one range then recoloured as the accent.
// The range counts in the units of AttributedString::length(), not in bytes of the std::string,
// which differ for Chinese text in UTF-8; callers therefore measure their text through
// AttributedString first.
std::shared_ptr<ui::Label> messageCentreCoverLabel(ui::Rect frame, const std::string& text, std::size_t accentFrom,
                                                   std::size_t accentLength) {
    auto label = ui::make<ui::Label>(frame);
    ui::AttributedString attributed(text);
    attributed.addForegroundColor({0, attributed.length()}, ui::Color::black());
    attributed.addForegroundColor({accentFrom, accentLength}, ui::Color::hex("35C3A9"));
    label->setAttributedText(attributed);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

ChatContactViewController::ChatContactViewController()
    : ConversationListViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, false, true)) {}

void ChatContactViewController::init() {
    ConversationListViewController::init();
    // The handlers hold the screen weakly: a notification that arrives after the screen is gone
    // does nothing, and the registration does not keep the screen alive. Both names lead to the
    // same full refresh from the local tables.
    const std::weak_ptr<ChatContactViewController> weak = selfAs(this);
    for (const char* name : {kNewsPushKey, "KEY_NEED_UPDATE_CONTACT"}) {
        observeNotification(name, [weak](const os::Notification&) {
            if (const auto screen = weak.lock()) {
                screen->refreshTableView();
            }
        });
    }
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    setSliderBtn();
}

void ChatContactViewController::viewDidLoad() {
    ConversationListViewController::viewDidLoad();
    setTitle(kTitle);
    // This is a copy taken as the view loads. refreshTableView() filters the group chats against
    // it, so later changes to the shared model's list do not show up here by themselves.
    m_arrHideGroup = MainDataModel::sharedInstance().arrHideGroup();
    view()->setBackgroundColor(ui::Color::hex("EEEEEE"));
}

void ChatContactViewController::viewWillAppear(bool animated) {
    ConversationListViewController::viewWillAppear(animated);
    // Self-registered users stop at the cover: the return skips becomeChatDelegateAndRefresh(), so
    // their appearance starts no refresh of the rows underneath.
    if (LoginUserUtil::isRegister()) {
        showRegisteredCover();
        return;
    }
    becomeChatDelegateAndRefresh();
}

// Merges the pushed data into arrNewMsg and redraws. No table is queried again, because
// cellForRow() works out the class space and home-school counts from arrNewMsg each time it fills
// such a row.
void ChatContactViewController::updateNewMsg(const nlohmann::json& userInfo) {
    NewMsgCounters::updateWithHomeSchool(arrNewMsg, userInfo);
    tableView()->reloadData();
}

std::string ChatContactViewController::timetableUrl() const {
    return MainViewControllerLinks::timetable(LoginUserUtil::userId(), LoginUserUtil::isTeacher() ? 1 : 3);
}

void ChatContactViewController::showRegisteredCover() {
    // viewWillAppear() comes here on each appearance; without this check another cover would be
    // stacked on the previous one every time the tab is shown again.
    if (registeredCover_) {
        return;
    }
    const ui::Rect screen = ui::Screen::main().bounds();
    // The cover starts below the top bar and fills the rest of the screen: on a screen 568 high it
    // is 568 - 64 = 504 high.
    registeredCover_ = ui::make<ui::View>(
        ui::Rect{0, kMessageCentreTopBar, screen.width(), screen.height() - kMessageCentreTopBar});
    registeredCover_->setBackgroundColor(ui::Color::white());
    registeredCover_->setUserInteractionEnabled(true);

    const std::string line = kCoverLine;
    const std::size_t lineLength = ui::AttributedString(line).length();
    auto first = messageCentreCoverLabel({50, (screen.width() - 64) / 2, screen.width() - 100, 80}, line,
                                         lineLength - 10, 7);
    first->setNumberOfLines(0);
    registeredCover_->addSubview(first);

    const std::string help = kCoverHelpLine;
    const std::size_t helpLength = ui::AttributedString(help).length();
    // The accent covers the last four characters, "点击查看", so a new wording of the line must keep
    // its call to tap at the end and four characters long.
    auto second = messageCentreCoverLabel({40, first->frame().maxY() + 5, screen.width() - 80, 20}, help,
                                          helpLength - 4, 4);
    second->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The screen owns the cover, which holds this label and its recognizer. A strong reference in
    // the handler would close that circle and keep the screen from being released.
    tap->addTarget(second.get(), [weak = std::weak_ptr<ChatContactViewController>(selfAs(this))](ui::GestureRecognizer&) {
        if (const auto screen = weak.lock()) {
            screen->tipLabel1Tap();
        }
    });
    second->addGestureRecognizer(tap);
    registeredCover_->addSubview(second);
    view()->addSubview(registeredCover_);
}

void ChatContactViewController::searchBtnClicked() {
    ScreenRoutes::pushClass(*this, "SearchContactViewController");
}

int ChatContactViewController::isActivity(bool showTip) {
    const auto defaults = os::UserDefaults::standard();
    if (defaults->integerForKey("hasLottery") == 0) {
        return 5;
    }
    // The times are compared as text, which gives the right order as long as the clock and the
    // stored dates share one fixed-width form with the year first. The added times make both the
    // first and the last day count in full. A missing end date leaves " 23:59:59", whose leading
    // space sorts before any digit, so a lottery that is not still ahead then counts as over and
    // gives 1.
    const std::string now = LocalTimeUtil::getCurrentTime();
    const std::string start = defaults->stringForKey("lottery_sdate").value_or("") + " 00:00:00";
    const std::string end = defaults->stringForKey("lottery_edate").value_or("") + " 23:59:59";
    int status = 0;
    std::string tip;
    if (now < start) {
        status = 2;
        tip = "活动还未开始";
    } else if (now > end) {
        status = 1;
        tip = "活动已经结束";
    }
    if (showTip && status != 0) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(tip, view(), 1);
    }
    return status;
}

}  // namespace lumesca
