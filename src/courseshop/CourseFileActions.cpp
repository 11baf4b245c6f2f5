/*
 * Carries out the two things a page can do with a file, play it or open it, and tells the history
 * or the server about it.
 */
#include "courseshop/CourseFileActions.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "courseshop/CourseRecords.h"
#include "courseshop/CourseVideoPlayer.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXDataModel.h"
#include "foundation/LocalTimeUtil.h"
#include "screens/WebViewViewController.h"

namespace lumesca::CourseFileActions {

void playVideo(const std::shared_ptr<ui::ViewController>& presenter, const AttachmentModel& file,
               const CourseModel* course) {
    presentCourseVideo(presenter, file.name, file.file_path);
    // Playing needs no course, but a history entry is made from file and course together, so
    // without one none is written.
    if (course) {
        KXDBManager::addHistoryWithModel(
            *KXDataModel::swichHistoryWithAttachmentModel_andCourseModel(file, *course));
    }
}

void openDocument(const AttachmentModel& file, const char* reportType) {
    WebViewViewController::openOutside(file.file_path);
    // The report is sent after the document was asked to open, and both callbacks are empty: a
    // failed report goes unnoticed by the user.
    HttpConnctionManager::sharedInstance().statisticsData_Time_Desid_successBlock_failedBolck(
        reportType, LocalTimeUtil::getCurrentTime(), resourceIdText(file.myId), [](const nlohmann::json&) {},
        [](const ApiOperationPtr&, const ApiError&) {});
}

const char* downloadTypeOf(const AttachmentModel& file) {
    return file.isBuy ? kBoughtDownloadType : kFreeDownloadType;
}

}  // namespace lumesca::CourseFileActions
