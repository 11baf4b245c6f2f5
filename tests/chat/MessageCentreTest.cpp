/*
 * Drives the message centre screen through its rows, counts, deletion, navigation, advertisement
 * carousel and lottery icon, checking both what is drawn and which screen ends up on top of the
 * navigation stack. Most tests put chat rows into the local database or flags into the user
 * defaults, show a centre, act on it by direct call, notification or simulated tap, then read back
 * cells, stack or database. Where a test fills the store first, the centre is built from that
 * state; later changes reach it through a refresh, a notification or a new check. Two cell types
 * are also tested on their own, without a screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ConversationListFixture.h"
#include "campaigns/MainHongbaoViewController.h"
#include "campaigns/SharedWebViewController.h"
#include "chat/ChatAdsCarousel.h"
#include "chat/ChatContactViewController.h"
#include "chat/ChatMainViewController.h"
#include "chat/MessageCenterTableviewCell.h"
#include "chat/SelectContactToChatTableViewCell.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/Alert.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screens/MainDataModel.h"
#include "support/UiDriver.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

// A second chat partner beside kParentAccount, so that the order of chats and the choice of one
// among several can be tested. The list is expected to show this account as 赵家长.
constexpr const char* kSecondParent = "1034_6002";

class MessageCentreTest : public ConversationListFixture {
  protected:
    // Builds a new centre on each call, so state stored or flags set beforehand are in place when
    // it first loads. The returned pointer keeps the centre available for comparison with the
    // navigation stack later on.
    std::shared_ptr<ChatContactViewController> showCentre() {
        auto centre = ui::make<ChatContactViewController>();
        centre->initWithBack(true);
        showInNavigation(centre);
        return centre;
    }

    // Asks the centre for the cell directly, so the row need not be scrolled into view. The result
    // is null when the row yields another cell type, so callers assert it before use. Only section
    // 0 is addressed.
    std::shared_ptr<MessageCenterTableviewCell> cellAt(ChatContactViewController& centre, int row) {
        return std::dynamic_pointer_cast<MessageCenterTableviewCell>(
            centre.cellForRow(*centre.tableView(), ui::IndexPath{0, row}));
    }
};

TEST_F(MessageCentreTest, RowsShowGroupsServicesAndChatsWithTheirCounts) {
    store(kGroupId, 1, ChatContentType::Picture, "", "2016-05-04 08:07:00", ChatMessageStatus::Unread);
    store(kParentAccount, 0, ChatContentType::Location, "", "2016-05-04 09:00:00");
    store(kSecondParent, 0, ChatContentType::Text, "好的", "2016-05-04 10:30:00", ChatMessageStatus::Unread);
    os::UserDefaults::standard()->setObject("newconsult", nlohmann::json{{"title", "春季招生"}});
    auto centre = showCentre();
    // Posted after the centre is shown, since the centre has to be there to hear it. Type 2 feeds
    // the class space, where 120 is capped to "99+"; the type 1 entries of classes 301 and 302 are
    // added up for 家校互动, 2 + 3 = 5.
    os::NotificationCenter::defaultCenter().post(
        "NewMsgNotification", {{"list", {{{"classid", "301"}, {"type", "2"}, {"num", 120}},
                                         {{"classid", "301"}, {"type", "1"}, {"num", 2}},
                                         {{"classid", "302"}, {"type", "1"}, {"num", 3}}}}});
    // One group chat, one class space, three services and two one-to-one chats make seven.
    ASSERT_EQ(centre->tableView()->numberOfRows(0), 7);

    struct Expected {
        const char* name;
        const char* preview;
        const char* time;
        const char* badge;  // "" when hidden
    };
    // The fixed rows come first, then the chats with the newest on top: 10:30 before 09:00,
    // although the 09:00 message was stored first. Pictures and locations have no text of their
    // own, so their previews are bracketed labels. The 精彩资讯 preview is the title put under
    // "newconsult".
    const std::vector<Expected> rows{
        {"班级群聊  三年级一班", "[图片]", "5-4 08:07", "1"},
        {"班级空间  三年级一班", "", "", "99+"},
        {"家校互动", "收发作业，短信和消息双送达！", "", "5"},
        {"课程表", "电子课程表，随身携带！", "", ""},
        {"精彩资讯", "春季招生", "", ""},
        {"赵家长", "好的", "5-4 10:30", "1"},
        {kParentName, "[位置]", "5-4 09:00", ""},
    };
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        SCOPED_TRACE(row);
        const auto cell = cellAt(*centre, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), rows[row].name);
        EXPECT_EQ(cell->preview()->text(), rows[row].preview);
        EXPECT_EQ(cell->timeLabel()->text(), rows[row].time);
        // A hidden badge counts as empty whatever text it may still hold, so only what the user
        // would see is compared.
        EXPECT_EQ(cell->badge()->isHidden() ? "" : cell->badge()->badgeText(), rows[row].badge);
    }
}

// The month and day lose their leading zero while the hour keeps it, and the seconds are dropped.
// "2016-05-04 08:0" is one character short of full minutes and "ab" is no month; both give an
// empty text rather than a partial one.
TEST_F(MessageCentreTest, TimeTextsOfShortOrBrokenStoredTimesAreEmpty) {
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"2016-05-04 08:07:00", "5-4 08:07"},
             {"2016-12-31 23:59:59", "12-31 23:59"},
             {"2016-05-04 08:0", ""},
             {"2016-ab-04 08:07:00", ""},
             {"", ""}}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(MessageCenterTableviewCell::timeText(stored), shown);
    }
}

TEST_F(MessageCentreTest, AnEmptyGroupAndAReusedServiceRowShowNoCounts) {
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strGroupId = kGroupId;
    group->m_strGroupName = kGroupName;
    auto cell = ui::make<MessageCenterTableviewCell>();
    cell->setValueData_NewMsgNum(group, 0);
    EXPECT_EQ(cell->preview()->text(), MessageCenterTableviewCell::kEmptyGroupPreview);
    EXPECT_TRUE(cell->badge()->isHidden());
    EXPECT_TRUE(cell->countBubble()->isHidden());

    // The same cell serves two services in turn. The first shows its count, capped at "99+"; the
    // second is given 150 as well but shows none, so the badge left by the first must be hidden
    // again.
    cell->setValueData_NewMsgNum(std::int64_t{2}, 150);
    EXPECT_EQ(cell->badge()->badgeText(), "99+");
    cell->setValueData_NewMsgNum(std::int64_t{1}, 150);
    EXPECT_TRUE(cell->badge()->isHidden());
}

// The confirmation has to remember the chat and not its row. Row 5 is 6002 when the alert opens,
// but the new message then moves 6001 to that place, so deleting by row would remove the wrong
// chat.
TEST_F(MessageCentreTest, AConfirmationDeletesTheChatItNamedAfterARefresh) {
    store(kParentAccount, 0, ChatContentType::Text, "一", "2016-05-04 09:00:00");
    store(kSecondParent, 0, ChatContentType::Text, "二", "2016-05-04 10:00:00");
    auto centre = showCentre();
    // Rows: group chat, class space, three services, then 6002 (newest) and 6001.
    centre->commitEditingStyle(*centre->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 5});
    auto alert = driver->find<CommonAlertView>();
    ASSERT_TRUE(alert);

    store(kParentAccount, 0, ChatContentType::Text, "更新", "2016-05-04 11:00:00");
    centre->refreshTableView();
    ASSERT_EQ(centre->m_arrHistoryChatMsg.front()->m_chatId, kParentAccount);
    ASSERT_TRUE(driver->tap(alert->viewWithTag(CommonAlertView::kActionButtonTag)));

    EXPECT_TRUE(sqliteADO::queryAllMessagesWithChatId(kSecondParent).value_or(ChatMessages{}).empty());
    // Both messages of the other chat, the first one and the update, must survive.
    EXPECT_EQ(sqliteADO::queryAllMessagesWithChatId(kParentAccount).value_or(ChatMessages{}).size(), 2u);
    EXPECT_TRUE(driver->findByText(ChatContactViewController::kChatClearedText));
}

TEST_F(MessageCentreTest, RowsOpenTheirScreensAndSelfRegisteredUsersGetTheCover) {
    auto centre = showCentre();
    EXPECT_EQ(centre->timetableUrl().find("/Tarnwell/ucenter/appsyllabus/appKcb?userId=5876&userType=1") !=
                  std::string::npos,
              true);
    centre->didSelectRow(*centre->tableView(), {0, 0});
    auto chat = std::dynamic_pointer_cast<ChatMainViewController>(navigation->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->m_currentMsg()->m_chatType, 1);
    navigation->popToRootViewController(false);

    // Set before the second centre is built, because the cover is expected as soon as that centre
    // shows. Selecting a row then raises the notice and pushes nothing, which leaves the centre
    // alone on the stack.
    os::UserDefaults::standard()->setObject("KEY_ORGIN", "1");
    auto registered = showCentre();
    EXPECT_TRUE(registered->registeredCover());
    EXPECT_TRUE(driver->findByText(ChatContactViewController::kCoverHelpLine));
    registered->didSelectRow(*registered->tableView(), {0, 0});
    EXPECT_TRUE(driver->findByText(ChatContactViewController::kRegisteredAlert));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(MessageCentreTest, TheContactRowWithACountShowsTheUnreadMessagesOfTheMember) {
    store(kParentAccount, 0, ChatContentType::Text, "未读", "2016-05-04 09:00:00", ChatMessageStatus::Unread);
    auto contact = sqliteADO::queryChaterWithUserId(kParentAccount);
    ASSERT_TRUE(contact);
    auto cell = ui::make<SelectContactToChatTableViewCell>();
    cell->setValueData(*contact);
    EXPECT_EQ(cell->nameLabel()->text(), kParentName);
    EXPECT_EQ(cell->unreadLabel()->text(), "1");
    EXPECT_FALSE(cell->unreadBubble()->isHidden());
    EXPECT_EQ(cell->className(), kGroupName);

    // The same cell is filled again for a member without stored messages. The bubble must go away,
    // which shows that the count follows the member's id and is not carried over.
    contact->m_strId = kSecondParent;
    cell->setValueData(*contact);
    EXPECT_TRUE(cell->unreadBubble()->isHidden());
}

TEST_F(MessageCentreTest, NewChatOffersItsTwoChoicesAndACancel) {
    auto centre = showCentre();
    centre->createNewChat();
    const auto sheet = driver->visibleAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "选择操作");
    std::vector<std::string> titles;
    for (int index = 0; index < sheet->numberOfButtons(); ++index) {
        titles.push_back(sheet->buttonTitleAt(index));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"添加好友", "发起群聊", "取消"}));
    EXPECT_TRUE(driver->answerAlert("发起群聊"));
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "neither choice leads anywhere";
}

TEST_F(MessageCentreTest, TheAdvertisementCarouselTurnsEveryFiveSecondsAndOpensWhatIsTapped) {
    auto centre = showCentre();
    // The action decides what a tap opens: "activity" leads to the lottery, while an address opens
    // in a web page under the advertisement's title.
    centre->parseGetRollAdsData({{"data",
                                  {{{"url", "http://ads/1.jpg"}, {"action", "activity"}, {"title", "摇一摇"}},
                                   {{"url", "http://ads/2.jpg"}, {"action", "http://ads/page"}, {"title", "春季招生"}},
                                   {{"url", "http://ads/3.jpg"}, {"action", "http://ads/other"}, {"title", "三"}}}}});
    ASSERT_EQ(centre->m_arrAds.size(), 3u);
    const auto carousel = centre->adsCarousel();
    ASSERT_TRUE(carousel);
    EXPECT_EQ(centre->tableView()->tableHeaderView(), carousel);
    const double width = ui::Screen::main().width();
    EXPECT_EQ(carousel->frame(), (ui::Rect{0, 0, width, width * 0.44}));
    EXPECT_EQ(carousel->pageControl()->frame(), (ui::Rect{(width - 80) / 2, width * 0.44 - 30, 80, 10}));
    EXPECT_EQ(carousel->pageControl()->currentPageIndicatorTintColor(), ui::Color::hex("00ADD2"));
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 3);
    // Three image views serve as previous, current and next page, so index 1 is the one in view.
    // On page 0 they hold advertisements 3, 1 and 2.
    const auto shownUrls = [&carousel] {
        std::vector<std::string> urls;
        for (const auto& imageView : carousel->imageViews()) {
            urls.push_back(sdk::imageURL(*imageView).value_or(""));
        }
        return urls;
    };
    EXPECT_EQ(shownUrls(), (std::vector<std::string>{"http://ads/3.jpg", "http://ads/1.jpg", "http://ads/2.jpg"}))
        << "the last page is followed by the first";

    driver->advance(4.9);
    EXPECT_EQ(centre->curPage(), 0);
    // Together with the 4.9 s before, this makes 5.3 s: the turn at 5 s plus its animation.
    // Another 10 s bring two more turns, from page 1 to 2 and round to 0.
    driver->advance(0.1 + 0.3);
    EXPECT_EQ(centre->curPage(), 1) << "turned after 5 s, animated over 0.3 s";
    EXPECT_EQ(carousel->pageControl()->currentPage(), 1);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, width) << "the middle page is in view again";
    driver->advance(10.0);
    EXPECT_EQ(centre->curPage(), 0) << "after the last comes the first";

    driver->tap(carousel->imageViews()[1]);
    EXPECT_TRUE(std::dynamic_pointer_cast<MainHongbaoViewController>(navigation->topViewController()))
        << "the lottery advertisement opens the lottery";
    navigation->popToViewController(centre, false);
    // One more turn puts the second advertisement, which has a web address, in the middle.
    driver->advance(5.3);
    driver->tap(carousel->imageViews()[1]);
    const auto page = std::dynamic_pointer_cast<SharedWebViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "春季招生");
    // The page refers to its delegate weakly, so it does not keep the centre alive. The cast
    // compares both sides as the same interface pointer.
    EXPECT_EQ(page->webDelegate.lock().get(), static_cast<WebViewViewControllerDelegate*>(centre.get()));
    navigation->popToViewController(centre, false);

    // Set while the centre is already showing, so the tap has to go by the flag's present value
    // and not by one read when the centre was built.
    os::UserDefaults::standard()->setObject("KEY_ORGIN", "1");
    driver->tap(carousel->imageViews()[1]);
    EXPECT_EQ(navigation->topViewController(), centre) << "self-registered users get the notice instead";
    EXPECT_TRUE(driver->findByText(ChatContactViewController::kRegisteredAlert));
}

TEST_F(MessageCentreTest, TheLotteryIconShowsToMembersWhileTheLotteryIsOnAndOpensIt) {
    auto centre = showCentre();
    const auto defaults = os::UserDefaults::standard();
    struct Case {
        const char* what;
        const char* firstDay;
        const char* lastDay;
        bool shown;
    };
    // The running case comes first, so the two after it also prove that an icon already on screen
    // is taken away.
    const std::vector<Case> cases{
        {"running", "2000-01-01", "2099-12-31", true},
        {"over", "2000-01-01", "2000-01-02", false},
        {"not begun", "2099-01-01", "2099-12-31", false},
    };
    defaults->setObject("hasLottery", 1);
    // Hours 0 to 24 cover the whole day, so the outcome depends on the dates alone and not on when
    // the test runs.
    defaults->setObject("starttime", 0);
    defaults->setObject("endtime", 24);
    for (const Case& c : cases) {
        defaults->setObject("lottery_sdate", c.firstDay);
        defaults->setObject("lottery_edate", c.lastDay);
        centre->CheckActivity();
        const auto icon = centre->floatView();
        // Either no icon or one detached from the centre's view counts as not shown.
        EXPECT_EQ(icon && icon->superview() == centre->view(), c.shown) << c.what;
    }
    // The last case left a lottery that has not begun, so a running one is set again before the
    // icon is measured and tapped.
    defaults->setObject("lottery_sdate", "2000-01-01");
    defaults->setObject("lottery_edate", "2099-12-31");
    centre->CheckActivity();
    const auto icon = centre->floatView();
    ASSERT_TRUE(icon);
    const ui::Rect screen = ui::Screen::main().bounds();
    // The icon sits flush with the right edge, centred vertically.
    EXPECT_EQ(icon->frame(), (ui::Rect{screen.width() - 83.5, (screen.height() - 84) / 2, 83.5, 84}));
    driver->tap(icon->pictureButton());
    EXPECT_TRUE(std::dynamic_pointer_cast<MainHongbaoViewController>(navigation->topViewController()));
    navigation->popToViewController(centre, false);
    centre->onOpenNewWindow();
    EXPECT_TRUE(std::dynamic_pointer_cast<MainHongbaoViewController>(navigation->topViewController()))
        << "an advertisement page asking for a new window opens the lottery too";
    navigation->popToViewController(centre, false);

    // The dates still say running here, so switching the lottery off must be enough to remove the
    // icon.
    defaults->setObject("hasLottery", 0);
    centre->CheckActivity();
    EXPECT_FALSE(centre->floatView());
}

}  // namespace
}  // namespace lumesca::test
