/*
 * Shows a list of apps in one of two modes. The own-apps mode shows the array handed in and asks
 * the server again only after an order or a cancellation; the other mode loads pages chosen by the
 * filter screen. Both put their rows into apps_, which the table callbacks read, so each change of
 * it is followed by reloadDeals. Refreshes, the filter screen and the grant notifications all end
 * in requestData, which picks the mode.
 */
#include "appcentre/AppListViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppCentreReply.h"
#include "appcentre/AppCentreScreenEntry.h"
#include "appcentre/AppListCell.h"
#include "appcentre/AppSiftViewController.h"
#include "appcentre/ApplicationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(AppListViewController)

AppListViewController::AppListViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, true, false)) {}

AppListViewController::~AppListViewController() = default;

void AppListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto self = selfAs(this);
    // The table gets weak pointers, so it does not keep alive the controller that holds it.
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // Each row draws its own line under it; the table's would lie over it.
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // cellForRow relies on this registration: it casts the dequeued cell to AppListCell and uses
    // the result directly.
    tableView()->registerCell(AppListCell::kReuseId, [](const std::string& identifier) {
        return ui::make<AppListCell>(ui::TableViewCellStyle::Default, identifier);
    });
    const std::weak_ptr<AppListViewController> weak = self;
    // Followed from init, not viewDidLoad, so the list hears of grant changes from the moment it
    // is made.
    followOwners({AppCentreNotifications::kAddOrder, AppCentreNotifications::kCancelOrder}, nullptr,
                 [weak](const nlohmann::json&) {
                     if (const auto list = weak.lock()) {
                         list->ownAppsChanged();
                     }
                 });
}

void AppListViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    m_rightBtn->setFrame({ui::Screen::main().width() - 47, 33, 40, 20});
    m_rightBtn->setTitle(kFilterTitle);
    m_rightBtn->titleLabel()->setFont(ui::Font::system(15));
    // The button shows the filter title alone, so both of its pictures are cleared.
    m_rightBtn->setImage(nullptr);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setHidden(false);
}

void AppListViewController::initWithFromMyApps_Data(bool fromMyApps, const nlohmann::ordered_json& data) {
    isFromMyApps_ = fromMyApps;
    // The ordered and the plain JSON are different types, so the data crosses over as text. A null
    // value arrives as null, which later parses to no apps.
    dataDic_ = nlohmann::json::parse(data.dump());
}

AppSiftViewController& AppListViewController::sift() {
    // The filter screen is made on first use and then kept, so its choices last between visits and
    // requestData can read them even if it was never opened. Its completion block holds the list
    // weakly, because the list owns the filter screen.
    if (!siftVC_) {
        siftVC_ = ui::make<AppSiftViewController>();
        siftVC_->siftCompletionBlock = [weak = std::weak_ptr<AppListViewController>(selfAs(this))] {
            if (const auto list = weak.lock()) {
                list->requestNotification();
            }
        };
    }
    return *siftVC_;
}

void AppListViewController::settingBtnClicked() {
    // Called for its side effect: siftVC_ is null until the first call.
    sift();
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(siftVC_, true);
    }
}

void AppListViewController::requestNotification() {
    // The waiting view goes up first, because in own-apps mode requestData takes it down before it
    // returns.
    showWaitingView();
    requestData(true);
}

void AppListViewController::ownAppsChanged() {
    // The paged list is simply loaded again from its first page. Own apps need a request of their
    // own, since requestData would only show dataDic_ as it stands.
    if (!isFromMyApps_) {
        requestNotification();
        return;
    }
    // The array handed in is what the tab had when it opened the list: an app ordered or unsubscribed since
    // joins or leaves it only as the server says, as it does the tab.
    showWaitingView();
    const auto ticket = myApps_.ask();
    const std::weak_ptr<AppListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getMyAppListWithAppType_SuccessBlock_failedBlock(
        ApplicationViewController::kMyAppsType,
        ticket.bind(weak,
                    [](AppListViewController& list, const nlohmann::json& reply) {
                        list.removeWaitingView();
                        if (!isReplySuccess(reply)) {
                            list.showTip(AppCentreReply::message(reply));
                            return;
                        }
                        const auto apps = AppCentreReply::data(reply);
                        // A good reply without an array counts as no apps and empties the list. A
                        // refusal or a failure leaves dataDic_ and the rows as they were.
                        list.dataDic_ = apps.is_array() ? apps : nlohmann::json::array();
                        // isFromMyApps_ is still set, so this lands the new array without asking
                        // the server again.
                        list.requestData(true);
                    }),
        ticket.bind(weak, [](AppListViewController& list, const ApiOperationPtr&, const ApiError&) {
            list.removeWaitingView();
            list.showTip(kNetworkFailure);
        }));
}

void AppListViewController::requestData(bool refresh) {
    if (isFromMyApps_) {
        setTitle(kMyAppsTitle);
        m_rightBtn->setHidden(true);
        // Loading more lands nothing here, as there is no second page; the steps below still run.
        if (refresh) {
            // The apps handed in are the one page of this list.
            if (const auto page = apps_.ask(true)) {
                apps_.land(*page, AppModel::parsingWithArray(dataDic_).value_or(AppModel::List{}));
            }
        }
        removeWaitingView();
        reloadDeals();
        return;
    }
    // The order matters: filterKey creates siftVC_ if needed, which the request below
    // dereferences, and the switch of filter comes before the page is asked for, so that the page
    // belongs to the new filter.
    if (apps_.switchTo(filterKey())) {
        // Another filter: the apps of the last one go at once, whatever its first page does, and with them
        // what was said of them.
        reloadDeals();
        showSwitchedList();
        showEmptyState();
    }
    const auto page = apps_.ask(refresh);
    if (!page) {
        return;  // the footer waits for the first page on its way, whose landing ends it
    }
    const std::weak_ptr<AppListViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getAppListNewWithPage_period_user_type_pay_state_successBlock_failedBlock(
            page->numberText(), siftVC_->period(), siftVC_->userType(), siftVC_->payState(),
            page->bind(
                weak,
                [page = *page](AppListViewController& list, const nlohmann::json& reply) {
                    list.showPage(reply, page);
                },
                // A reply of a list shown no more ends only the waiting view it was asked with.
                [](AppListViewController& list) { list.removeWaitingView(); }),
            page->bind(weak, [](AppListViewController& list, const ApiOperationPtr&, const ApiError&) {
                // Nothing lands on a failure, so rows already loaded stay on screen under the tip.
                list.reloadDeals();
                list.removeWaitingView();
                list.showTip(kNetworkFailure);
                list.showEmptyState();
            }));
}

std::string AppListViewController::filterKey() {
    const auto& filter = sift();
    // The three choices joined by slashes, such as "a/b/c"; a change in any one of them makes
    // another key and so starts a new list.
    return filter.period() + "/" + filter.userType() + "/" + filter.payState();
}

void AppListViewController::showPage(const nlohmann::json& reply, const AppPages::Page& page) {
    removeWaitingView();
    if (isReplySuccess(reply)) {
        // The parser refers to `reply`, which lives only as long as this call, so it must run
        // inside land. Data that does not parse as a list lands as an empty page.
        apps_.land(page, [&reply] {
            return AppModel::parsingWithArray(AppCentreReply::data(reply)).value_or(AppModel::List{});
        });
    } else {
        showTip(AppCentreReply::message(reply));
    }
    reloadDeals();
    showEmptyState();
}

void AppListViewController::showEmptyState() {
    // Only the server says that nothing matches: a good reply of the filter shown, with no app. A refusal or
    // a failure says so in its tip, and the list stays pullable so that a pull asks again.
    const bool nothingMatches = apps_.hasLanded() && apps_.rows().empty();
    tableView()->setScrollEnabled(!nothingMatches);
    // The label is built only when first needed; later calls just show or hide it.
    if (!nothingMatches && !emptyLabel_) {
        return;
    }
    if (!emptyLabel_) {
        const double width = ui::Screen::main().width();
        emptyLabel_ = ui::make<ui::Label>(
            ui::Rect{0, kNavigationBarHeight, width, ui::Screen::main().height() - kNavigationBarHeight});
        emptyLabel_->setBackgroundColor(ui::Color::white());
        emptyLabel_->setTextAlignment(ui::TextAlignment::Center);
        emptyLabel_->setFont(ui::Font::system(20));
        emptyLabel_->setTextColor(ui::Color::darkGray());
        emptyLabel_->setText(kEmptyText);
        view()->addSubview(emptyLabel_);
    }
    emptyLabel_->setHidden(!nothingMatches);
}

void AppListViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

int AppListViewController::numberOfRows(ui::TableView&, int) {
    // cellForRow and didSelectRow index the same rows with at(), which throws when out of range,
    // so the table must be reloaded whenever they change.
    return static_cast<int>(apps_.rows().size());
}

std::shared_ptr<ui::TableViewCell> AppListViewController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AppListCell>(table.dequeueReusableCell(AppListCell::kReuseId, indexPath));
    cell->setModel(*apps_.rows().at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> AppListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return AppListCell::kRowHeight;
}

void AppListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The row is deselected at once, so it is not still highlighted when the user comes back from
    // the detail page.
    table.deselectRow(indexPath, true);
    openAppCentreApp(*this, apps_.rows().at(static_cast<std::size_t>(indexPath.row)));
}

}  // namespace lumesca
