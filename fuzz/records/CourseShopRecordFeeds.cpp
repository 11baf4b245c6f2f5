// The course shop's records: a course with its chapters, files, editions, subjects and sub-packages; the
// three my-bag lists with their coupons; the course videos of the history and the lists; the package and
// last-lecture pages. Each file and note also becomes the history record the shop keeps of it.
#include "RecordFeeds.h"

#include <map>
#include <string>

#include "courseshop/CourseRecords.h"
#include "courseshop/KXComboModel.h"
#include "courseshop/KXDataModel.h"
#include "courseshop/MyBagRecords.h"

namespace reply_records {
namespace {

void courseShopFeedCourse(const nlohmann::json& value) {
    using namespace lumesca;
    const auto course = CourseModel::creatModelWithDictonary(value);
    resourceIdText(course->myId);
    for (const auto& chapter : course->knowledges) {
        resourceIdText(chapter->myId);
        for (const auto& file : chapter->attachments) {
            resourceIdText(file->myId);
            KXDataModel::swichHistoryWithAttachmentModel_andCourseModel(*file, *course);
        }
    }
    const auto downloads = CourseModel::creatFreeModelWithDictonary(value);
    for (const auto& chapter : downloads->knowledges) {
        for (const auto& file : chapter->attachments) {
            requireRecord(!file->isVideo());  // the download form lists documents only
        }
    }
}

void courseShopFeedBag(const nlohmann::json& value) {
    using namespace lumesca;
    // The cart empties the coupon registry before it decodes a reply, so coupons never pile up.
    auto& coupons = DisCountListModel::sharedInstance();
    coupons.removeAll();
    for (const int kind : {SubjectModel::kCart, SubjectModel::kBought, SubjectModel::kNotes}) {
        for (const auto& group : SubjectModel::groupsOfReply(value, kind)) {
            group->itemCount();
            for (const auto& note : group->notes) {
                note->hasVideo();
                KXDataModel::swichHistoryWithNotesModel(*note);
            }
        }
        SubjectModel::initWithDic_Type(value, kind);
    }
    const auto item = CartModel::initWithDic(value);
    for (const auto& [type, couponId] : item->dicDiscount.value_or(std::map<std::string, std::string>{})) {
        requireRecord(coupons.GetDiscount_withId(type, couponId) != nullptr);  // each listed coupon is entered
    }
    DisCountModel::initWithDic(value);
    BoughtModel::initWithDic(value);
    KXDataModel::swichHistoryWithNotesModel(*NotesModel::initWithDic(value));
    coupons.removeAll();
}

void courseShopFeedPackages(const nlohmann::json& value) {
    using namespace lumesca;
    KXDataModel::parsingDataWithResult(value);
    KXDataModel::parsingFreeWatchWithResult(value);
    const auto page = KXComboModel::parsingModelWithResultDict(value);
    for (const auto& year : page->yearinfo) {
        year->isCurrent();
    }
    ComboResModel::parsingModelsWithList(value);
    for (const auto& year : ComboYearModel::parsingModelsWithList(value)) {
        year->isCurrent();
    }
}

}  // namespace

void feedCourseShopRecords(const nlohmann::json& value) {
    courseShopFeedCourse(value);
    courseShopFeedBag(value);
    courseShopFeedPackages(value);
}

}  // namespace reply_records
