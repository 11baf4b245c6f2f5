/*
 * Decides which entries the home grid offers an account, and works out the red dot of its
 * home-school entry. Account::current() takes a snapshot of the login, and itemsFor turns it into
 * an ordered list without reading the login itself, so the same account gives the same grid.
 * homeSchoolDot works apart from that: it merges message counters into a map the caller keeps
 * between calls.
 */
#include "frame/MainViewControllerItems.h"

#include <algorithm>

#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/NewMsgModel.h"
#include "foundation/ValueText.h"
#include "platform/os/UserDefaults.h"
#include "screens/MainViewControllerLinks.h"

namespace lumesca {
namespace {

using nlohmann::json;

json mainItemsEntry(const char* icon, const std::string& title, const char* subclass,
                    const std::string& param) {
    // The JSON library reads a list of pairs that each start with a string as an object, so this
    // gives a dictionary and not a nested array.
    return {{MainViewControllerItems::kIcon, icon},
            {MainViewControllerItems::kTitle, title},
            {MainViewControllerItems::kSubclass, subclass},
            {MainViewControllerItems::kParam, param}};
}

json mainItemsCourseShop() {
    return mainItemsEntry("home_kxzx", MainViewControllerItems::kCourseShopTitle, "KXNewMainViewController",
                          "");
}

json mainItemsFeaturedApp() {
    return mainItemsEntry(MainViewControllerItems::kFeaturedAppIcon,
                          MainViewControllerItems::kFeaturedAppTitle, "APPDetailViewController", "");
}

json mainItemsSyncClass() {
    return mainItemsEntry("home_tbkt", MainViewControllerItems::kSyncClassTitle, "APPDetailViewController",
                          "");
}

json mainItemsPrizeCenter() {
    return mainItemsEntry("lingjiangzhongxin", MainViewControllerItems::kPrizeCenterTitle,
                          "CustomWebViewViewController", MainViewControllerLinks::prizeCenter());
}

}  // namespace

MainViewControllerItems::Account MainViewControllerItems::Account::current() {
    Account account;
    account.limited = LoginUserUtil::isVisitor() || LoginUserUtil::isRegister();
    account.schoolType = os::UserDefaults::standard()->integerForKey(KEY_SCHOOLTYPE);
    // Without a city name the text is empty, and the channel's caption is then just "频道".
    account.cityName = LoginUserUtil::citynameOfCurrentLoginer().value_or(std::string());
    account.userId = LoginUserUtil::userId();
    return account;
}

std::string MainViewControllerItems::cityChannelTitle(const std::string& cityName) {
    return cityName + "频道";
}

// With class 7 unseen in the map and a list that reports only class 8 at "0", the map becomes 7
// unseen and 8 seen, and the dot stays on.
std::optional<bool> MainViewControllerItems::homeSchoolDot(const json& userInfo,
                                                           std::map<std::string, bool>& unseenByClass) {
    // User info that is not an object ends up at end() as well, so it is treated like a missing
    // "list".
    const auto list = userInfo.is_object() ? userInfo.find("list") : userInfo.end();
    if (list == userInfo.end() || !list->is_array()) {
        return std::nullopt;
    }
    bool noted = false;
    for (const auto& counter : *list) {
        const NewMsgModel model = NewMsgModel::initWithDic(counter);
        // A counter without a count says nothing about what is new.
        if (model.strType != kHomeSchoolCounterType || model.num.is_null()) {
            continue;
        }
        // Only the text "0" means seen; a count with another text marks the class unseen.
        unseenByClass.insert_or_assign(model.strClassId, textForm(model.num) != "0");
        noted = true;
    }
    // Returns nothing even if the map still holds unseen classes, so the caller can tell "no news"
    // from "dot off".
    if (!noted) {
        return std::nullopt;
    }
    return std::ranges::any_of(unseenByClass, [](const auto& entry) { return entry.second; });
}

json MainViewControllerItems::itemsFor(const Account& account) {
    // Limited accounts get these four entries whatever their school type, the course shop
    // included.
    if (account.limited) {
        return json::array(
            {mainItemsCourseShop(), mainItemsFeaturedApp(), mainItemsSyncClass(), mainItemsPrizeCenter()});
    }
    json items = json::array({
        mainItemsEntry("home_fzy", "发作业", "HomeworkViewController", ""),
        mainItemsEntry("home_ftz", "发通知", "SendNotificationViewController", ""),
        mainItemsEntry("home_fpy", "发评语", "SendCommentViewController", ""),
        json{{kIcon, "home_jxhd"}, {kTitle, kHomeSchoolTitle}, {kSubclass, "HomeAndeSchoolViewController"}},
        mainItemsEntry("home_bgdx", "办公短信", "SendOfficeMessageViewController", ""),
        mainItemsFeaturedApp(),
        mainItemsSyncClass(),
        mainItemsEntry("dishipindao", cityChannelTitle(account.cityName), "LocalMainViewController", ""),
        mainItemsPrizeCenter(),
        mainItemsEntry("home_kcb", "课程表", "CustomWebViewViewController",
                       MainViewControllerLinks::teacherTimetable(account.userId)),
    });
    // Type 14 gets ten entries, type 15 eleven. The position is a fixed index, so adding or
    // removing one of the first five entries above means changing the 5 too.
    if (account.schoolType >= kCourseShopSchoolType) {
        // Between the office messages and the featured partner app.
        items.insert(items.begin() + 5, mainItemsCourseShop());
    }
    return items;
}

}  // namespace lumesca
