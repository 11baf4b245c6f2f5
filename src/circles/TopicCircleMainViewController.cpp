/*
 * Shows the circles as a grouped table in which each circle is a section with one row, so the
 * section number is the index into circles_.rows(). requestData asks circles_ for a page, sends
 * the request and hands a good reply to parsetopicGroup with that same page, so circles_ can tell
 * whether the reply still counts. Success and failure both take down the waiting view and reload
 * the table. viewWillAppear asks for page 1 only when bNeedRefresh was set beforehand.
 */
#include "circles/TopicCircleMainViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "circles/CircleSecondViewController.h"
#include "circles/TopCircleCell.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(TopicCircleMainViewController)

TopicCircleMainViewController::TopicCircleMainViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, true, true, false)) {}

void TopicCircleMainViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& screen = ui::Screen::main();
    tableView()->setFrame({0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    const auto self = selfAs(this);
    // The table gets weak pointers because this screen owns the table; strong ones would form a
    // cycle.
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    tableView()->registerCell(TopCircleCell::kReuseId, [](const std::string& identifier) {
        return ui::make<TopCircleCell>(ui::TableViewCellStyle::Default, identifier);
    });
}

void TopicCircleMainViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
}

void TopicCircleMainViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    if (bNeedRefresh) {
        // Cleared before the request goes out, so one mark leads to one reload, whether or not
        // that request succeeds.
        bNeedRefresh = false;
        requestData(true);
    }
}

void TopicCircleMainViewController::requestData(bool isRefresh) {
    const auto asked = circles_.ask(isRefresh);
    if (!asked) {
        return;  // the footer waits for the refresh on its way
    }
    const auto& page = *asked;
    // Shown only once a page is granted. The early return above starts no request, so no callback
    // would come to take the waiting view down again.
    showWaitingView();
    const std::weak_ptr<TopicCircleMainViewController> weak = selfAs(this);
    // `page` refers into the local `asked`, which is gone when the reply arrives, so the success
    // callback captures a copy. The weak pointer keeps a pending request from holding the screen
    // alive.
    HttpConnctionManager::sharedInstance().getTopicGroup_Page_successBlock_failedBlock(
        kPageSize, page.numberText(),
        page.bind(weak,
                  [page](TopicCircleMainViewController& list, const nlohmann::json& reply) {
                      list.removeWaitingView();
                      // A reply without "data" passes null on, which listFrom turns into an empty
                      // page. A reply with a bad status lands nothing, and the circles shown stay.
                      if (isReplySuccess(reply)) {
                          list.parsetopicGroup(reply.value("data", nlohmann::json()), page);
                      }
                      list.reloadDataAndStopIndicator();
                  }),
        page.bind(weak, [](TopicCircleMainViewController& list, const ApiOperationPtr&, const ApiError&) {
            list.removeWaitingView();
            list.reloadDataAndStopIndicator();
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, list.view(), 1);
        }));
}

bool TopicCircleMainViewController::parsetopicGroup(const nlohmann::json& data, const Circles::Page& page) {
    // The lambda borrows `data`, so it may run only during this call and must not be stored.
    return circles_.land(page, [&data] { return TopCircleModel::listFrom(data); });
}

int TopicCircleMainViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(circles_.rows().size());
}

int TopicCircleMainViewController::numberOfRows(ui::TableView&, int) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> TopicCircleMainViewController::cellForRow(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    // The cast relies on init having registered TopCircleCell under this id; the cell is used
    // below without a null check.
    auto cell = std::dynamic_pointer_cast<TopCircleCell>(
        table.dequeueReusableCell(TopCircleCell::kReuseId, indexPath));
    if (indexPath.section < static_cast<int>(circles_.rows().size())) {
        cell->setModel(circles_.rows()[static_cast<std::size_t>(indexPath.section)]);
    }
    return cell;
}

std::optional<double> TopicCircleMainViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return TopCircleCell::kRowHeight;
}

std::optional<double> TopicCircleMainViewController::heightForHeader(ui::TableView&, int) {
    // Just above zero, so the header takes no visible room; the gap between two circles comes from
    // the 10-point footer.
    return 0.00001;
}

std::optional<double> TopicCircleMainViewController::heightForFooter(ui::TableView&, int) {
    return 10;
}

std::shared_ptr<ui::View> TopicCircleMainViewController::viewForFooter(ui::TableView&, int) {
    // The height repeats the 10 of heightForFooter; change both together.
    return ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), 10});
}

void TopicCircleMainViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Comes before the range check, so the highlight also goes away when the section no longer has
    // a circle.
    table.deselectRow(indexPath, true);
    if (indexPath.section >= static_cast<int>(circles_.rows().size())) {
        return;
    }
    const auto& circle = circles_.rows()[static_cast<std::size_t>(indexPath.section)];
    auto posts = ui::make<CircleSecondViewController>();
    // Title and id are copied before the push, so the post list does not depend on circles_, which
    // a later refresh may replace.
    posts->topicTitle = circle.circleTitle;
    posts->topicID = circle.topicID;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(posts, true);
    }
}

}  // namespace lumesca
