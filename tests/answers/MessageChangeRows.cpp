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
#include "homework/TemplateSearchViewController.h"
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

// The message list registered as `listClass`, pushed over what shows, once it lists `ids` and every read
// but the held answer has landed.
std::shared_ptr<HomeSchoolMessageListViewController> openMessageList(ChangeAnswerFixture& stage,
                                                                     const char* listClass,
                                                                     const std::vector<std::string>& ids) {
    auto opened = std::dynamic_pointer_cast<HomeSchoolMessageListViewController>(
        ui::ClassRegistry::shared().createController(listClass));
    EXPECT_TRUE(opened);
    if (!opened) {
        return nullptr;
    }
    stage.push(opened);
    EXPECT_TRUE(stage.waitUntil([&] { return shownIds(*opened) == ids; }));
    EXPECT_TRUE(stage.waitForEveryReplyButTheHeldOne());
    return opened;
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
        return openMessageList(stage_, send_.listClass, {"m1"});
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
        return openMessageList(stage_, "NotificationListViewController", {"m1"});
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
        // The inbox's first page lands before the outbox is picked.
        auto opened = openMessageList(stage_, "HomeAndeSchoolViewController", {"i1"});
        if (!opened) {
            return nullptr;
        }
        stage_.driver->tap(stage_.driver->findByTag(kOutboxColumn));
        EXPECT_TRUE(stage_.waitUntil([&] { return shownIds(*opened) == std::vector<std::string>{"m1"}; }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<HomeSchoolMessageListViewController> outbox_;
};

// The ids of the templates a list shows, in order.
std::vector<std::string> templateIdsOf(const TemplateRowsViewController& list) {
    std::vector<std::string> ids;
    for (const auto& row : list.templateListArr) {
        ids.push_back(row.templateId);
    }
    return ids;
}

// The templates' server: two templates, `kept` listed first while the server holds the change (a template
// saved), `gone` listed only until it holds it (a template deleted). The search answers as the list does.
void answerTemplates(ChangeAnswerFixture& stage, std::vector<json> kept, std::vector<json> gone) {
    const auto templates = [&stage, kept, gone](const ServerCall&) {
        json rows = json::array();
        for (const auto& row : stage.serverTookIt() ? kept : gone) {
            rows.push_back(row);
        }
        rows.push_back({{"id", "t1"}, {"title", "模板一"}, {"text", "正文一"}});
        return json{{"result", "1"}, {"data", rows}};
    };
    stage.answer("userTemplateList", templates);
    stage.answer("userTemplateSearch", templates);
}

// The send menu's 模板管理 over what shows, on its homework tab or, by its strip, on its notice tab, once
// the chooser lists `ids`.
std::shared_ptr<ChooseModeViewController> openTemplateManager(ChangeAnswerFixture& stage, bool notices,
                                                              const std::vector<std::string>& ids) {
    const auto tabs = ui::ClassRegistry::shared().create<ModelTabController>("ModelTabController");
    EXPECT_TRUE(tabs);
    if (!tabs) {
        return nullptr;
    }
    stage.push(tabs);
    if (notices) {
        EXPECT_TRUE(stage.driver->tap(tabs->btn2));
    }
    auto chooser = std::dynamic_pointer_cast<ChooseModeViewController>(tabs->selectedViewController());
    EXPECT_TRUE(chooser);
    if (!chooser) {
        return nullptr;
    }
    EXPECT_TRUE(stage.waitUntil([&] { return templateIdsOf(*chooser) == ids; }));
    EXPECT_TRUE(stage.waitForEveryReplyButTheHeldOne());
    return chooser;
}

// The chooser's search, searched for "模板" once it lists `ids`.
std::shared_ptr<TemplateSearchViewController> openTemplateSearch(ChangeAnswerFixture& stage,
                                                                 ChooseModeViewController& chooser,
                                                                 const std::vector<std::string>& ids) {
    EXPECT_TRUE(stage.driver->tap(chooser.searchBackgroundBtn));
    stage.driver->advance(1);  // the push's animation
    auto search =
        std::dynamic_pointer_cast<TemplateSearchViewController>(stage.navigation->topViewController());
    EXPECT_TRUE(search);
    if (!search) {
        return nullptr;
    }
    search->searchBar->setText("模板");
    search->searchBar->pressReturn();
    EXPECT_TRUE(stage.waitUntil([&] { return templateIdsOf(*search) == ids; }));
    EXPECT_TRUE(stage.waitForEveryReplyButTheHeldOne());
    return search;
}

// The teacher's template manager (from the send menu) shows two homework templates; on such a manager opened
// over what shows she opens the first, deletes it, and its page closes at once; she goes back before the
// answer. The managers and searches that list it no longer do.
class TemplateDeletionScene : public ChangeScene {
  public:
    explicit TemplateDeletionScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        answerTemplates(stage_, {}, {{{"id", "t0"}, {"title", "模板零"}, {"text", "正文零"}}});
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto chooser = openTemplateManager(stage_, false, kListed);
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(chooser->tableView()->tapRow({0, 0}));
        ASSERT_TRUE(std::dynamic_pointer_cast<DeleteJump>(chooser->presentedViewController()));
        ASSERT_TRUE(stage_.driver->tapText("删除"));
        ASSERT_TRUE(confirmCommonAlert(stage_));
        ASSERT_TRUE(stage_.waitForCalls("userTemplateDelete", 1));
        ASSERT_FALSE(chooser->presentedViewController()) << "the page closes without waiting";
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"Manager", [this] { list_ = openTemplateManager(stage_, false, kListed); },
                 [this] { return templateIdsOf(*list_) == std::vector<std::string>{"t1"}; }},
                {"Search",
                 [this] {
                     const auto chooser = openTemplateManager(stage_, false, kListed);
                     ASSERT_TRUE(chooser);
                     list_ = openTemplateSearch(stage_, *chooser, kListed);
                 },
                 [this] { return templateIdsOf(*list_) == std::vector<std::string>{"t1"}; }}};
    }

  private:
    inline static const std::vector<std::string> kListed{"t0", "t1"};

    ChangeAnswerFixture& stage_;
    std::shared_ptr<TemplateRowsViewController> list_;
};

// The teacher writes a notice in its composer, opened from a notice list over what shows, saves it as a
// template and goes back before the answer. The notice templates show it: the composer's own 模板 lists,
// the send menu's manager on its notice tab and its search.
class TemplateSaveScene : public ChangeScene {
  public:
    explicit TemplateSaveScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer("getMessageList", [](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array()}};
        });
        answerTemplates(stage_, {{{"id", "t9"}, {"title", "新模板"}, {"text", "新消息"}}}, {});
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto composer = openNoticeComposer();
        ASSERT_TRUE(composer);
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
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        const auto showsSaved = [this] {
            return templateIdsOf(*list_) == std::vector<std::string>{"t9", "t1"};
        };
        return {{"ComposerTemplates", [this] { list_ = openComposerTemplates(); }, showsSaved},
                {"Manager", [this] { list_ = openTemplateManager(stage_, true, {"t1"}); }, showsSaved},
                {"Search",
                 [this] {
                     const auto chooser = openTemplateManager(stage_, true, {"t1"});
                     ASSERT_TRUE(chooser);
                     list_ = openTemplateSearch(stage_, *chooser, {"t1"});
                 },
                 showsSaved}};
    }

  private:
    // A notice list over what shows, and from its right button the notice composer, its form laid out.
    std::shared_ptr<HomeworkViewController> openNoticeComposer() {
        const auto list = std::dynamic_pointer_cast<HomeSchoolMessageListViewController>(
            ui::ClassRegistry::shared().createController("NotificationListViewController"));
        EXPECT_TRUE(list);
        if (!list) {
            return nullptr;
        }
        stage_.push(list);
        list->settingBtnClicked();
        stage_.driver->advance(1);  // the push's animation
        auto composer =
            std::dynamic_pointer_cast<HomeworkViewController>(stage_.navigation->topViewController());
        EXPECT_TRUE(composer);
        if (!composer) {
            return nullptr;
        }
        composer->homeworkTableView->layoutIfNeeded();  // the form's rows, the body among them
        EXPECT_TRUE(composer->homeworkContent) << stage_.driver->dump();
        return composer->homeworkContent ? composer : nullptr;
    }

    // The composer's 模板 button: its own kind's chooser, once it lists the templates.
    std::shared_ptr<ChooseModeViewController> openComposerTemplates() {
        const auto composer = openNoticeComposer();
        if (!composer) {
            return nullptr;
        }
        composer->toolBarBtnActionDelegate(2);  // 模板
        stage_.driver->advance(1);
        const auto tabs =
            std::dynamic_pointer_cast<ModelTabController>(stage_.navigation->topViewController());
        EXPECT_TRUE(tabs);
        auto chooser =
            tabs ? std::dynamic_pointer_cast<ChooseModeViewController>(tabs->selectedViewController())
                 : nullptr;
        EXPECT_TRUE(chooser);
        if (!chooser) {
            return nullptr;
        }
        EXPECT_TRUE(
            stage_.waitUntil([&] { return templateIdsOf(*chooser) == std::vector<std::string>{"t1"}; }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return chooser;
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<TemplateRowsViewController> list_;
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
         sceneOf<ComposerSendScene>(
             ComposerSend{"OfficeMessageListViewController", "getOfficeMessageList", "sendOfficeMessage"}),
         {"List"}},
        {"SentNoticeDeletion",
         "deleteMessage",
         {{"ret", "0"}, {"msg", "删除成功"}},
         sceneOf<SentMessageDeletionScene>(),
         {"List"}},
        {"TimedSendCancel", "cancleSend", {{"result", "1"}}, sceneOf<TimedSendCancelScene>(), {"Outbox"}},
        {"TemplateDeletion",
         "userTemplateDelete",
         {{"result", "1"}},
         sceneOf<TemplateDeletionScene>(),
         {"Manager", "Search"}},
        {"TemplateSave",
         "userTemplateSave",
         {{"result", "1"}},
         sceneOf<TemplateSaveScene>(),
         {"ComposerTemplates", "Manager", "Search"}},
    };
}

}  // namespace lumesca::test
