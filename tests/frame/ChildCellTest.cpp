/*
 * Checks the card that shows a parent one child: its shortcuts, layout, taps, red dots and side
 * effects. Filling the card through setItemData does the work, so whatever it reads (hidden
 * classes, city name, logged-in user, stored messages) has to be in place before card() is called.
 * The hidden-class list, database and defaults are shared state, which SetUp prepares and TearDown
 * clears. Picture requests are held unanswered, so the default picture stays and the image cache
 * is not filled again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/ADTChatMessage.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "frame/ChildCell.h"
#include "frame/ParentCollectionCell.h"
#include "homeschool/NewMsgManager.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageCache.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/MainDataModel.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiFixture.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr const char* kChildClass = "88001";

// The remoteId is the child's class id, the value matched against hidden classes, chats and
// message counters. An empty one stands for a child without a class.
std::shared_ptr<LoginUserChildrenInfoDTO> child(std::string remoteId, std::string gradeid = "3") {
    auto info = std::make_shared<LoginUserChildrenInfoDTO>();
    info->childrenId = "501";
    info->childrenName = "王小明";
    info->schoolName = "实验小学";
    info->className = "三年级二班";
    info->remoteId = std::move(remoteId);
    info->gradeid = std::move(gradeid);
    info->childHeadImgUrl = "http://192.0.2.7/avatar/501.jpg";
    return info;
}

// Keeps taps in the order they arrive, with a shortcut noted as child id and title, for example
// "501:课程表".
class CardListener : public ChildCellDelegate {
  public:
    void ChooseChild_ItemTitle(const LoginUserChildrenInfoDTO& child, const std::string& title) override {
        chosen.push_back(child.childrenId + ":" + title);
    }
    void ChangeImgOfChild(const LoginUserChildrenInfoDTO& child) override {
        photoTaps.push_back(child.childrenId);
    }

    std::vector<std::string> chosen;
    std::vector<std::string> photoTaps;
};

class ChildCellTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The sandbox is made before the user and city are written, so that these land in it.
        // Being optionals, sandbox and SDK state can be released in TearDown before the base class
        // finishes.
        sandbox_.emplace();
        sdk_.emplace();
        SqliteDataManager::resetSharedInstance();
        transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
        sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(transport));
        MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array());
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "7001"}, {"userType", "3"}}));
        // The city name becomes part of a shortcut's title: 杭州 gives 杭州频道.
        os::UserDefaults::standard()->setObject("cityname", "杭州");
    }
    void TearDown() override {
        os::UserDefaults::standard()->removeObjectForKey("cityname");
        MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array());
        // The shared database is let go while the sandbox that holds its file still exists.
        SqliteDataManager::resetSharedInstance();
        sdk_.reset();
        sandbox_.reset();
        UiFixture::TearDown();
    }

    // The card gets its delegate as a weak pointer, so the fixture's listener member is what keeps
    // the listener alive for the taps.
    std::shared_ptr<ChildCell> card(std::shared_ptr<LoginUserChildrenInfoDTO> info) {
        auto cell = ui::make<ChildCell>("ChildCell");
        cell->setDelegate(std::weak_ptr<ChildCellDelegate>(listener));
        cell->setItemData(std::move(info));
        return cell;
    }
    static std::vector<std::string> titles(const ChildCell& cell) {
        std::vector<std::string> shown;
        for (const auto& item : cell.arrItems()) {
            shown.push_back(item->itemTitle);
        }
        return shown;
    }
    // Gives null when the grid's cell is missing or of another type, so a test should check the
    // result before using it.
    static std::shared_ptr<ParentCollectionCell> shortcutCell(const ChildCell& cell, int index) {
        return std::dynamic_pointer_cast<ParentCollectionCell>(
            cell.collection()->collection()->cellForItem({0, index}));
    }

    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
    std::shared_ptr<CardListener> listener = std::make_shared<CardListener>();

  private:
    std::optional<test::ScopedSandbox> sandbox_;
    std::optional<test::ScopedSdkState> sdk_;
};

// A class adds the group chat and the class space, and hiding that class takes away only the group
// chat. With a class, grades 15 and 16 also show Kestrelmoor after the class space, while grade 3
// does not. So the list has 8 entries for grade 3, 9 for grade 15, 8 for grade 16 with the class
// hidden, and 6 without a class.
TEST_F(ChildCellTest, ShortcutsFollowTheChildsClassAndGrade) {
    using Titles = std::vector<std::string>;
    struct Case {
        const char* remoteId;
        const char* gradeid;
        bool classHidden;
        Titles shortcuts;
    };
    for (const auto& entry : {
             Case{kChildClass, "3", false,
                  Titles{"家校互动", "课程表", "班级群聊", "班级空间", "家长学堂", "杭州频道", "领奖中心",
                         "第二家长"}},
             Case{kChildClass, "15", false,
                  Titles{"家校互动", "课程表", "班级群聊", "班级空间", "Kestrelmoor", "家长学堂", "杭州频道",
                         "领奖中心", "第二家长"}},
             Case{kChildClass, "16", true,
                  Titles{"家校互动", "课程表", "班级空间", "Kestrelmoor", "家长学堂", "杭州频道", "领奖中心",
                         "第二家长"}},
             Case{"", "14", false,
                  Titles{"家校互动", "课程表", "家长学堂", "杭州频道", "领奖中心", "第二家长"}},
             Case{"", "", true, Titles{"家校互动", "课程表", "家长学堂", "杭州频道", "领奖中心", "第二家长"}},
         }) {
        SCOPED_TRACE(testing::Message()
                     << "class '" << entry.remoteId << "', grade '" << entry.gradeid << "'");
        // The hidden list is set before the card is filled, and set again for each case so that
        // none inherits the previous one. The class id is a number here and text in the
        // unread-message test, and both must match the child's text id.
        MainDataModel::sharedInstance().setArrHideGroup(
            entry.classHidden ? nlohmann::json::array({{{"class_id", 88001}}}) : nlohmann::json::array());
        const auto cell = card(child(entry.remoteId, entry.gradeid));
        EXPECT_EQ(titles(*cell), entry.shortcuts);
        EXPECT_EQ(cell->collection()->collection()->numberOfItems(0),
                  static_cast<int>(entry.shortcuts.size()));
    }
}

TEST_F(ChildCellTest, TheCardShowsTheChildAndReportsTaps) {
    ui::Screen::main().set(375, 667);
    const auto cell = card(child(kChildClass));
    EXPECT_EQ(cell->labTitle()->text(), "  王小明   实验小学三年级二班");
    // On a screen 375 wide this is 150 - 40 = 110, so the picture is a square of 110 at (20, 50).
    const double side = 375 * 0.4 - 40;
    EXPECT_EQ(cell->headImg()->frame(), (ui::Rect{20, 50, side, side}));
    EXPECT_EQ(cell->headButton()->frame(), cell->headImg()->frame());
    // The request for the real photo is held, so the card must still show its default picture
    // while that one request is on its way.
    EXPECT_EQ(cell->headImg()->image()->name(), ChildCell::kDefaultHeadImageName);
    ASSERT_EQ(transport->requestCount(), 1u);
    EXPECT_EQ(transport->requests()[0].url, "http://192.0.2.7/avatar/501.jpg");

    // The cell is 45 + 8 = 53 wide and 65 high. Two rows take 130 of the 150 available, leaving
    // three gaps of 20 / 3. The grid is therefore 130 + 20 + 10 = 160 high.
    const double cellWidth = 375 * 1.2 / 10 + 8;
    const double vertical = (375 * 0.4 - (cellWidth + 12) * 2) / 3;
    EXPECT_DOUBLE_EQ(cell->collection()->frame().height(), (cellWidth + 12) * 2 + vertical * 3 + 10);
    EXPECT_EQ(cell->collection()->cellSize(), (ui::Size{cellWidth, cellWidth + 12}));
    const auto first = shortcutCell(*cell, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->appNameLabel()->text(), "家校互动");
    EXPECT_EQ(first->appIcon()->image()->name(), "jiax");
    EXPECT_DOUBLE_EQ(first->appNameLabel()->font().pointSize(), 12) << "750 x 1334 pixels";

    // Items count from 0, so item 1 is the second shortcut, 课程表. The photo tap goes through the
    // button that lies exactly over the picture.
    cell->collection()->collection()->tapItem({0, 1});
    cell->headButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->chosen, std::vector<std::string>{"501:课程表"});
    EXPECT_EQ(listener->photoTaps, std::vector<std::string>{"501"});
}

// The cached entry has the child's own photo address, yet it must go from memory and disk alike.
// Queued work runs before the counts are read, and the unanswered request cannot put a new picture
// in the cache.
TEST_F(ChildCellTest, FillingACardDropsEveryCachedPicture) {
    auto& cache = sdk::ImageCache::shared();
    cache.store("http://192.0.2.7/avatar/501.jpg", ui::Image::named("old_photo"), "bytes");
    card(child(kChildClass));
    runPending();
    EXPECT_EQ(cache.memoryCount(), 0u);
    EXPECT_EQ(cache.diskCount(), 0u);
}

TEST_F(ChildCellTest, AHiddenClassChatsUnreadMessagesCountAsRead) {
    auto& database = SqliteDataManager::sharedInstance();
    // A class chat's id here ends in the class id: 103488001 belongs to class 88001. The rows
    // cover an unread and a sent message in the hidden class's chat, and an unread one in another
    // chat.
    for (const auto& [id, chat, status] : {std::tuple{"1", "103488001", ChatMessageStatus::Unread},
                                           std::tuple{"2", "103488001", ChatMessageStatus::Sent},
                                           std::tuple{"3", "103488002", ChatMessageStatus::Unread}}) {
        ADTChatMessage message;
        message.m_idInDB = id;
        message.m_chatId = chat;
        message.m_messageStatus = status;
        message.m_contentType = ChatContentType::Text;
        message.m_strTime = "2016-05-04 21:00:00";
        ASSERT_TRUE(database.insertMessage(message));
    }
    MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array({{{"class_id", "88001"}}}));
    // The returned card is dropped at once, as filling it is what changes the stored messages.
    card(child(kChildClass));

    // A failed query counts as no messages, which then fails the comparisons below instead of
    // passing unnoticed.
    auto statusOf = [&database](const char* chat) {
        std::vector<int> statuses;
        for (const auto& message : database.queryAllMessagesWithChatId(chat).value_or(ChatMessages())) {
            statuses.push_back(message->m_messageStatus);
        }
        return statuses;
    };
    // Only the unread message changes, to status 2. The sent one keeps its status, so the update
    // must not cover the whole chat blindly.
    EXPECT_EQ(statusOf("103488001"), (std::vector<int>{2, ChatMessageStatus::Sent}));
    EXPECT_EQ(statusOf("103488002"), std::vector<int>{ChatMessageStatus::Unread}) << "another class's chat";
}

// Counters of type "1" drive the first shortcut's dot, and the type "2" counter drives the last
// one's. Each counts only when its class id equals the child's, and a later count of 0 clears the
// dot again.
TEST_F(ChildCellTest, NewMessagesOfTheChildsClassSetTheRedDots) {
    const auto cell = card(child(kChildClass));
    auto post = [](nlohmann::json counters) {
        os::NotificationCenter::defaultCenter().post(kNewMsgNotification, {{"list", std::move(counters)}});
    };
    post({{{"type", "1"}, {"classid", "88002"}, {"id", "9"}, {"num", 4}}});
    EXPECT_FALSE(cell->arrItems().front()->bHasNewMsg) << "another class";

    // The class id comes once as a number and once as text, and so does the count. Both forms have
    // to be understood, or one of the two dots would stay off.
    post({{{"type", "1"}, {"classid", 88001}, {"id", "9"}, {"num", 2}},
          {{"type", "2"}, {"classid", "88001"}, {"num", "3"}}});
    EXPECT_TRUE(cell->arrItems().front()->bHasNewMsg);
    EXPECT_TRUE(cell->arrItems().back()->bHasNewMsg) << "any other kind marks the last shortcut";
    EXPECT_FALSE(shortcutCell(*cell, 0)->viewRedDot()->isHidden()) << "the grid shows it at once";

    // The grid cell is fetched again after the post, so the check covers what is on show as well
    // as the item's flag.
    post({{{"type", "1"}, {"classid", "88001"}, {"num", 0}}});
    EXPECT_FALSE(cell->arrItems().front()->bHasNewMsg);
    EXPECT_TRUE(shortcutCell(*cell, 0)->viewRedDot()->isHidden());
}

}  // namespace
}  // namespace lumesca
