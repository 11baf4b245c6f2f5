/*
 * Checks calling and answering the sender of a message from a teacher's inbox. The fixture stores
 * three colleagues as contacts and serves the inbox from a member that tests may change between
 * loads. The call helpers answer the question the page asks and turn the outcome into one string,
 * either the alert's text or the address opened. Replies are checked by the server call, the
 * stored conversation and the chat screen that follow.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/SqliteDataManager.h"
#include "homeschool/HomeAndeSchoolViewController.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "platform/os/Device.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The teacher's inbox with messages from colleagues of the teacher's class: 6001 has the short number
// 6601, 6002 the short number "0", 6003 none; 6999 is no contact at all.
class SenderContactTest : public HomeSchoolListFixture {
  protected:
    // The handler builds its page from inbox at each request, so a test can change the list and
    // refresh. The contacts are stored before any list is shown.
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        logInTeacher();
        setLatticeOpen(true);
        addContact("6001", "张三", "6601");
        addContact("6002", "赵四", "0");
        addContact("6003", "钱五", "");
        onList([this](const ServerCall&) { return ServerReply::encrypted(page(inbox)); });
    }

    std::shared_ptr<HomeAndeSchoolViewController> showInbox() {
        auto list = show<HomeAndeSchoolViewController>("HomeAndeSchoolViewController");
        std::vector<std::string> ids;
        for (const auto& entry : inbox) {
            ids.push_back(entry.at("id").get<std::string>());
        }
        EXPECT_TRUE(waitForRows(*list, ids));
        return list;
    }
    // What the call of section `section` shows, the alert's answer given: the texts of the alert that
    // followed, or the URL opened.
    std::string callAndConfirm(HomeAndeSchoolViewController& list, int section) {
        // Each message is a section of its own with a single row, hence row 0. The delegate method
        // is called directly, without a tap on the button.
        const auto cell = cellAt(list, section);
        list.callPhoneBtnActionHomeworkListTableViewCellDelegate_indexPath(*cell->callPhoneBtn(), {section, 0});
        return confirm();
    }
    std::string confirm() {
        // Answers the question if there is one; button 1 goes ahead with the call. Only the three
        // stored contacts are accepted by name, so asking about the unknown sender would fail
        // here.
        if (driver->find<CommonAlertView>()) {
            const bool asked = driver->findByText("是否拨打张三老师的电话") || driver->findByText("是否拨打赵四老师的电话") ||
                               driver->findByText("是否拨打钱五老师的电话");
            EXPECT_TRUE(asked);
            EXPECT_TRUE(answerCommonAlert(1));
        }
        // An alert is looked for before the opened addresses, because those pile up over a test:
        // after a successful call, a refused one would otherwise report the earlier number.
        // Pressing the button clears the alert for the next call.
        if (const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver->visibleAlert())) {
            const std::string shown = alert->title() + "/" + alert->message();
            alert->pressButton("确定");
            return shown;
        }
        const auto opened = os::URLOpener::shared().openedURLs();
        return opened.empty() ? "nothing" : opened.back();
    }
    std::vector<std::string> recentContacts() const {
        std::vector<std::string> ids;
        for (const auto& contact : SqliteDataManager::sharedInstance().queryAllHistoryContacts()) {
            ids.push_back(contact->m_strId);
        }
        return ids;
    }

    // Message ids start at 1 but sections at 0, so section 3 holds message 4, from the sender who
    // is no contact.
    std::vector<json> inbox{row("1", "2", "通知", {{"sendUserId", "6001"}}),
                            row("2", "2", "通知", {{"sendUserId", "6002"}}),
                            row("3", "2", "通知", {{"sendUserId", "6003"}}),
                            row("4", "2", "通知", {{"sendUserId", "6999"}})};
};

TEST_F(SenderContactTest, ACallReachesTheShortNumberOnlyOnAPhoneThatCanCall) {
    const auto list = showInbox();
    EXPECT_EQ(callAndConfirm(*list, 0), "tel://6601");
    // The call also enters the sender in the recent contacts, under an id with the prefix 1034_
    // and not the bare 6001 of the message.
    EXPECT_EQ(recentContacts(), std::vector<std::string>{"1034_6001"});
    // A short number of "0", an empty one and a missing contact all end in the same alert.
    EXPECT_EQ(callAndConfirm(*list, 1), "提示/号码不存在 无法拨打对方电话");
    EXPECT_EQ(callAndConfirm(*list, 2), "提示/号码不存在 无法拨打对方电话");
    EXPECT_EQ(callAndConfirm(*list, 3), "提示/号码不存在 无法拨打对方电话") << "no contact, nothing to dial";

    // The same sender could be called a moment ago, so the refusal comes from the device model
    // alone. The count of opened addresses stays at 1.
    os::Device::current().setModel("iPad");
    EXPECT_EQ(callAndConfirm(*list, 0), "无法拨打电话/本机器不支持拨打电话!");
    EXPECT_EQ(os::URLOpener::shared().openedURLs().size(), 1u);

    // "取消" dials nothing.
    os::Device::current().setModel("iPhone");
    // Spelled out here because callAndConfirm() would agree to the call; answer 0 is the cancel
    // button.
    const auto cell = cellAt(*list, 0);
    list->callPhoneBtnActionHomeworkListTableViewCellDelegate_indexPath(*cell->callPhoneBtn(), {0, 0});
    ASSERT_TRUE(answerCommonAlert(0));
    EXPECT_EQ(os::URLOpener::shared().openedURLs().size(), 1u);
}

TEST_F(SenderContactTest, TheCallGoesToTheRowAskedAboutWhenTheListChangedMeanwhile) {
    const auto list = showInbox();
    const auto cell = cellAt(*list, 0);
    ASSERT_TRUE(driver->tap(cell->callPhoneBtn()));
    ASSERT_TRUE(driver->findByText("是否拨打张三老师的电话"));

    inbox = {row("5", "2", "通知", {{"sendUserId", "6003"}})};
    list->tableView()->_header()->beginRefreshing();
    ASSERT_TRUE(waitForRows(*list, {"5"}));
    EXPECT_EQ(confirm(), "tel://6601") << "the sender asked about, not whoever the section holds now";
}

TEST_F(SenderContactTest, AReplyMarksTheMessageAndOpensAChatWithTheSender) {
    const auto list = showInbox();
    // A bare button is enough, as the message is found by the index path: section 0 is message 1
    // from 6001.
    auto button = ui::make<ui::Button>();
    list->replayBtnActionHomeworkListTableViewCellDelegate_indexPath(*button, {0, 0});
    ASSERT_TRUE(waitUntil([this] { return gateway.lastCall("messageReplied").has_value(); }));
    EXPECT_EQ(gateway.lastCall("messageReplied")->field("id"), "1");
    EXPECT_EQ(gateway.lastCall("messageReplied")->field("studentid"), "0") << "a teacher replies for no child";
    EXPECT_EQ(conversations(), std::vector<std::string>{"1034_6001/0"});
    const auto opened = pushedScreens();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, "ChatMainViewController");
    EXPECT_EQ(opened[0].arguments, (json{{"initWithMsg", {"1034_6001", "1034_6001", "张三"}}}));

    // A sender outside the user's classes has no chat to open.
    list->replayBtnActionHomeworkListTableViewCellDelegate_indexPath(*button, {3, 0});
    // Both counts are still those of the first reply, so the second added neither a screen nor a
    // conversation.
    EXPECT_EQ(pushedScreens().size(), 1u);
    EXPECT_EQ(conversations().size(), 1u);
}

}  // namespace
}  // namespace lumesca::test
