/*
 * Loads the packages of type_ and shows them as rows. init() wires the table, subscribes to course
 * updates and makes the first request; each update leads back to requestData(). A reply either
 * replaces dataList_ or shows the refusal, then reloads the table, whose data source methods read
 * dataList_. Cells, row height and the opened page all take the same type_, so a subclass that
 * sets another one changes them together.
 */
#include "courseshop/ComboMainViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseShopScreenEntry.h"
#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr std::int64_t kComboListClosingResult = -2;

}  // namespace

LUMESCA_REGISTER_CLASS(ComboMainViewController)

ComboMainViewController::ComboMainViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Plain, false, false, false)) {}

ComboMainViewController::~ComboMainViewController() = default;

void ComboMainViewController::init() {
    SpeRefreshAndLoadViewController::init();
    // pageTitle() is virtual and is called here instead of in the constructor, where a subclass's
    // override would not yet be reached.
    setTitle(pageTitle());
    const auto self = selfAs(this);
    // The table gets weak pointers, as the controller holds the table and strong ones would keep
    // both alive.
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setShowsVerticalScrollIndicator(false);
    followOwner(CourseShopNotifications::kCourseUpdate, nullptr,
                [weak = std::weak_ptr<ComboMainViewController>(self)](const nlohmann::json&) {
                    if (const auto list = weak.lock()) {
                        list->kxUpdateNotification();
                    }
                });
    // Comes last, so the table is wired and updates are followed before the first reply can
    // arrive.
    requestData(true);
}

void ComboMainViewController::kxUpdateNotification() {
    requestData(true);
}

void ComboMainViewController::requestData(bool) {
    showWaitingView();
    // One ticket is bound to both the success and the failure handler, so the two belong to the
    // same request and a newer one supersedes them together.
    const auto ticket = packagesRequest_.ask();
    const std::weak_ptr<ComboMainViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getIndexDataWithType_zhyjyear_successBlock_failedBlock(
        type_, "",
        ticket.bind(weak,
                    [weak](ComboMainViewController& list, const nlohmann::json& reply) {
                        list.removeAllWaitingView();
                        if (isReplySuccess(reply)) {
                            // Only a successful reply replaces the list; after a refusal the rows
                            // loaded earlier stay.
                            list.dataList_ = KXComboModel::parsingModelWithResultDict(reply)->lastsaies;
                        } else {
                            list.showTip(replyRefusalText(reply, "desc"));
                            if (integerForKey(reply, "result") == kComboListClosingResult) {
                                // The wait matches the tip's one second, so the reason can be read
                                // before the screen goes. The inner lambda captures the weak
                                // pointer, as the screen may be gone by then.
                                os::dispatch_after(kCloseDelay, AccountScope::current().bind([weak] {
                                    const auto closing = weak.lock();
                                    const auto navigation =
                                        closing ? closing->navigationController() : nullptr;
                                    // Within that second the user may have left or opened another
                                    // screen; popping without this check would remove whichever
                                    // screen is on top.
                                    if (navigation && navigation->topViewController() == closing) {
                                        navigation->popViewController(true);
                                    }
                                }));
                            }
                        }
                        list.reloadDeals();
                    }),
        ticket.bind(weak, [](ComboMainViewController& list, const ApiOperationPtr&, const ApiError&) {
            // The waiting view is taken down on this path too, or it would stay over the list
            // after a network failure. The rows are left as they were.
            list.removeAllWaitingView();
            list.showTip(kNetworkFailure);
        }));
}

void ComboMainViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kTipSeconds);
}

void ComboMainViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    // Takes a null screen or a missing navigation controller quietly, so didSelectRow() can pass
    // on what the registry returned without checking it.
    if (const auto navigation = navigationController(); navigation && screen) {
        navigation->pushViewController(screen, true);
    }
}

int ComboMainViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(dataList_.size());
}

std::shared_ptr<ui::TableViewCell> ComboMainViewController::cellForRow(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<KXComboCell>(table.dequeueReusableCell(kCellId));
    if (!cell) {
        cell = KXComboCell::initWithType_reuseIdentifier(type_, kCellId);
    }
    // Set for new and recycled cells alike, and weakly, so a cell does not keep the screen alive.
    cell->delegate = std::weak_ptr<KXComboDelegate>(selfAs(this));
    // numberOfRows() counts the same vector, so the row is in range as long as each change of
    // dataList_ is followed by a reload; at() would throw on a stale index instead of reading past
    // the end.
    cell->setModel(dataList_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> ComboMainViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return KXComboCell::getHeightWithType(type_);
}

void ComboMainViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, false);
    const auto& resource = dataList_.at(static_cast<std::size_t>(indexPath.row));
    auto bundle = ui::ClassRegistry::shared().createController("KXMutiViewController");
    // The page is made by its class name, so its parameters go in through the entry interface.
    // This has to happen before the push, and a page without that interface is pushed without
    // them.
    if (const auto entry = std::dynamic_pointer_cast<CourseShopScreenEntry>(bundle)) {
        entry->initWithResId_type(resource->res_id, type_);
    }
    pushScreen(bundle);
}

}  // namespace lumesca
