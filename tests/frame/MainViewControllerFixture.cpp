/*
 * Puts a home tab on screen against a loopback gateway with canned replies, and replaces the
 * screens it opens by class name with recorders. SetUp points the configuration at the loopback
 * servers and registers the recorders. A test then calls logIn, which writes the user's records,
 * before showTab, which creates the tab, the navigation stack and the driver. Taps push recorders
 * onto that stack, and pushedScreens reads back from it what they were given.
 */
#include "MainViewControllerFixture.h"

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "appcentre/AppCentreScreenEntry.h"
#include "appcentre/AppModel.h"
#include "campaigns/MainEventManager.h"
#include "city/CityScreenEntry.h"
#include "foundation/GlobalData.h"
#include "foundation/InfoItem.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "frame/MainCollectionView.h"
#include "frame/MainViewControllerBase.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "screens/MainCollectionManager.h"
#include "screens/MainDataModel.h"
#include "support/RealTimeWait.h"
#include "widgets/CycleScrollView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Stands in for a screen of another subsystem: keeps the name it was made under and what it was given.
class MainTabStandInScreen : public ui::ViewController,
                             public HomeSchoolScreenEntry,
                             public CityScreenEntry,
                             public AppCentreScreenEntry {
  public:
    explicit MainTabStandInScreen(std::string registeredName) {
        opened.className = std::move(registeredName);
    }

    // A null child is recorded as JSON null, which differs from a missing key: the key shows that
    // the operation was called at all.
    void initWithChild(std::shared_ptr<LoginUserChildrenInfoDTO> child) override {
        opened.arguments["initWithChild"] = child ? json(child->childrenId) : json();
    }
    void setIsParent(bool isParent) override { opened.arguments["setIsParent"] = isParent; }
    void setDto(std::shared_ptr<LoginUserChildrenInfoDTO> child) override {
        opened.arguments["setDto"] = child ? json(child->childrenId) : json();
    }
    void initWithInfo(const InfoItem& item) override {
        opened.arguments["initWithInfo"] = {{"itemId", item.itemId}, {"itemTitle", item.itemTitle}};
    }
    // The id is taken out of its optional, so app 4002 is recorded as {"setModel": 4002}; a null
    // model or one without an id is recorded as null.
    void setModel(std::shared_ptr<AppModel> model) override {
        opened.arguments["setModel"] = model && model->appId ? json(*model->appId) : json();
    }
    // Both arguments go into one array, so false with null data reads [false, null]. The ordered
    // JSON is a different type from the recorder's, hence the trip through text.
    void initWithFromMyApps_Data(bool fromMyApps, const nlohmann::ordered_json& data) override {
        opened.arguments["initWithFromMyApps_Data"] = {fromMyApps, json::parse(data.dump())};
    }

    OpenedScreen opened;
};

// A screen is recorded only if its class name is listed here; add a name when the tab gains an
// entry whose arguments a test must see.
const char* const kMainTabStandInNames[] = {
    "HomeworkViewController",       "SendNotificationViewController",  "SendCommentViewController",
    "HomeAndeSchoolViewController", "SendOfficeMessageViewController", "APPDetailViewController",
    "LocalMainViewController",      "KXNewMainViewController",         "PHomeAndeSchoolViewController",
    "NewsDetailViewController",     "NewTopicInfoListViewController",  "AppListViewController",
    "MainHongbaoViewController",
};

}  // namespace

void MainViewControllerFixture::SetUp() {
    UiFixture::SetUp();
    // The loopback addresses are in force before the connection manager is reset, so whatever it
    // sets up afterwards reads them and not the usual servers.
    config_.emplace(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    replies_.emplace();
    SqliteDataManager::resetSharedInstance();
    // The message manager is one shared instance that outlives a test, so its timer is stopped
    // here to keep polling out of the recorded calls.
    NewMsgManager::sharedInstance().endTimer();
    MainEventManager::resetForTesting();
    for (const char* name : kMainTabStandInNames) {
        // The factory keeps its own copy of the name, and standIns_ keeps the registration alive
        // until TearDown clears it.
        standIns_.push_back(std::make_unique<ScopedClassRegistration>(
            name, [registered = std::string(name)] { return ui::make<MainTabStandInScreen>(registered); }));
    }
    // These are defaults. A test that wants another reply registers the same command again, and
    // must do so before the tab sends its requests.
    gateway.onCommand("getRollAds", [](const ServerCall&) { return ServerReply::encrypted(adsReply()); });
    gateway.onCommand("getMyApps", [](const ServerCall&) { return ServerReply::encrypted(appsReply()); });
    gateway.onCommand("articles", [](const ServerCall&) { return ServerReply::encrypted(newsReply()); });
    gateway.onCommand("statisticsData", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}});
    });
}

void MainViewControllerFixture::TearDown() {
    // The driver was built on the navigation stack, so it goes first; the stack and its screens
    // then go before the registrations, database and configuration they worked with.
    driver.reset();
    navigation.reset();
    standIns_.clear();
    MainEventManager::resetForTesting();
    replies_.reset();
    SqliteDataManager::resetSharedInstance();
    config_.reset();
    UiFixture::TearDown();
}

// A failed assertion in here leaves only this method, so the calling test still goes on to show
// the tab.
void MainViewControllerFixture::logIn(const Account& account) {
    // The token is derived from the user id, "tok-5001" for the default account, and is stored
    // again below under its own key; both must agree.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", account.userId}, {"token", "tok-" + account.userId}, {"userType", account.userType}}));
    GlobalData::saveToDisk_forKey("tok-" + account.userId, GlobalData::kTokenKey);
    auto defaults = os::UserDefaults::standard();
    defaults->setObject(KEY_REMOTEID, account.userId);
    defaults->setObject(KEY_SCHOOLTYPE, account.schoolType);
    defaults->setObject(KEY_LOGIN_ROLE, account.userType);
    defaults->setObject("cityname", account.cityName);
    LoginUserUtil::setIsVisitor(account.visitor);
    for (const auto& entry : account.children) {
        LoginUserChildrenInfoDTO child;
        child.encodeFromDictionary(entry);
        // Set after decoding, because the entries built by child() carry no parent id.
        child.parentId = account.userId;
        ASSERT_TRUE(SqliteDataManager::sharedInstance().saveUserChildrenInfo(child));
    }
}

// The class id also serves as the remote id and as part of the class name: "31" gives "一年级31班".
json MainViewControllerFixture::child(const std::string& id, const std::string& name,
                                      const std::string& gradeId, const std::string& classId) {
    return {{"id", id},
            {"name", name},
            {"schoolname", "实验小学"},
            {"classname", "一年级" + classId + "班"},
            {"classId", classId},
            {"gradeid", gradeId},
            {"remoteId", classId}};
}

// Call logIn first. The result is null when the class cannot be created as a home tab, whereas a
// wait that runs out only records a failure and still returns the tab.
std::shared_ptr<MainViewControllerBase> MainViewControllerFixture::showTab(const std::string& className,
                                                                           bool untilFilled) {
    auto tab = ui::ClassRegistry::shared().create<MainViewControllerBase>(className);
    if (!tab) {
        return nullptr;
    }
    navigation = ui::make<ui::NavigationController>(tab);
    driver.emplace(navigation);
    // This sees only that the gateway received the three requests; settleReplies below covers the
    // answers.
    EXPECT_TRUE(waitUntil([this] {
        return gateway.lastCall("getRollAds") && gateway.lastCall("getMyApps") &&
               gateway.lastCall("articles");
    }));
    // A test that makes a fetch fail has to pass false, since the part that fetch fills would
    // never appear.
    if (untilFilled) {
        EXPECT_TRUE(waitUntil([&tab] {
            return tab->infoView() && tab->hotAppsView() && !tab->scrPageView()->imageUrls().empty();
        }));
    }
    settleReplies();
    driver->advance(1);
    return tab;
}

bool MainViewControllerFixture::tapEntry(MainCollectionView& grid, const MainCollectionManager& content,
                                         const std::string& title) {
    const auto titles = gridTitles(content);
    const auto& cells = grid.emotionCollectionView();
    const int count = static_cast<int>(titles.size());
    // Cell positions and entry indexes differ, so each position is translated first; one that maps
    // to the count or beyond has no entry and is skipped.
    for (int position = 0; position < cells->numberOfItems(0); ++position) {
        const int index = grid.changeIndex_Count(position, count);
        if (index < count && titles[static_cast<std::size_t>(index)] == title) {
            return cells->tapItem({0, position});
        }
    }
    return false;
}

std::vector<std::string> MainViewControllerFixture::gridTitles(const MainCollectionManager& content) {
    std::vector<std::string> titles;
    for (const auto& item : content.emotions) {
        // A null entry still takes a place, so that indexes into the titles match indexes into the
        // entries, as tapEntry needs.
        titles.push_back(item ? item->itemTitle : "<none>");
    }
    return titles;
}

std::vector<OpenedScreen> MainViewControllerFixture::pushedScreens() const {
    std::vector<OpenedScreen> screens;
    const auto& stack = navigation->viewControllers();
    // Starts at 1 because element 0 is the tab itself. A real screen, such as a web page, is
    // listed by its class name with empty arguments.
    for (std::size_t i = 1; i < stack.size(); ++i) {
        if (auto standIn = std::dynamic_pointer_cast<MainTabStandInScreen>(stack[i])) {
            screens.push_back(standIn->opened);
        } else {
            screens.push_back({stack[i]->className(), json::object()});
        }
    }
    return screens;
}

std::optional<OpenedScreen> MainViewControllerFixture::topScreen() const {
    auto screens = pushedScreens();
    if (screens.empty()) {
        return std::nullopt;
    }
    return screens.back();
}

void MainViewControllerFixture::popToTab() {
    // The clock moves before the pop so that a push still under way can finish, and again after it
    // for the tab's return.
    driver->advance(1);
    navigation->popToRootViewController(false);
    driver->advance(1);
}

bool MainViewControllerFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

void MainViewControllerFixture::settleReplies() {
    EXPECT_TRUE(replies_->waitForEveryReply()) << "a reply never came back";
}

json MainViewControllerFixture::adsReply() {
    // The three banners cover the three kinds of action: a named one, a web address and an empty
    // one.
    return {{"result", "1"},
            {"data",
             {{{"id", "11"}, {"action", "activity"}, {"url", "http://img.test/11.png"}, {"title", "摇红包"}},
              {{"id", "12"},
               {"action", "http://ads.test/12"},
               {"url", "http://img.test/12.png"},
               {"title", "广告"},
               {"monitorParam", "1"}},
              {{"id", "13"}, {"action", ""}, {"url", "http://img.test/13.png"}, {"title", "无链接"}}}}};
}

json MainViewControllerFixture::appsReply() {
    // The ids are text here, while the opened app's model holds a number: "4002" comes back as
    // 4002.
    return {{"result", "1"},
            {"data", {{{"id", "4001"}, {"name", "口算"}}, {{"id", "4002"}, {"name", "听写"}}}}};
}

json MainViewControllerFixture::newsReply() {
    return {{"result", "1"},
            {"msglist",
             {{{"topic_id", "501"},
               {"topic_title", "开学通知"},
               {"topic_img", "a.png"},
               {"time", "2026-09-01 08:00"}},
              {{"topic_id", "502"},
               {"topic_title", "放假安排"},
               {"topic_img", "b.png"},
               {"time", "2026-07-01"}}}}};
}

}  // namespace lumesca::test
