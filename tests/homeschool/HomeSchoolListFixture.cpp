#include "HomeSchoolListFixture.h"

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "chat/ChatScreenEntry.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "frame/AppDelegate.h"
#include "homeschool/HomeSchoolMessageListViewController.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/NewMsgManager.h"
#include "homework/HomeworkScreenEntry.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "screens/IMServerManagerInterface.h"
#include "support/RealTimeWait.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Stands in for the detail and chat screens: keeps the name it was made under and what it was given.
class HomeSchoolStandInScreen : public ui::ViewController,
                                public HomeSchoolScreenEntry,
                                public HomeworkScreenEntry,
                                public ChatScreenEntry {
  public:
    // Each setter below files its argument under its own method name, so a call that was not made
    // (no key) differs from one made with an empty string.
    explicit HomeSchoolStandInScreen(std::string registeredName) { opened.className = std::move(registeredName); }

    void initWithBtnTag(int btnTag) override { opened.arguments["initWithBtnTag"] = btnTag; }
    void setDataMarkId(const std::string& messageId) override { opened.arguments["setDataMarkId"] = messageId; }
    void setSmsMEssageType(const std::string& kind) override { opened.arguments["setSmsMEssageType"] = kind; }
    void setType(const std::string& listType) override { opened.arguments["setType"] = listType; }
    void setChildrenId(const std::string& childId) override { opened.arguments["setChildrenId"] = childId; }
    void initWithMessage_Type_Cancel(const std::string& messageId, const std::string& kind,
                                     const std::string& isCancle) override {
        // Several arguments become one JSON array in parameter order, so a test can compare the
        // whole call at once.
        opened.arguments["initWithMessage_Type_Cancel"] = {messageId, kind, isCancle};
    }
    using ChatScreenEntry::initWithMsg;
    void initWithMsg(std::shared_ptr<ADTChatMessage> message) override {
        opened.arguments["initWithMsg"] = {message->m_chatId, message->m_oppositeChaterId,
                                           message->m_strOppositeSideName};
    }

    HomeSchoolOpenedScreen opened;
};

class HomeSchoolChatManagerStandIn final : public IMServerManagerInterface {
  public:
    // One instance serves the whole run, because installSharedInstance() takes a function that
    // returns a reference. It holds no state of its own: what it records goes to conversations().
    static HomeSchoolChatManagerStandIn& shared() {
        static HomeSchoolChatManagerStandIn instance;
        return instance;
    }
    void loginIM() override {}
    void logoutFromIMServer() override {}
    void createCoversation_withChatType(const std::string& chatId, int chatType) override {
        // Chat id "1034_6001" with type 1 is recorded as "1034_6001/1".
        HomeSchoolListFixture::conversations().push_back(chatId + "/" + std::to_string(chatType));
    }
    void PlayAudio_withMsgId_StatusBlock(const std::string&, std::int64_t, PlayAudioStatusBlock) override {}
};

// A screen that a list opens by class name needs its name here, or a registration by the test
// itself as in KindListsTest.
const char* const kHomeSchoolStandInNames[] = {
    "PHomeworkDetailViewController",
    "PNotificationDetailViewController",
    "SendDetailViewController",
    "ChatMainViewController",
};

}  // namespace

std::vector<std::string>& HomeSchoolListFixture::conversations() {
    static std::vector<std::string> made;
    return made;
}

void HomeSchoolListFixture::SetUp() {
    UiFixture::SetUp();
    // The patch comes before the resets, so whatever is built from here on sees the loopback
    // configuration.
    config_.emplace(servers.configPatch());
    // These managers are process-wide and would carry state, or a running timer, from one test
    // into the next.
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    NewMsgManager::sharedInstance().endTimer();
    conversations().clear();
    IMServerManagerInterface::installSharedInstance(
        []() -> IMServerManagerInterface& { return HomeSchoolChatManagerStandIn::shared(); });
    app = std::make_shared<AppDelegate>();
    ui::Application::shared().setDelegate(app);
    sdk::WeChatApi::shared().registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
    for (const char* name : kHomeSchoolStandInNames) {
        standIns_.push_back(std::make_unique<ScopedClassRegistration>(
            name, [registered = std::string(name)] { return ui::make<HomeSchoolStandInScreen>(registered); }));
    }
    // Default answers for two commands, so a test need not script them: an empty list of notices,
    // and result "1" for a reply.
    gateway.onCommand("getNewNotice", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"list", json::array()}});
    });
    gateway.onCommand("messageReplied", [](const ServerCall&) { return ServerReply::encrypted({{"result", "1"}}); });
}

void HomeSchoolListFixture::TearDown() {
    // The tests' handlers reach into the test object: none may run once it starts to go.
    gateway.forgetCommands();
    driver.reset();
    navigation.reset();
    standIns_.clear();
    ui::Application::shared().setDelegate(nullptr);
    IMServerManagerInterface::installSharedInstance(nullptr);
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    config_.reset();
    UiFixture::TearDown();
}

// Role and token are each written twice, to the plist and to the store beside it, and the copies
// have to agree. A failing ASSERT leaves only this helper, so the calling test carries on.
void HomeSchoolListFixture::logInTeacher() {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kTeacherId}, {"token", "tok-teacher"}, {"userType", "1"}, {"userName", "王老师"}}));
    GlobalData::saveToDisk_forKey("tok-teacher", GlobalData::kTokenKey);
    auto defaults = os::UserDefaults::standard();
    defaults->setObject(KEY_REMOTEID, kTeacherId);
    defaults->setObject(KEY_LOGIN_ROLE, "1");
}

// Role "2" marks a parent where logInTeacher() writes "1". Called after logInTeacher(), it
// replaces the stored user, which is how ListRowTest changes roles. Empty `children` gives a
// parent with no child saved.
void HomeSchoolListFixture::logInParent(const std::vector<json>& children) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kParentId}, {"token", "tok-parent"}, {"userType", "2"}, {"userName", "李家长"}}));
    GlobalData::saveToDisk_forKey("tok-parent", GlobalData::kTokenKey);
    auto defaults = os::UserDefaults::standard();
    defaults->setObject(KEY_REMOTEID, kParentId);
    defaults->setObject(KEY_LOGIN_ROLE, "2");
    for (const auto& entry : children) {
        LoginUserChildrenInfoDTO child;
        child.encodeFromDictionary(entry);
        // The dictionaries made by child() carry no parent id, so it is set after decoding and
        // ties the child to the logged-in parent.
        child.parentId = kParentId;
        ASSERT_TRUE(SqliteDataManager::sharedInstance().saveUserChildrenInfo(child));
    }
}

// The remote id doubles as the class id: child("c1", name, "101") is a child in class 101.
json HomeSchoolListFixture::child(const std::string& id, const std::string& name, const std::string& remoteId) {
    return {{"id", id}, {"name", name}, {"remoteId", remoteId}, {"classId", remoteId}};
}

// The group id is "1034" followed by class 100, the same form addClassGroup() builds. An empty
// `shortNumber` makes a contact whose card offers no call button, a case ListRowTest uses.
void HomeSchoolListFixture::addContact(const std::string& userId, const std::string& name,
                                       const std::string& shortNumber) {
    ADTIMContacter member;
    member.m_strGroupId = "1034100";
    member.m_strId = "1034_" + userId;
    member.m_strName = name;
    member.m_strShortDn = shortNumber;
    member.m_strDn = "13800000000";
    member.m_strType = "2";
    ASSERT_TRUE(SqliteDataManager::sharedInstance().saveContactToDB(member));
}

// Class "100" becomes group "1034100", with "1034_5001" as its member. The group id must match in
// both records, since it is what links the teacher to the group.
void HomeSchoolListFixture::addClassGroup(const std::string& classId) {
    ADTIMGroup group;
    group.m_strGroupId = "1034" + classId;
    group.m_strGroupName = "班级" + classId;
    ASSERT_TRUE(SqliteDataManager::sharedInstance().saveGroupToDB(group));
    // The class lists its teacher, the logged-in user.
    ADTIMContacter teacher;
    teacher.m_strGroupId = group.m_strGroupId;
    teacher.m_strId = std::string("1034_") + kTeacherId;
    teacher.m_strName = "王老师";
    teacher.m_strType = "2";
    ASSERT_TRUE(SqliteDataManager::sharedInstance().saveContactToDB(teacher));
}

void HomeSchoolListFixture::setLatticeOpen(bool open) {
    // Stored as the number 1 or 0, not as a bool.
    os::UserDefaults::standard()->setObject(KEY_ISOPEN_LATTICE, open ? 1 : 0);
}

json HomeSchoolListFixture::row(const std::string& id, const std::string& kind, const std::string& content,
                                json extra) {
    json fields = {{"id", id},
                   {"messageType", kind},
                   {"messageContent", content},
                   {"recvTime", "2016-05-03 08:30:00"},
                   {"sendUserId", "6001"},
                   {"sendUserName", "张老师"},
                   {"recvUserName", "一班;二班"},
                   {"subjectName", "语文"},
                   {"isCancle", "0"}};
    // `extra` wins over the defaults: {{"isCancle", "1"}} turns the row into a timed message. A
    // null value stays in the row as null and does not remove the key. `extra` has to be an
    // object, as update() throws on other JSON types.
    fields.update(extra);
    return fields;
}

// An empty vector gives an empty "data" array, which is a successful page without rows.
json HomeSchoolListFixture::page(std::vector<json> rows) {
    return {{"result", "1"}, {"data", std::move(rows)}};
}

// A later call takes over from an earlier one, which lets a test change the server's rows between
// two refreshes.
void HomeSchoolListFixture::onList(LoopbackApiServer::Handler handler) {
    gateway.onCommand("getMessageList", std::move(handler));
}

// Keeps the order of arrival. The result grows through the whole test, so a test that shows
// several lists notes the size beforehand and indexes from there.
std::vector<ServerCall> HomeSchoolListFixture::listCalls() const {
    std::vector<ServerCall> found;
    for (auto& call : gateway.calls()) {
        if (call.command == "getMessageList") {
            found.push_back(std::move(call));
        }
    }
    return found;
}

// Returns null, with a failure recorded, when the name gives no such list. ASSERT macros need a
// void function, so callers check the pointer themselves.
std::shared_ptr<HomeSchoolMessageListViewController> HomeSchoolListFixture::showList(
    const std::string& className, const std::function<void(ui::ViewController&)>& beforeShown) {
    auto list = ui::ClassRegistry::shared().create<HomeSchoolMessageListViewController>(className);
    if (!list) {
        ADD_FAILURE() << className << " is not registered";
        return nullptr;
    }
    // Runs before the list joins a navigation stack, so properties set here are in place for its
    // first request.
    if (beforeShown) {
        beforeShown(*list);
    }
    navigation = ui::make<ui::NavigationController>(list);
    driver.emplace(navigation);
    // A header is also at rest before anything was asked for, so the request has to be seen too.
    // Requests of an earlier list in the same test count as well; such a test also waits for its
    // rows.
    EXPECT_TRUE(waitUntil([this, &list] {
        return !listCalls().empty() && !list->tableView()->_header()->isRefreshing();
    })) << "the first page was asked for and answered";
    return list;
}

std::vector<std::string> HomeSchoolListFixture::rowIds(const HomeSchoolMessageListViewController& list) {
    std::vector<std::string> ids;
    for (const auto& record : list.homeworkListArr()) {
        ids.push_back(record->dataMarkId.value_or("<none>"));
    }
    return ids;
}

std::shared_ptr<HomeworkListTableViewCell> HomeSchoolListFixture::cellAt(const HomeSchoolMessageListViewController& list,
                                                                         int section) const {
    const auto& table = list.tableView();
    // A table holds cells just for the rows near the visible part, so the row is scrolled in and
    // laid out before it is fetched. A cell of another type comes back as null.
    table->scrollToRow({section, 0}, ui::TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<HomeworkListTableViewCell>(table->cellForRow({section, 0}));
}

std::vector<HomeSchoolOpenedScreen> HomeSchoolListFixture::pushedScreens() const {
    std::vector<HomeSchoolOpenedScreen> screens;
    const auto& stack = navigation->viewControllers();
    // Index 0 is the list itself, the root of the stack; the result is empty while nothing has
    // been pushed.
    for (std::size_t i = 1; i < stack.size(); ++i) {
        if (auto standIn = std::dynamic_pointer_cast<HomeSchoolStandInScreen>(stack[i])) {
            screens.push_back(standIn->opened);
        } else {
            // Screens of other types, KindListStandIn among them, are listed by class name with no
            // arguments.
            screens.push_back({stack[i]->className(), json::object()});
        }
    }
    return screens;
}

bool HomeSchoolListFixture::answerCommonAlert(int index) {
    const auto alert = driver->find<CommonAlertView>();
    if (!alert) {
        return false;
    }
    // Any index other than 0 presses the action button. The result is false when no alert is up or
    // the tap fails.
    return driver->tap(alert->viewWithTag(index == 0 ? CommonAlertView::kCancelButtonTag
                                                     : CommonAlertView::kActionButtonTag));
}

bool HomeSchoolListFixture::tapBarPencil() {
    for (const auto& button : driver->findAll<ui::Button>()) {
        // The button is known by its picture's name, as it has no text to search for; the first
        // match is tapped.
        if (const auto picture = button->currentBackgroundImage(); picture && picture->name() == "setting") {
            return driver->tap(button);
        }
    }
    return false;
}

bool HomeSchoolListFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

// The ids must match in number and order. If the same rows are already there and no refresh has
// begun, this returns at once, so a test expecting identical rows first waits for the new request.
bool HomeSchoolListFixture::waitForRows(const HomeSchoolMessageListViewController& list,
                                        const std::vector<std::string>& ids) {
    return waitUntil([&] {
        const auto& table = list.tableView();
        return !table->_header()->isRefreshing() && !table->_footer()->isRefreshing() && rowIds(list) == ids;
    });
}

}  // namespace lumesca::test
