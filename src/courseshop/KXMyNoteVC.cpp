/*
 * Fetches the user's notes once when the view loads and lists them through the inherited table. A
 * tapped note either opens its resource page or plays its video, and playing also records the
 * video in the local history and announces it, which is how the bag's list of watched videos gets
 * refreshed.
 */
#include "courseshop/KXMyNoteVC.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseVideoPlayer.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXDataModel.h"
#include "courseshop/NotesTableViewCell.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(KXMyNoteVC)
LUMESCA_REGISTER_CLASS(KXMyFavoriteVC)

void KXMyNoteVC::viewDidLoad() {
    MyBagListViewController::viewDidLoad();
    setTitle(kTitle);
    HttpConnctionManager::sharedInstance().getNoteList_failedBlock(
        [weak = std::weak_ptr<KXMyNoteVC>(selfAs(this))](const nlohmann::json& reply) {
            // A reply that comes after the screen has closed, or that reports a refusal, is
            // dropped and the list stays as it is.
            if (const auto screen = weak.lock(); screen && isReplySuccess(reply)) {
                screen->showReply(reply, SubjectModel::kNotes);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

std::shared_ptr<ui::TableViewCell> KXMyNoteVC::tableView_cellForRowAtIndexPath(
    GatelegSectionTableView&, const ui::IndexPath& indexPath) {
    auto cell = ui::make<NotesTableViewCell>();
    cell->delegate = std::weak_ptr<MybagCellBaseDelegate>(selfAs(this));
    cell->setContent_withIndexPath(
        *groupAt(indexPath.section).notes.at(static_cast<std::size_t>(indexPath.row)), indexPath);
    return cell;
}

double KXMyNoteVC::tableView_heightForRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void KXMyNoteVC::tableView_didSelectRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath& indexPath) {
    const auto note = groupAt(indexPath.section).notes.at(static_cast<std::size_t>(indexPath.row));
    // Notes without a video leave here, so the history is untouched by them and strPath is
    // dereferenced below only when hasVideo() holds.
    if (!note->hasVideo()) {
        openResourcePage(note->nId, note->strName);
        return;
    }
    presentCourseVideo(selfAs(this), note->strName, *note->strPath);
    // Stored before the notification goes out, because the bag answers it by reading the history
    // from the database again and would otherwise miss this entry.
    KXDBManager::addHistoryWithModel(*KXDataModel::swichHistoryWithNotesModel(*note));
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kHistoryUpdate);
}

void KXMyFavoriteVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
}

}  // namespace lumesca
