/*
 * Builds the ordered entry list for a home grid from a child record and a city name. Without a
 * child it returns five fixed entries; with one it puts the child's own entries first, adds the
 * course shop by grade and ends with the partner apps. Nothing is cached, so each call returns new
 * items.
 */
#include "frame/MainParentViewControllerItems.h"

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "frame/MainViewControllerItems.h"
#include "screens/CollectionItem.h"

namespace lumesca {
namespace {

using Items = MainViewControllerItems;

std::shared_ptr<CollectionItem> parentItemsEntry(const std::string& icon, const std::string& title,
                                                 bool isApp) {
    auto item = std::make_shared<CollectionItem>();
    item->iconName = icon;
    item->itemTitle = title;
    item->isApp = isApp;
    return item;
}

}  // namespace

std::vector<std::shared_ptr<CollectionItem>> MainParentViewControllerItems::itemsFor(
    const LoginUserChildrenInfoDTO* child, const std::string& cityName) {
    // Each lambda makes a fresh item, so both lists below share one definition of an entry without
    // sharing the object.
    auto courseShop = [] { return parentItemsEntry("home_kxzx", Items::kCourseShopTitle, false); };
    auto featuredApp = [] {
        return parentItemsEntry(Items::kFeaturedAppIcon, Items::kFeaturedAppTitle, true);
    };
    auto syncClass = [] { return parentItemsEntry("home_tbkt", Items::kSyncClassTitle, true); };
    auto parentSchool = [] { return parentItemsEntry("home_jzxt", kParentSchoolTitle, true); };
    auto prizeCenter = [] { return parentItemsEntry("lingjiangzhongxin", Items::kPrizeCenterTitle, false); };

    if (!child) {
        return {courseShop(), featuredApp(), syncClass(), parentSchool(), prizeCenter()};
    }
    std::vector<std::shared_ptr<CollectionItem>> items{
        parentItemsEntry("home_jxhd", kHomeSchoolTitle, false),
        parentItemsEntry("home_kcb", kTimetableTitle, false),
        parentItemsEntry("dishipindao", Items::cityChannelTitle(cityName), false),
        prizeCenter(),
        parentItemsEntry("dierjiazhang", kSecondParentTitle, false),
    };
    // The grade is wrapped in a one-key object so that integerForKey can turn it into a number.
    // Grade 15 gives nine entries with the course shop sixth; grade 14 gives eight.
    if (integerForKey(nlohmann::json{{"gradeid", child->gradeid}}, "gradeid") >= kCourseShopGrade) {
        items.push_back(courseShop());
    }
    items.push_back(featuredApp());
    items.push_back(syncClass());
    items.push_back(parentSchool());
    return items;
}

}  // namespace lumesca
