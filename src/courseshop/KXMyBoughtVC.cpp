/*
 * Loads the bought resources when the view loads and hands a successful reply to the inherited
 * list, which groups them by subject. The table callbacks then read the same groups to fill a cell
 * or open a page.
 */
#include "courseshop/KXMyBoughtVC.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/BoughtTableViewCell.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(KXMyBoughtVC)

void KXMyBoughtVC::viewDidLoad() {
    MyBagListViewController::viewDidLoad();
    setTitle(kTitle);
    HttpConnctionManager::sharedInstance().getBoughtList_failedBlock(
        [weak = std::weak_ptr<KXMyBoughtVC>(selfAs(this))](const nlohmann::json& reply) {
            // The reply may come after the screen has closed, so it is checked for being alive
            // first; a refused reply changes nothing.
            if (const auto screen = weak.lock(); screen && isReplySuccess(reply)) {
                screen->showReply(reply, SubjectModel::kBought);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

std::shared_ptr<ui::TableViewCell> KXMyBoughtVC::tableView_cellForRowAtIndexPath(
    GatelegSectionTableView&, const ui::IndexPath& indexPath) {
    auto cell = ui::make<BoughtTableViewCell>();
    cell->delegate = std::weak_ptr<MybagCellBaseDelegate>(selfAs(this));
    // Section picks the subject group and row the item in its boughts. The at() call throws on a
    // row out of range, so row counts must come from the same groups.
    cell->setContent_withIndexPath(
        *groupAt(indexPath.section).boughts.at(static_cast<std::size_t>(indexPath.row)), indexPath);
    return cell;
}

double KXMyBoughtVC::tableView_heightForRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void KXMyBoughtVC::tableView_didSelectRowAtIndexPath(GatelegSectionTableView&,
                                                     const ui::IndexPath& indexPath) {
    const auto& item = *groupAt(indexPath.section).boughts.at(static_cast<std::size_t>(indexPath.row));
    openResourcePage(item.strId, item.strName);
}

}  // namespace lumesca
