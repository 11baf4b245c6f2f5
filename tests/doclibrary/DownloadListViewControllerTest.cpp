/*
 * Drives the downloads screen through taps, swipes, search text and alerts, then checks the shown
 * list, the database rows, the files on disk and the recorded QQ sends. SetUp stores four PDF
 * documents, each as a row and a file, before the screen opens; row numbers follow that order
 * until a filter or a deletion shifts them. A document's row and file have to go or stay together,
 * and stored() spells that out for all four at once. DBManager and QQApi are shared by the whole
 * process, so both are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "doclibrary/LocalCell.h"
#include "platform/db/SqliteConnection.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/sdk/QQApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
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
        // Rows 0 to 3 are d1 to d4. "Math" and "MATH" differ only in case, so a search for "math"
        // has to find d1 and d3.
        for (const auto& [id, title] : std::vector<std::pair<std::string, std::string>>{
                 {"d1", "Math Exercises"}, {"d2", "物理 学案"}, {"d3", "MATH 期末"}, {"d4", "语文"}}) {
            DocModel model;
            model.doc_id = id;
            model.title = title;
            model.type = "pdf";
            // The stream is a temporary and closes at the end of this statement, so the bytes are
            // on disk before the row is added. Each file names its own id, which lets later checks
            // tell whose content they got.
            std::ofstream(DirectoryManager::createDocPath(model).value(), std::ios::binary) << "bytes of " + id;
            DBManager::addModel(model);
        }
        // Comes after the rows are stored, because the list is filled from the table on opening. A
        // test that adds rows later has to call openScreen again.
        openScreen();
    }
    void openScreen() {
        screen = ui::make<DownloadListViewController>();
        screen->setDeletedBlock([this] { ++deletedCalls; });
        navigation = ui::make<ui::NavigationController>(root);
        driver->setRoot(navigation);
        navigation->pushViewController(screen, false);
        screen->view();
    }
    void TearDown() override {
        // The screen and its navigation are released first, before the database and the base
        // fixture beneath them are taken down.
        screen.reset();
        navigation.reset();
        sdk::QQApi::shared().reset();
        DBManager::resetForTesting();
        DocLibraryFixture::TearDown();
    }

    // Reads the list now on show, so it is the filtered one during a search and the full one
    // otherwise.
    std::vector<std::string> titles() const {
        std::vector<std::string> shown;
        for (const auto& model : screen->listInUse()) {
            shown.push_back(model->title);
        }
        return shown;
    }
    // Editing begins only when the bar is not active yet; a further call just changes the text.
    // Tests can therefore search several times in a row without cancelling.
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
        // Both actions have to be offered, in this order, so each use also checks the row's menu.
        // A failed ASSERT leaves only this helper, and the calling test carries on.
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

    // Id and type are enough to find both the row and the file, so the title stays unset.
    static DocModel document(const std::string& id) {
        DocModel model;
        model.doc_id = id;
        model.type = "pdf";
        return model;
    }
    // "<id>:<row>,<file>" for each of the fixture's documents: whether the table and the folder still hold it.
    static std::string stored() {
        // With d2 deleted, for example, the text begins "d1:row,file d2:-,-". A half-done deletion
        // would show up as "row,-" or "-,file".
        std::string text;
        for (const char* id : {"d1", "d2", "d3", "d4"}) {
            text += std::string(text.empty() ? "" : " ") + id + ":" + (DBManager::isExists(document(id)) ? "row" : "-") +
                    "," + (DirectoryManager::isExistsWithDoc(document(id)) ? "file" : "-");
        }
        return text;
    }
    // These are the rows the table itself marks. The controller keeps its own selectedList, and
    // the tests compare both because they have to agree.
    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        for (const auto& path : screen->tableView()->indexPathsForSelectedRows()) {
            rows.push_back(path.row);
        }
        return rows;
    }
    // Sorted so that a comparison does not depend on the order in which rows were gathered.
    std::vector<int> sortedSelectedList() const {
        auto rows = screen->selectedList();
        std::sort(rows.begin(), rows.end());
        return rows;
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
    // Cancelling while "math" still filters has to bring back all four, without the text being
    // cleared first.
    cancelSearch();
    EXPECT_EQ(titles().size(), 4u);
}

TEST_F(DownloadListViewControllerTest, DeletingAsksFirstAndRemovesRowAndFileFromBothLists) {
    // Under the filter a row number counts within the filtered list: row 1 is d3, whereas in the
    // full list it would be d2. The checks below catch a deletion that looks in the wrong list.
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

    // d3 was removed while only the filtered list was on show, so the full list has to have lost
    // it too.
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
    // Row 1 is d2, which explains the bytes and the title expected below. The type is added to the
    // title to form the file name.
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

    // From here on a send reports a failure. The same action that passed quietly above now has to
    // show the message.
    sdk::QQApi::shared().setResult(sdk::kQQNotInstalled);
    rowAction(1, "发送至电脑");
    EXPECT_TRUE(driver->findByText("分享失败"));
}

TEST_F(DownloadListViewControllerTest, ARowOpensItsLocalCopyInTheReader) {
    // Row 2 of the unfiltered list is d3.
    ASSERT_TRUE(screen->tableView()->tapRow(ui::IndexPath{0, 2}));
    const auto reader = std::dynamic_pointer_cast<BWWebViewController>(navigation->topViewController());
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isLocal());
    EXPECT_EQ(reader->model()->doc_id, "d3");
}

TEST_F(DownloadListViewControllerTest, TheEditModeGathersRowsSelectsAllAndDeletesTheChosenDownloadsWhole) {
    screen->initView();
    const auto edit = screen->editButton();
    EXPECT_EQ(edit->currentTitle(), "编辑");
    EXPECT_TRUE(screen->selectAllBtn()->isHidden());
    EXPECT_TRUE(screen->deleteBtn()->isHidden());

    ASSERT_TRUE(driver->tap(edit));
    EXPECT_TRUE(screen->tableView()->isEditing());
    EXPECT_EQ(edit->currentTitle(), "完成");
    EXPECT_TRUE(screen->backButton()->isHidden());
    EXPECT_FALSE(screen->selectAllBtn()->isHidden());
    EXPECT_FALSE(screen->deleteBtn()->isHidden());

    // The same table and edit button objects are used to the end of the test, so a deletion has to
    // update them in place.
    const auto table = screen->tableView();
    ASSERT_TRUE(table->tapRow({0, 0}));
    ASSERT_TRUE(table->tapRow({0, 2}));
    ASSERT_TRUE(table->tapRow({0, 0}));  // a second tap takes the row out again
    EXPECT_EQ(screen->selectedList(), std::vector<int>{2});
    EXPECT_EQ(navigation->topViewController(), screen) << "rows open no reader while editing";

    // The first tap gathers all four rows. As everything is then selected, the second tap clears
    // the selection, both in the controller's list and in the table's marks.
    ASSERT_TRUE(driver->tap(screen->selectAllBtn()));
    EXPECT_EQ(sortedSelectedList(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(driver->tap(screen->selectAllBtn()));
    EXPECT_TRUE(screen->selectedList().empty());
    EXPECT_TRUE(selectedRows().empty());

    // Rows 1 and 3 are d2 and d4. Once they are gone, d3 moves up from row 2 to row 1, so a
    // selection kept by number would now point at a document nobody chose.
    ASSERT_TRUE(table->tapRow({0, 1}));
    ASSERT_TRUE(table->tapRow({0, 3}));
    ASSERT_TRUE(driver->tap(screen->deleteBtn()));
    answerDeleteAlert(true);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Math Exercises", "MATH 期末"}));
    EXPECT_EQ(table->numberOfRows(0), 2);
    EXPECT_EQ(stored(), "d1:row,file d2:-,- d3:row,file d4:-,-");
    EXPECT_TRUE(screen->selectedList().empty());
    EXPECT_TRUE(selectedRows().empty()) << "no row left marked for what took its place";

    ASSERT_TRUE(driver->tap(edit));
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(edit->currentTitle(), "编辑");
    EXPECT_FALSE(screen->backButton()->isHidden());
    EXPECT_TRUE(screen->selectAllBtn()->isHidden());
    EXPECT_TRUE(screen->deleteBtn()->isHidden());

    EXPECT_FALSE(driver->tap(screen->selectAllBtn())) << "hidden outside editing";
    // The button is hidden by now and cannot be tapped, so its handler is called directly to reach
    // the case of an empty selection.
    screen->deleteClicked();
    EXPECT_FALSE(driver->find<CommonAlertView>()) << "nothing selected asks nothing";
    screen->backBtnClicked();
    // Two documents went in one deletion, yet leaving gives a single notice.
    EXPECT_EQ(deletedCalls, 1);
}

TEST_F(DownloadListViewControllerTest, ARefusedTableDeleteKeepsEveryChosenDownloadWhole) {
    std::string error;
    // A second connection to the same database file plants the trigger without going through
    // DBManager.
    const auto other = SqliteConnection::open(os::Sandbox::documents() / DBManager::kFileName, error);
    ASSERT_TRUE(other) << error;
    // The trigger refuses d3 only. The delete of d1 would succeed by itself, which sets up a
    // deletion that could stop halfway.
    ASSERT_TRUE(other->execute("create trigger keep_d3 before delete on collect when old.doc_id = 'd3' "
                               "begin select raise(abort, 'kept'); end"));
    screen->initView();
    ASSERT_TRUE(driver->tap(screen->editButton()));
    // Rows 0 and 2 are d1 and d3, one deletable document and one refused.
    ASSERT_TRUE(screen->tableView()->tapRow({0, 0}));
    ASSERT_TRUE(screen->tableView()->tapRow({0, 2}));
    ASSERT_TRUE(driver->tap(screen->deleteBtn()));
    answerDeleteAlert(true);

    EXPECT_EQ(titles().size(), 4u);
    EXPECT_EQ(stored(), "d1:row,file d2:row,file d3:row,file d4:row,file") << "d1 was not deleted alone";
    // Comparing the content shows that d1's file is intact or fully restored, not merely present
    // under its name.
    EXPECT_EQ(os::readFile(*DirectoryManager::getDocPath(document("d1"))), "bytes of d1");
    // Counts the folder's entries, since a default-constructed directory_iterator is the end.
    // Exactly four means that the failed attempt left no temporary file beside the documents.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DirectoryManager::basePath()),
                            std::filesystem::directory_iterator()),
              4)
        << "no file is left aside";
    EXPECT_EQ(sortedSelectedList(), (std::vector<int>{0, 2})) << "the choice stays for another try";

    ASSERT_TRUE(other->execute("drop trigger keep_d3"));
    // No row is tapped again: the kept selection of d1 and d3 is what this second attempt deletes.
    ASSERT_TRUE(driver->tap(screen->deleteBtn()));
    answerDeleteAlert(true);
    EXPECT_EQ(titles(), (std::vector<std::string>{"物理 学案", "语文"}));
    EXPECT_EQ(stored(), "d1:-,- d2:row,file d3:-,- d4:row,file");
}

TEST_F(DownloadListViewControllerTest, DeletingADocumentRecordedTwiceTakesBothOfItsRows) {
    // The new row makes the list d1, d2, d3, d4, d2. Deleting row 1 also has to take the one at
    // the end, because both stand for the same file.
    DocModel again = document("d2");
    again.title = "物理 学案";
    DBManager::addModel(again);
    // The open screen was filled before the extra row existed, so a new one is needed to show
    // five.
    openScreen();
    ASSERT_EQ(titles().size(), 5u);
    rowAction(1, "删除");
    answerDeleteAlert(true);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Math Exercises", "MATH 期末", "语文"}))
        << "no row is left for a download whose row and file are gone";
    EXPECT_EQ(stored(), "d1:row,file d2:-,- d3:row,file d4:row,file");
}

TEST_F(DownloadListViewControllerTest, BeforeSystem8ARowSlidesToShowItsOwnSendAndDeleteButtons) {
    // SetUp already opened a screen under the previous version, so the version is changed first
    // and the screen then built anew.
    ui::Screen::main().setSystemVersion("7.1");
    openScreen();
    const auto table = screen->tableView();
    EXPECT_TRUE(table->swipeRow({0, 1}).empty()) << "no row actions of the table";
    const auto row = std::dynamic_pointer_cast<LocalCell>(table->cellForRow({0, 1}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->sendButton() && row->deleteButton());
    // This label differs by one character from the table's own action, "发送至电脑", so the two texts
    // cannot be shared.
    EXPECT_EQ(row->sendButton()->currentTitle(), "发送到电脑");
    EXPECT_EQ(row->deleteButton()->currentTitle(), "删除");

    ASSERT_TRUE(driver->swipe(row->containerView(), ui::SwipeDirection::Left));
    // Lets the slide finish before the frame is read.
    driver->advance(0.2);
    EXPECT_TRUE(row->isLeft());
    // The container moves left by exactly the reveal width, and the row's text is hidden as long
    // as it stays open.
    EXPECT_DOUBLE_EQ(row->containerView()->frame().x(), -LocalCell::kRevealWidth);
    EXPECT_TRUE(row->textLabel()->isHidden());
    ASSERT_TRUE(driver->tap(row->sendButton()));
    ASSERT_EQ(sdk::QQApi::shared().sends().size(), 1u);
    const auto* file = std::get_if<sdk::QQFileObject>(&sdk::QQApi::shared().sends().front().request.content);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title, "物理 学案.pdf");

    ASSERT_TRUE(driver->swipe(row->containerView(), ui::SwipeDirection::Right));
    driver->advance(0.2);
    EXPECT_FALSE(row->isLeft());
    EXPECT_DOUBLE_EQ(row->containerView()->frame().x(), 0);
    EXPECT_FALSE(row->textLabel()->isHidden());

    // The swipe to the right closed the row, so it is opened again to bring the delete button
    // within reach.
    ASSERT_TRUE(driver->swipe(row->containerView(), ui::SwipeDirection::Left));
    driver->advance(0.2);
    ASSERT_TRUE(driver->tap(row->deleteButton()));
    answerDeleteAlert(true);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Math Exercises", "MATH 期末", "语文"}));
    EXPECT_EQ(stored(), "d1:row,file d2:-,- d3:row,file d4:row,file");
}

}  // namespace
}  // namespace lumesca::test
