/*
 * Drives a document row through the life of a download against a scripted server: start, pause,
 * resume, failure, refusal for want of quota, and the end of the account. A table test checks the
 * decision behind a press on its own; the fixture tests then press the row's buttons while the
 * server holds or cuts the body at a chosen byte, and look for the outcome on the row, in an
 * alert, on the disk and in the downloads record. The fixture and the server's handler share a
 * gate that lets a held body go on, so a test brings the row into the wanted state before opening
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/ListCell.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/AccountScope.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ResumableDownload.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"

namespace lumesca::test {
namespace {

TEST(ListCellDecisionTest, TheQuotaIsAskedForBeforeATicketedDocumentIsDecided) {
    using Decision = ListCell::DownloadDecision;
    // restTimes keeps an unknown quota (nullopt) apart from a known 0: with ticket "2" the first
    // leads to AskForQuota and the second to Refuse.
    struct Case {
        const char* name;
        bool paused;
        const char* ticket;
        std::optional<std::int64_t> restTimes;
        Decision decision;
    };
    // The rows also fix precedence. A paused transfer resumes although its ticket is "3" and the
    // quota is 0, and ticket "0" starts free with that same quota, so the quota counts only for a
    // ticketed document that is not already under way.
    const Case cases[] = {
        {"paused transfer", true, "3", 0, Decision::Resume},
        {"ticket 0", false, "0", 0, Decision::StartFree},
        {"ticket missing", false, "", std::nullopt, Decision::StartFree},
        {"ticket not a number", false, "free", std::nullopt, Decision::StartFree},
        {"quota 0", false, "2", 0, Decision::Refuse},
        {"quota unknown", false, "2", std::nullopt, Decision::AskForQuota},
        {"quota 3", false, "2", 3, Decision::Confirm},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ListCell::decide(testCase.paused, testCase.ticket, testCase.restTimes), testCase.decision)
            << testCase.name;
    }
}

// The bytes depend on their position (0, 31, 62, 94, ...), so a resumed part written at the wrong
// offset shows up in a comparison. The pattern repeats every 759 bytes, and neither resume point
// used below, 153602 or 1234, is a multiple of that.
std::string listCellSample(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + i / 3) % 253);
    }
    return bytes;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, which differs from the source and so fails the comparison.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ListCellDownloadTest : public DocLibraryFixture {
  protected:
    void SetUp() override {
        DocLibraryFixture::SetUp();
        DBManager::resetForTesting();
    }
    // The gate opens first, so that a test that stopped early on a failed assertion does not leave
    // a reply held. The row goes next, before the database is reset and the base fixture is taken
    // down.
    void TearDown() override {
        gate->open();
        cell.reset();
        DBManager::resetForTesting();
        DocLibraryFixture::TearDown();
    }

    // The default ticket "0" makes a press start the download with no question asked. Title and
    // type together give the name shown in the failure alert, "函数练习.pdf".
    DocModel::Ptr model(std::string docId, std::string ticket = "0") const {
        auto document = std::make_shared<DocModel>();
        document->doc_id = std::move(docId);
        document->title = "函数练习";
        document->type = "pdf";
        document->doc_ticket = std::move(ticket);
        document->size = std::to_string(source.size());
        document->encodeImageName();
        return document;
    }

    // Stands for the list building its row anew: the fixture lets go of the previous row before
    // the new one gets the model, so whatever the new row shows comes from the model and from
    // state kept outside the row.
    void show(const DocModel::Ptr& document) {
        cell = ui::make<ListCell>("listId_" + document->doc_id);
        cell->setModel(document);
    }

    // A hidden button cannot be tapped by a user, so pressing one is a failure. The assertion
    // leaves only this helper, and the test itself goes on.
    static void press(const std::shared_ptr<ui::Button>& button) {
        ASSERT_FALSE(button->isHidden());
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    // The download path answers the document, answering ranges; the first whole request stops at `holdAt`.
    void serveDocument(std::optional<std::size_t> holdAt = std::nullopt, bool cut = false) {
        // A plain GET, routed by its path.
        servers.gateway.onPath("/Tarnwell/api/terminalClient/wenku/download", [this, holdAt, cut](const ServerCall& call) {
            // The handler reads the gate member when a request arrives, not when it is installed,
            // so a test may put in a new gate between downloads. With `cut` there is no gate and
            // the connection breaks as soon as `holdAt` bytes are out. A request with a Range
            // header is not held, which lets a resumed transfer run to its end.
            auto reply = ServerReply::rawText(source, "application/pdf");
            if (holdAt && !call.request.header("Range")) {
                reply.bodyHoldAfter = holdAt;
                reply.bodyGate = cut ? nullptr : gate;
                reply.cutAtHold = cut;
            }
            return reply;
        });
        // The quota is asked for before a ticketed document is decided and again after a finished
        // download, so it needs an answer here as well.
        answer("gethasdownloadtimes", {{"resttimes", 4}});
    }

    // The expected place is spelled out here instead of being asked of the code under test, so a
    // change of folder or file name fails these tests.
    std::filesystem::path fileOf(const DocModel& document) const {
        return os::Sandbox::documents() / "VizerOdaZo" / (document.doc_id + "." + document.type);
    }

    // 307205 bytes, an odd number, so the two halves differ: 153602 bytes before the hold and
    // 153603 after it.
    const std::string source = listCellSample(300 * 1024 + 5);
    std::shared_ptr<ReplyGate> gate = std::make_shared<ReplyGate>();
    std::shared_ptr<ListCell> cell;
};

TEST_F(ListCellDownloadTest, PausedAtHalfAndResumedTheFileEqualsTheSourceAndTheRowOpens) {
    const std::size_t half = source.size() / 2;
    serveDocument(half);
    const auto document = model("d-1");
    show(document);
    EXPECT_EQ(cell->startButton()->currentImage()->name(), "download");

    press(cell->startButton());
    // Progress is a fraction, so multiplying it back may land slightly under the whole byte count;
    // the half byte of slack absorbs that rounding. 153602 of 307205 bytes then shows as "50.0%".
    ASSERT_TRUE(waitUntil([&] { return cell->progressBar()->progress() * source.size() >= half - 0.5; }));
    EXPECT_EQ(cell->pauseButton()->title(ui::ControlState::Normal), "50.0%");
    EXPECT_TRUE(cell->isDownloading());

    press(cell->pauseButton());
    EXPECT_FALSE(cell->isDownloading());
    EXPECT_EQ(cell->continueLabel()->text(), "继续下载");
    EXPECT_FALSE(cell->continueLabel()->isHidden());
    EXPECT_EQ(cell->startButton()->currentImage()->name(), "start");
    // The first reply is still held although the row has paused; opening the gate lets the server
    // finish with it.
    gate->open();

    press(cell->startButton());  // resumes without asking again
    EXPECT_EQ(takeAlert(), "none");
    ASSERT_TRUE(waitUntil([&] { return !cell->readButton()->isHidden(); }));
    EXPECT_FALSE(cell->isDownloading());

    EXPECT_EQ(contentsOf(fileOf(*document)), source);
    EXPECT_TRUE(DBManager::isExists(*document));
    const auto downloads = calls("download");
    ASSERT_EQ(downloads.size(), 2u);
    std::vector<std::string> ranges;
    for (const auto& call : downloads) {
        ranges.push_back(call.request.header("Range").value_or("none"));
        EXPECT_EQ(call.request.field("doc_id"), "d-1");
        EXPECT_EQ(call.token(), "token-2001");
    }
    // Sorting makes the check independent of the order in which the calls were recorded;
    // "bytes=..." sorts before "none". One whole request and one starting at byte 153602 mean that
    // nothing was fetched twice.
    std::sort(ranges.begin(), ranges.end());
    EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=" + std::to_string(half) + "-", "none"}));
    ASSERT_TRUE(waitUntil([&] { return RestTimesLabel::label()->hasRestTimes(); })) << "the quota is refreshed";

    // A new row has seen none of the transfer, so it can offer reading only because of what was
    // stored.
    show(document);
    EXPECT_FALSE(cell->readButton()->isHidden()) << "a recorded document opens";
    EXPECT_TRUE(cell->startButton()->isHidden());
}

// The parent starts a download and closes the list while it runs: the transfer goes on, a row made for the
// document meanwhile shows it running, and once whole it is recorded and opens.
TEST_F(ListCellDownloadTest, ADownloadLeftRunningWhenItsRowGoesFinishesAndIsRecorded) {
    const std::size_t half = source.size() / 2;
    serveDocument(half);
    const auto document = model("d-6");
    show(document);
    press(cell->startButton());
    ASSERT_TRUE(waitUntil([&] { return cell->progressBar()->progress() * source.size() >= half - 0.5; }));
    // The weak pointer proves that the row is really destroyed while the transfer runs. If the
    // transfer held the row, the rest of the test would not show that it can do without one.
    std::weak_ptr<ListCell> gone = cell;
    cell.reset();
    ASSERT_TRUE(gone.expired());

    show(document);
    EXPECT_TRUE(cell->startButton()->isHidden()) << "the row shows the transfer running";
    EXPECT_FALSE(cell->pauseButton()->isHidden());
    EXPECT_FALSE(cell->progressBar()->isHidden());
    EXPECT_TRUE(cell->continueLabel()->isHidden());
    EXPECT_EQ(cell->pauseButton()->title(ui::ControlState::Normal), "50.0%");
    gone = cell;
    cell.reset();
    ASSERT_TRUE(gone.expired());

    // The second half arrives while no row exists, so finishing the file and recording it cannot
    // be the row's work. The record is also what the test waits for, as there is no button to
    // watch.
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return DBManager::isExists(*document); }));
    EXPECT_EQ(contentsOf(fileOf(*document)), source);
    EXPECT_FALSE(std::filesystem::exists(net::ResumableDownload::partialFile(fileOf(*document))));
    EXPECT_EQ(calls("download").size(), 1u) << "one transfer, never restarted";
    show(document);
    EXPECT_FALSE(cell->readButton()->isHidden());
    EXPECT_TRUE(cell->continueLabel()->text().empty()) << "no \"继续下载\" for a whole document";
}

// A transfer cut after its row went still ends as a failure: "下载失败", and no file or record is left.
TEST_F(ListCellDownloadTest, ADownloadFailingAfterItsRowWentSaysSoAndLeavesNothing) {
    // serveDocument either holds or cuts; this reply does both. It stops after 1000 bytes until
    // the gate opens and breaks off only then, which leaves time to drop the row in between.
    servers.gateway.onPath("/Tarnwell/api/terminalClient/wenku/download", [this](const ServerCall&) {
        auto reply = ServerReply::rawText(source, "application/pdf");
        reply.bodyHoldAfter = 1000;
        reply.bodyGate = gate;
        reply.cutAtHold = true;
        return reply;
    });
    const auto document = model("d-7");
    show(document);
    press(cell->startButton());
    // Any progress will do: 1000 of 307205 bytes is about 0.3%, enough to show that the body has
    // begun to arrive before the row goes.
    ASSERT_TRUE(waitUntil([&] { return cell->progressBar()->progress() > 0; }));
    cell.reset();
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return driver->visibleAlert() != nullptr; }));
    EXPECT_EQ(takeAlert(), "下载失败/函数练习.pdf");
    EXPECT_FALSE(std::filesystem::exists(fileOf(*document)));
    EXPECT_FALSE(std::filesystem::exists(net::ResumableDownload::partialFile(fileOf(*document))));
    EXPECT_FALSE(DBManager::isExists(*document));
    // A partial file left behind would make this new row offer "继续下载"; the plain download image
    // and the empty label show that the document starts over.
    show(document);
    EXPECT_FALSE(cell->startButton()->isHidden());
    EXPECT_EQ(cell->startButton()->currentImage()->name(), "download");
    EXPECT_TRUE(cell->continueLabel()->text().empty());
}

TEST_F(ListCellDownloadTest, ACutTransferRemovesFileAndRowAndSaysSo) {
    // The cut comes after 1000 bytes with the row still on screen, so the row itself has to return
    // from its running state to the start button.
    serveDocument(1000, true);
    const auto document = model("d-2");
    show(document);
    press(cell->startButton());
    ASSERT_TRUE(waitUntil([&] { return driver->visibleAlert() != nullptr; }));
    EXPECT_EQ(takeAlert(), "下载失败/函数练习.pdf");
    EXPECT_FALSE(std::filesystem::exists(fileOf(*document)));
    EXPECT_FALSE(std::filesystem::exists(net::ResumableDownload::partialFile(fileOf(*document))));
    EXPECT_FALSE(DBManager::isExists(*document));
    EXPECT_FALSE(cell->startButton()->isHidden());
    EXPECT_TRUE(cell->readButton()->isHidden());
}

TEST_F(ListCellDownloadTest, AnIdThatWouldLeaveTheFolderWritesNothingAndFails) {
    serveDocument();
    // Joined to the download folder, this id would name x.pdf one level above it.
    const auto document = model("../x");
    show(document);
    press(cell->startButton());
    ASSERT_TRUE(waitUntil([&] { return driver->visibleAlert() != nullptr; }));
    EXPECT_EQ(takeAlert(), "下载失败/函数练习.pdf");
    EXPECT_TRUE(calls("download").empty());
    // The whole sandbox is searched, not just the expected folder, because a path that climbs out
    // could end up anywhere under it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(os::Sandbox::home())) {
        EXPECT_NE(entry.path().filename(), "x.pdf") << entry.path();
    }
    const auto folder = os::Sandbox::documents() / "VizerOdaZo";
    // The folder may or may not have been created before the id was refused; either is fine as
    // long as it holds nothing. The existence check comes first because is_empty throws on a
    // missing path.
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
}

TEST_F(ListCellDownloadTest, ATicketedDocumentWaitsForTheQuotaThenAsksOrRefuses) {
    serveDocument();
    show(model("d-3", "2"));
    press(cell->startButton());
    EXPECT_EQ(takeAlert(), "none") << "nothing is decided before the quota is known";
    ASSERT_TRUE(waitUntil([&] { return driver->visibleAlert() != nullptr; }));
    EXPECT_EQ(RestTimesLabel::label()->restTimes(), 4);
    // Ticket "2" with 4 downloads left is the Confirm case. Choosing "确认下载" is what starts the
    // transfer.
    EXPECT_EQ(takeAlert("确认下载"), "温馨提示/您将下载百度文库的文档");
    ASSERT_TRUE(waitUntil([&] { return !cell->readButton()->isHidden(); }));

    // With the count already known to be 0, the refusal is there right after the press, with no
    // wait for the server. The single recorded download below is the one of d-3.
    RestTimesLabel::label()->setRestTimes(0);
    show(model("d-4", "2"));
    press(cell->startButton());
    EXPECT_EQ(takeAlert(), "温馨提示/尊贵的Lumesca用户，您的免费下载次数权益已用完，无法下载该文档");
    EXPECT_FALSE(cell->startButton()->isHidden());
    EXPECT_EQ(calls("download").size(), 1u);
}

// A parent's download, running or paused, when her account ends: the transfer stops and takes its file with
// it, so the next person finds the document as never downloaded, not whole on the disk without a downloads
// row, shown as "继续下载" and fetched again from its first byte.
TEST_F(ListCellDownloadTest, ADownloadOfAnAccountThatLeftStopsAndLeavesNothing) {
    struct Case {
        const char* name;
        bool pausedFirst;
    };
    const Case cases[] = {{"running", false}, {"paused", true}};
    // One exchange at a time: a request sent after the end is answered only once the download's own
    // exchange is over, and its answer lands after whatever that download did on its end.
    HttpRequestManager::sharedClient()->setMaxConcurrentRequests(1);
    const std::size_t half = source.size() / 2;
    serveDocument(half);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The previous pass opened its gate, which would let this body through unheld; the handler
        // picks up the new one at the next request.
        gate = std::make_shared<ReplyGate>();
        const auto document = model(std::string("left-") + testCase.name);
        // Recorded calls add up over both passes, so the count is compared with its value before
        // the press: 0 then 1 for "running", 1 then 2 for "paused".
        const std::size_t downloadsBefore = calls("download").size();
        show(document);
        press(cell->startButton());
        ASSERT_TRUE(waitUntil([&] { return cell->progressBar()->progress() * source.size() >= half - 0.5; }));
        if (testCase.pausedFirst) {
            press(cell->pauseButton());
        }
        // The row goes before the account ends, so the stopping and the removal of the file cannot
        // depend on a row being there.
        cell.reset();

        AccountScope::end();
        gate->open();
        bool answered = false;
        // Serves only as a marker for the end of the queue, so success and failure both count as
        // an answer.
        HttpRequestManager::requestRestTimes([&](const nlohmann::json&) { answered = true; },
                                             [&] { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));

        EXPECT_FALSE(std::filesystem::exists(fileOf(*document))) << "no whole document without its row";
        EXPECT_FALSE(std::filesystem::exists(net::ResumableDownload::partialFile(fileOf(*document))));
        EXPECT_FALSE(DBManager::isExists(*document));
        EXPECT_EQ(takeAlert(), "none") << "nothing failed that the next person should hear of";
        show(document);
        EXPECT_FALSE(cell->startButton()->isHidden());
        EXPECT_EQ(cell->startButton()->currentImage()->name(), "download");
        EXPECT_TRUE(cell->continueLabel()->text().empty()) << "no \"继续下载\" for the next person";
        EXPECT_TRUE(cell->readButton()->isHidden());
        EXPECT_EQ(calls("download").size(), downloadsBefore + 1);
        cell.reset();
    }
}

TEST_F(ListCellDownloadTest, APartialFileLeftByAnEarlierRunResumesFromItsLength) {
    serveDocument();
    const auto document = model("d-5");
    const std::size_t kept = 1234;
    const auto partial = net::ResumableDownload::partialFile(fileOf(*document));
    std::filesystem::create_directories(partial.parent_path());
    // The temporary stream closes at the end of this statement, so all 1234 bytes are on disk
    // before the row looks for a partial file.
    std::ofstream(partial, std::ios::binary) << source.substr(0, kept);

    show(document);
    EXPECT_EQ(cell->continueLabel()->text(), "继续下载");
    EXPECT_EQ(cell->startButton()->currentImage()->name(), "start");
    press(cell->startButton());
    ASSERT_TRUE(waitUntil([&] { return !cell->readButton()->isHidden(); }));
    EXPECT_EQ(contentsOf(fileOf(*document)), source);
    EXPECT_FALSE(std::filesystem::exists(partial));
    // Bytes 0 to 1233 are kept, so the request starts at 1234 and the server sends the other
    // 305971. The file equals the source only if they are appended to the kept part.
    EXPECT_EQ(calls("download").at(0).request.header("Range"), "bytes=1234-");
}

}  // namespace
}  // namespace lumesca::test
