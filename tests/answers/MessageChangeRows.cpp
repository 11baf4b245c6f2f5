#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "homeschool/HomeSchoolMessageListViewController.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homework/ChooseModeViewController.h"
#include "homework/DeleteJump.h"
#include "homework/HomeworkTextView.h"
#include "homework/HomeworkViewController.h"
#include "homework/ModelTabController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/ApplyReasonView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// A row of the teacher's message lists as the server lists it.
json messageListRow(const std::string& id, const std::string& kind, const std::string& text) {
    return {{"id", id},
            {"messageType", kind},
            {"messageContent", text},
            {"recvTime", "2016-05-03 08:30:00"},
            {"sendUserId", ChangeAnswerFixture::kUserId},
            {"sendUserName", "李老师"},
            {"recvUserName", "一班"},
            {"subjectName", "语文"},
            {"isCancle", "0"}};
}

// The ids of the rows a list shows, in order.
std::vector<std::string> shownIds(const HomeSchoolMessageListViewController& list) {
    std::vector<std::string> ids;
    for (const auto& record : list.homeworkListArr()) {
        ids.push_back(record->dataMarkId.value_or(std::string()));
    }
    return ids;
}

// The common alert showing on the window answered with its action button.
bool confirmCommonAlert(ChangeAnswerFixture& stage) {
    const auto alert = stage.driver->find<CommonAlertView>();
    return alert && stage.driver->tap(alert->viewWithTag(CommonAlertView::kActionButtonTag));
}

// A list of the teacher's sent messages shows message "m1"; from the right button of such a list opened over
// what shows she opens its composer, writes a message to class 100 and sends it, then goes back before the
// answer came. The list shows the new message.
struct ComposerSend {
    const char* listClass;    // the list, by its registered name
    const char* listCommand;  // what it asks its pages with
    const char* command;      // what the composer sends the message with
};

class ComposerSendScene : public ChangeScene {
  public:
    ComposerSendScene(ChangeAnswerFixture& stage, ComposerSend send) : stage_(stage), send_(send) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer(send_.listCommand, [this](const ServerCall&) {
            json rows = json::array();
            if (stage_.serverTookIt()) {
                rows.push_back(messageListRow("m2", "2", "新消息"));
            }
            rows.push_back(messageListRow("m1", "2", "旧消息"));
            return json{{"result", "1"}, {"data", rows}};
        });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto from = openList();
        ASSERT_TRUE(from);
        from->settingBtnClicked();
        stage_.driver->advance(1);  // the push's animation
        const auto composer =
            std::dynamic_pointer_cast<HomeworkViewController>(stage_.navigation->topViewController());
        ASSERT_TRUE(composer);
        composer->homeworkTableView->layoutIfNeeded();  // the form's rows, the body among them
        ASSERT_TRUE(composer->homeworkContent) << stage_.driver->dump();
        composer->classRoomIdsStr = "100";
        composer->homeworkContent->becomeFirstResponder();
        composer->homeworkContent->paste("新消息");
        composer->homeworkContent->resignFirstResponder();
        composer->settingBtnClicked();
        ASSERT_TRUE(confirmCommonAlert(stage_));
        ASSERT_TRUE(stage_.waitForCalls(send_.command, 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"List", [this] { list_ = openList(); },
                 [this] {
                     return shownIds(*list_) == std::vector<std::string>{"m2", "m1"};
                 }}};
    }

  private:
    std::shared_ptr<HomeSchoolMessageListViewController> openList() {
        auto opened = std::dynamic_pointer_cast<HomeSchoolMessageListViewController>(
            ui::ClassRegistry::shared().createController(send_.listClass));
        EXPECT_TRUE(opened);
        if (!opened) {
            return nullptr;
        }
        stage_.push(opened);
        EXPECT_TRUE(stage_.waitUntil([&] { return shownIds(*opened) == std::vector<std::string>{"m1"}; }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    ChangeAnswerFixture& stage_;
    const ComposerSend send_;
    std::shared_ptr<HomeSchoolMessageListViewController> list_;
};

// The teacher's notice list shows notice "m1"; she deletes it with a swipe on such a list opened over what
// shows and goes back before the answer came. The list no longer shows it.
class SentMessageDeletionScene : public ChangeScene {
  public:
    explicit SentMessageDeletionScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer("getMessageList", [this](const ServerCall&) {
            json rows = json::array();
            if (!stage_.serverTookIt()) {
                rows.push_back(messageListRow("m1", "2", "通知"));
            }
            return json{{"result", "1"}, {"data", rows}};
        });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto from = openNoticeList();
        ASSERT_TRUE(from);
        ASSERT_TRUE(from->tableView()->pressRowAction({0, 0}, "删除"));
        ASSERT_TRUE(stage_.waitForCalls("deleteMessage", 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"List", [this] { list_ = openNoticeList(); },
                 [this] { return list_->homeworkListArr().empty(); }}};
    }

  private:
    // The notice list, once it lists the notice, as the server does while the deletion is out.
    std::shared_ptr<HomeSchoolMessageListViewController> openNoticeList() {
        auto opened = std::dynamic_pointer_cast<HomeSchoolMessageListViewController>(
            ui::ClassRegistry::shared().createController("NotificationListViewController"));
        EXPECT_TRUE(opened);
        if (!opened) {
            return nullptr;
        }
        stage_.push(opened);
        EXPECT_TRUE(stage_.waitUntil([&] { return shownIds(*opened) == std::vector<std::string>{"m1"}; }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<HomeSchoolMessageListViewController> list_;
};

// The teacher's 家校互动 outbox shows a timed notice "m1" not gone out; she cancels it from its row on such
// an outbox opened over what shows and goes back before the answer came. The outbox no longer lists it, as
// the server does not once it took the cancel.
class TimedSendCancelScene : public ChangeScene {
  public:
    explicit TimedSendCancelScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer("getMessageList", [this](const ServerCall& call) {
            json rows = json::array();
            if (call.field("type") != "2") {
                return json{{"result", "1"},
                            {"data", json::array({messageListRow("i1", "2", "收到的通知")})}};
            }
            if (!stage_.serverTookIt()) {
                json timed = messageListRow("m1", "2", "定时通知");
                timed["isCancle"] = "1";
                rows.push_back(timed);
            }
            return json{{"result", "1"}, {"data", rows}};
        });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        ASSERT_TRUE(openOutbox());
        ASSERT_TRUE(stage_.driver->tapText(HomeworkListTableViewCell::kCancelTitle)) << stage_.driver->dump();
        ASSERT_TRUE(confirmCommonAlert(stage_));
        ASSERT_TRUE(stage_.waitForCalls("cancleSend", 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"Outbox", [this] { outbox_ = openOutbox(); },
                 [this] { return outbox_->homeworkListArr().empty(); }}};
    }

  private:
    static constexpr int kOutboxColumn = 2001;

    // 家校互动 on its outbox, once it lists the timed notice.
    std::shared_ptr<HomeSchoolMessageListViewController> openOutbox() {
        auto opened = std::dynamic_pointer_cast<HomeSchoolMessageListViewController>(
            ui::ClassRegistry::shared().createController("HomeAndeSchoolViewController"));
        EXPECT_TRUE(opened);
        if (!opened) {
            return nullptr;
        }
        stage_.push(opened);
        // The inbox's first page lands before the outbox is picked.
        EXPECT_TRUE(stage_.waitUntil([&] { return shownIds(*opened) == std::vector<std::string>{"i1"}; }));
        stage_.driver->tap(stage_.driver->findByTag(kOutboxColumn));
        EXPECT_TRUE(stage_.waitUntil([&] { return shownIds(*opened) == std::vector<std::string>{"m1"}; }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<HomeSchoolMessageListViewController> outbox_;
};

// The teacher's template manager (from the send menu) shows two homework templates; she opens the first,
// deletes it, and its page closes at once, before the answer.
class TemplateDeletionScene : public ChangeScene {
  public:
    explicit TemplateDeletionScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override { deleteFromItsPage(); }
    bool showsChange() override { return templateIds() == std::vector<std::string>{"t2"}; }

  private:
    std::vector<std::string> templateIds() const {
        std::vector<std::string> ids;
        for (const auto& row : chooser_->templateListArr) {
            ids.push_back(row.templateId);
        }
        return ids;
    }

    void deleteFromItsPage() {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer("userTemplateList", [this](const ServerCall&) {
            json rows = json::array();
            if (!stage_.serverTookIt()) {
                rows.push_back({{"id", "t1"}, {"title", "模板一"}, {"text", "正文一"}});
            }
            rows.push_back({{"id", "t2"}, {"title", "模板二"}, {"text", "正文二"}});
            return json{{"result", "1"}, {"data", rows}};
        });
        const auto tabs = ui::ClassRegistry::shared().create<ModelTabController>("ModelTabController");
        ASSERT_TRUE(tabs);
        stage_.push(tabs);
        chooser_ = std::dynamic_pointer_cast<ChooseModeViewController>(tabs->viewControllers().at(0));
        ASSERT_TRUE(chooser_);
        ASSERT_TRUE(stage_.waitUntil([&] { return templateIds() == std::vector<std::string>{"t1", "t2"}; }));

        ASSERT_TRUE(chooser_->tableView()->tapRow({0, 0}));
        ASSERT_TRUE(std::dynamic_pointer_cast<DeleteJump>(chooser_->presentedViewController()));
        ASSERT_TRUE(stage_.driver->tapText("删除"));
        ASSERT_TRUE(confirmCommonAlert(stage_));
        ASSERT_TRUE(stage_.waitForCalls("userTemplateDelete", 1));
        ASSERT_FALSE(chooser_->presentedViewController()) << "the page closes without waiting";
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<ChooseModeViewController> chooser_;
};

// The teacher writes a notice in its composer and saves it as a template; before the answer she opens the
// composer's 模板 lists, which load without it, as the server still has it then.
class TemplateSaveScene : public ChangeScene {
  public:
    explicit TemplateSaveScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override { saveAndOpenTheTemplates(); }
    bool showsChange() override { return templateIds() == std::vector<std::string>{"t9", "t1"}; }

  private:
    std::vector<std::string> templateIds() const {
        std::vector<std::string> ids;
        for (const auto& row : chooser_->templateListArr) {
            ids.push_back(row.templateId);
        }
        return ids;
    }

    void saveAndOpenTheTemplates() {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer("getMessageList", [](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array()}};
        });
        stage_.answer("userTemplateList", [this](const ServerCall&) {
            json rows = json::array();
            if (stage_.serverTookIt()) {
                rows.push_back({{"id", "t9"}, {"title", "新模板"}, {"text", "新消息"}});
            }
            rows.push_back({{"id", "t1"}, {"title", "模板一"}, {"text", "正文一"}});
            return json{{"result", "1"}, {"data", rows}};
        });
        const auto list = std::dynamic_pointer_cast<HomeSchoolMessageListViewController>(
            ui::ClassRegistry::shared().createController("NotificationListViewController"));
        ASSERT_TRUE(list);
        stage_.push(list);
        list->settingBtnClicked();
        stage_.driver->advance(1);  // the push's animation
        const auto composer =
            std::dynamic_pointer_cast<HomeworkViewController>(stage_.navigation->topViewController());
        ASSERT_TRUE(composer);
        composer->homeworkTableView->layoutIfNeeded();
        ASSERT_TRUE(composer->homeworkContent) << stage_.driver->dump();
        composer->homeworkContent->becomeFirstResponder();
        composer->homeworkContent->paste("新消息");
        composer->homeworkContent->resignFirstResponder();

        ASSERT_TRUE(stage_.driver->tapText("保存为模板")) << stage_.driver->dump();
        const auto& nameField = composer->saveModelView->reasonContentTextView();
        nameField->becomeFirstResponder();
        nameField->paste("新模板");
        nameField->resignFirstResponder();
        ASSERT_TRUE(stage_.driver->tap(composer->saveModelView->sureBtn()));
        ASSERT_TRUE(stage_.waitForCalls("userTemplateSave", 1));

        composer->toolBarBtnActionDelegate(2);  // 模板
        stage_.driver->advance(1);
        const auto tabs =
            std::dynamic_pointer_cast<ModelTabController>(stage_.navigation->topViewController());
        ASSERT_TRUE(tabs);
        chooser_ = std::dynamic_pointer_cast<ChooseModeViewController>(tabs->selectedViewController());
        ASSERT_TRUE(chooser_);
        ASSERT_TRUE(stage_.waitUntil([&] { return templateIds() == std::vector<std::string>{"t1"}; }));
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<ChooseModeViewController> chooser_;
};

}  // namespace

std::vector<ChangeRow> messageChangeRows() {
    return {
        {"NoticeSend",
         "sendMessage",
         {{"result", "1"}},
         sceneOf<ComposerSendScene>(
             ComposerSend{"NotificationListViewController", "getMessageList", "sendMessage"}),
         {"List"}},
        {"OfficeSend",
         "sendOfficeMessage",
         {{"result", "1"}},
         sceneOf<ComposerSendScene>(ComposerSend{"OfficeMessageListViewController", "getOfficeMessageList",
                                                 "sendOfficeMessage"}),
         {"List"}},
        {"SentNoticeDeletion",
         "deleteMessage",
         {{"ret", "0"}, {"msg", "删除成功"}},
         sceneOf<SentMessageDeletionScene>(),
         {"List"}},
        {"TimedSendCancel", "cancleSend", {{"result", "1"}}, sceneOf<TimedSendCancelScene>(), {"Outbox"}},
        {"TemplateDeletion", "userTemplateDelete", {{"result", "1"}}, sceneOf<TemplateDeletionScene>()},
        {"TemplateSave", "userTemplateSave", {{"result", "1"}}, sceneOf<TemplateSaveScene>()},
    };
}

}  // namespace lumesca::test
