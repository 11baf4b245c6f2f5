#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "DocLibraryFixture.h"
#include "doclibrary/BWWebViewController.h"
#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/DownloadListViewController.h"
#include "platform/sdk/QQApi.h"
#include "platform/ui/NavigationController.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

class DownloadListViewControllerTest : public DocLibraryFixture {
  protected:
    void SetUp() override {
        DocLibraryFixture::SetUp();
        DBManager::resetForTesting();
        sdk::QQApi::shared().reset();
        for (const auto& [id, title] : std::vector<std::pair<std::string, std::string>>{
                 {"d1", "Math Exercises"}, {"d2", "物理 学案"}, {"d3", "MATH 期末"}, {"d4", "语文"}}) {
            DocModel model;
            model.doc_id = id;
            model.title = title;
            model.type = "pdf";
            std::ofstream(DirectoryManager::createDocPath(model).value(), std::ios::binary) << "bytes of " + id;
            DBManager::addModel(model);
        }
        screen = ui::make<DownloadListViewController>();
        screen->setDeletedBlock([this] { ++deletedCalls; });
        navigation = ui::make<ui::NavigationController>(root);
        driver->setRoot(navigation);
        navigation->pushViewController(screen, false);
        screen->view();
    }
    void TearDown() override {
        screen.reset();
        navigation.reset();
        sdk::QQApi::shared().reset();
        DBManager::resetForTesting();
        DocLibraryFixture::TearDown();
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> shown;
        for (const auto& model : screen->listInUse()) {
            shown.push_back(model->title);
        }
        return shown;
    }
    void search(const std::string& text) {
        const auto bar = screen->activeSearchBar();
        if (!bar->active) {
            bar->observe()->searchBarShouldBeginEditing(*bar);
        }
        bar->observe()->textDidChange(*bar, text);
    }
    void cancelSearch() {
        const auto bar = screen->activeSearchBar();
        bar->observe()->cancelButtonClicked(*bar);
    }
    // Swipes the row and presses the action with this title.
    void rowAction(int row, const std::string& title) {
        const auto table = screen->tableView();
        ASSERT_EQ(table->swipeRow(ui::IndexPath{0, row}), (std::vector<std::string>{"删除", "发送至电脑"}));
        ASSERT_TRUE(table->pressRowAction(ui::IndexPath{0, row}, title));
    }
    // The alert's own button: the search bar shows a "取消" of its own while searching.
    void answerDeleteAlert(bool confirm) {
        const auto alert = driver->find<CommonAlertView>();
        ASSERT_TRUE(alert) << driver->dump();
        ASSERT_TRUE(driver->tap(alert->viewWithTag(confirm ? CommonAlertView::kActionButtonTag
                                                           : CommonAlertView::kCancelButtonTag)));
    }

    std::shared_ptr<DownloadListViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    int deletedCalls = 0;
};

TEST_F(DownloadListViewControllerTest, TheTitleFilterIgnoresCaseAndAnEmptyTextShowsEverything) {
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 4);
    search("math");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Math Exercises", "MATH 期末"}));
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 2);
    search("学案");
    EXPECT_EQ(titles(), (std::vector<std::string>{"物理 学案"}));
    search("");
    EXPECT_EQ(titles().size(), 4u);
    search("math");
    cancelSearch();
    EXPECT_EQ(titles().size(), 4u);
}

TEST_F(DownloadListViewControllerTest, DeletingAsksFirstAndRemovesRowAndFileFromBothLists) {
    search("math");
    rowAction(0, "删除");
    answerDeleteAlert(false);
    EXPECT_EQ(titles().size(), 2u) << "nothing is deleted without a confirmation";

    rowAction(1, "删除");  // another row: only that one goes
    answerDeleteAlert(true);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Math Exercises"}));
    DocModel gone;
    gone.doc_id = "d3";
    gone.type = "pdf";
    EXPECT_FALSE(DBManager::isExists(gone));
    EXPECT_FALSE(DirectoryManager::isExistsWithDoc(gone));
    DocModel kept;
    kept.doc_id = "d1";
    kept.type = "pdf";
    EXPECT_TRUE(DBManager::isExists(kept));
    EXPECT_TRUE(DirectoryManager::isExistsWithDoc(kept));

    cancelSearch();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Math Exercises", "物理 学案", "语文"}));
    EXPECT_EQ(DBManager::searchAll().size(), 3u);

    screen->backBtnClicked();
    EXPECT_EQ(deletedCalls, 1) << "leaving after a deletion refreshes the search page";
}

TEST_F(DownloadListViewControllerTest, LeavingWithoutADeletionRefreshesNothing) {
    rowAction(0, "删除");
    answerDeleteAlert(false);
    screen->backBtnClicked();
    EXPECT_EQ(deletedCalls, 0);
}

TEST_F(DownloadListViewControllerTest, SendingToAComputerIsAQQFileObjectAndAFailureIsShown) {
    rowAction(1, "发送至电脑");
    ASSERT_EQ(sdk::QQApi::shared().sends().size(), 1u);
    EXPECT_EQ(sdk::QQApi::shared().registeredAppId(), "1100739846");
    const auto* file = std::get_if<sdk::QQFileObject>(&sdk::QQApi::shared().sends().front().request.content);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->data, "bytes of d2");
    EXPECT_EQ(file->title, "物理 学案.pdf");
    EXPECT_EQ(file->fileName, "物理 学案.pdf");
    EXPECT_EQ(file->cflag, 16u);
    EXPECT_FALSE(driver->findByText("分享失败"));

    sdk::QQApi::shared().setResult(sdk::kQQNotInstalled);
    rowAction(1, "发送至电脑");
    EXPECT_TRUE(driver->findByText("分享失败"));
}

TEST_F(DownloadListViewControllerTest, ARowOpensItsLocalCopyInTheReader) {
    ASSERT_TRUE(screen->tableView()->tapRow(ui::IndexPath{0, 2}));
    const auto reader = std::dynamic_pointer_cast<BWWebViewController>(navigation->topViewController());
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isLocal());
    EXPECT_EQ(reader->model()->doc_id, "d3");
}

}  // namespace
}  // namespace lumesca::test
