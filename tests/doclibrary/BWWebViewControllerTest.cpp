/*
 * Checks the document reader: what it loads for local and remote documents, how it retries, and
 * how its bar follows a download. A reader is made either from a document alone or from a list
 * row, and in the second case it also follows that row's transfer. Each test stores a file or
 * leaves it out, opens the reader on the navigation stack, then plays the web view's part by
 * finishing or failing loads by hand. The file on disk and the database record together decide the
 * reader's starting state, so both have to be set before it is opened.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/BWWebViewController.h"
#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/ListCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace lumesca::test {
namespace {

class BWWebViewControllerTest : public DocLibraryFixture {
  protected:
    // The base fixture goes first because the navigation controller needs its root and driver.
    // "operation" is answered for every test, since a finished remote load sends a report with
    // that command.
    void SetUp() override {
        DocLibraryFixture::SetUp();
        DBManager::resetForTesting();
        answer("operation", {{"status", {{"code", 0}}}});
        navigation = ui::make<ui::NavigationController>(root);
        driver->setRoot(navigation);
    }
    // Undoes the setup in reverse: the navigation controller, which holds the readers, is let go
    // before the database and the base fixture are taken down.
    void TearDown() override {
        navigation.reset();
        DBManager::resetForTesting();
        DocLibraryFixture::TearDown();
    }

    static DocModel::Ptr document(std::string docId, std::string type, std::string title = "期中复习") {
        auto model = std::make_shared<DocModel>();
        model->doc_id = std::move(docId);
        model->type = std::move(type);
        model->title = std::move(title);
        model->doc_ticket = "0";
        model->encodeImageName();
        return model;
    }
    // Binary mode keeps the bytes as given, line ends included. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before a reader looks for it.
    // value() throws if no path could be made.
    static void store(const DocModel& model, const std::string& bytes) {
        std::ofstream(DirectoryManager::createDocPath(model).value(), std::ios::binary) << bytes;
    }
    // Asking for the view right after the push makes it load at once, so callers can read the web
    // view's loads without waiting.
    std::shared_ptr<BWWebViewController> open(std::shared_ptr<BWWebViewController> reader) {
        navigation->pushViewController(reader, false);
        reader->view();
        return reader;
    }
    // Gives the reader a list row to be linked to. The row carries out the download, and the
    // reader mirrors its progress.
    std::shared_ptr<ListCell> row(const DocModel::Ptr& model) {
        auto cell = ui::make<ListCell>("listId_" + model->doc_id);
        cell->setModel(model);
        return cell;
    }

    std::shared_ptr<ui::NavigationController> navigation;
};

// A local copy is loaded in one of three ways: text as an HTML page, Word as data with its MIME
// type, PDF by file address. After a failure the stored bytes are sent again as docx, whatever the
// real type.
TEST_F(BWWebViewControllerTest, LocalCopiesLoadByTypeAndRetryTwiceAsWordDocuments) {
    const auto text = document("t1", "txt");
    // The text is stored in GB18030 and has to arrive decoded. Both "\r\n" and "\n" become a
    // single <br>, and the angle brackets are escaped, so a script tag in a document is shown as
    // text instead of being run.
    store(*text, gb18030Bytes("第一行\r\n<script>alert(1)</script>\n"));
    const auto textReader = open(BWWebViewController::initWithObject(text));
    ASSERT_EQ(textReader->webView()->loads().size(), 1u);
    const auto& page = textReader->webView()->loads().front();
    ASSERT_TRUE(page.html);
    EXPECT_EQ(*page.html, "<HTML><head><title>Text View</title></head><BODY>第一行<br>&lt;script&gt;alert(1)&lt;/"
                          "script&gt;<br></BODY></HTML>");
    EXPECT_FALSE(textReader->webView()->scalesPageToFit());
    EXPECT_TRUE(textReader->downloadButton()->isHidden()) << "a local copy has nothing to download";

    const auto word = document("w1", "doc");
    store(*word, "DOCBYTES");
    const auto wordReader = open(BWWebViewController::initWithObject(word));
    const auto& data = wordReader->webView()->loads().front();
    ASSERT_TRUE(data.data);
    EXPECT_EQ(data.data->data, "DOCBYTES");
    EXPECT_EQ(data.data->mimeType, "application/msword");
    EXPECT_EQ(data.data->textEncoding, "UTF-8");
    // Data has no address of its own, so the base address given with it is the document directory.
    EXPECT_EQ(data.request.url, "file://" + DirectoryManager::basePath().string());

    const auto pdf = document("p1", "pdf");
    store(*pdf, "%PDF");
    const auto pdfReader = open(BWWebViewController::initWithObject(pdf));
    EXPECT_EQ(pdfReader->webView()->loads().front().request.url,
              "file://" + DirectoryManager::getDocPath(*pdf)->string());

    // Two retries as docx, each in a fresh web view, then nothing more.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The failed view is kept for comparison, to show that the retry took place in a different
        // one.
        const auto failing = pdfReader->webView();
        failing->failLoad("cannot show");
        ASSERT_NE(pdfReader->webView(), failing) << attempt;
        const auto& retry = pdfReader->webView()->loads().back();
        ASSERT_TRUE(retry.data) << attempt;
        EXPECT_EQ(retry.data->mimeType, BWWebViewController::kDocxMimeType);
        EXPECT_EQ(retry.data->data, "%PDF");
    }
    // The first load and two retries make three. The next failure keeps the same web view, and the
    // retry counter reads 0 again.
    const auto last = pdfReader->webView();
    last->failLoad("still cannot show");
    EXPECT_EQ(pdfReader->webView(), last) << "three tries in all";
    EXPECT_EQ(pdfReader->reloadTimes(), 0);
}

// A remote document opens in an HTML page that is told its document id by script after the load
// has finished. Each finished load of that page sends one "operation" report with optype 1.
TEST_F(BWWebViewControllerTest, TheRemotePageIsPointedAtTheDocumentAndEachFinishedLoadIsReported) {
    const auto local = document("local-1", "pdf");
    store(*local, "%PDF");
    // A local document finishes loading first. Any report it sent by mistake would then appear in
    // the list of ids checked at the end.
    open(BWWebViewController::initWithObject(local))->webView()->finishLoad();
    driver->runPending();

    // The id contains an apostrophe, so the test shows that it reaches the script whole. The
    // script puts the id between double quotes, where an apostrophe does not end the string.
    const auto slides = document("ab'c", "pptx");
    const auto cell = row(slides);
    const auto reader = open(BWWebViewController::initWithObject(cell));
    EXPECT_FALSE(reader->isLocal());
    const auto& page = reader->webView()->loads().front();
    ASSERT_TRUE(page.html);
    EXPECT_NE(page.html->find("function create(options)"), std::string::npos);
    EXPECT_NE(page.html->find("演示文稿"), std::string::npos) << "slides open the slide reader";
    EXPECT_FALSE(reader->downloadButton()->isHidden());

    reader->webView()->finishLoad();
    ASSERT_EQ(reader->webView()->evaluatedScripts().size(), 1u);
    EXPECT_TRUE(reader->webView()->evaluatedScripts().front().starts_with(
        R"(javascript:create({docId:"ab'c",token:")"));
    // Loading the page again counts as another finished load, so the same id has to be reported
    // twice.
    reader->webView()->reload();
    reader->webView()->finishLoad();
    ASSERT_TRUE(waitUntil([&] { return calls("operation").size() >= 2; }));
    EXPECT_EQ(fieldOfCalls("operation", "doc_id"), (std::vector<std::string>{"ab'c", "ab'c"}))
        << "one report per finished load, none for the local copy";
    EXPECT_EQ(fieldOfCalls("operation", "optype"), (std::vector<std::string>{"1", "1"}));
}

// A file without a database record means that the transfer is still running, while a file with a
// record means that it is complete. The reader works out its button and spinner from these two
// facts.
TEST_F(BWWebViewControllerTest, TheBarFollowsTheLinkedRowsTransfer) {
    struct Case {
        const char* name;
        bool file;
        bool recorded;
        bool buttonHidden;
        bool spinning;
    };
    const Case cases[] = {
        {"no file", false, false, false, false},
        {"downloaded", true, true, true, false},
        {"transfer under way", true, false, true, true},
    };
    // Numbering gives each case its own document, bar-0 to bar-2, so the file or record of one
    // case cannot affect the next.
    int next = 0;
    for (const auto& testCase : cases) {
        const auto model = document("bar-" + std::to_string(next++), "pdf");
        if (testCase.file) {
            store(*model, "part");
        }
        if (testCase.recorded) {
            DBManager::addModel(*model);
        }
        const auto reader = open(BWWebViewController::initWithObject(row(model)));
        EXPECT_EQ(reader->downloadButton()->isHidden(), testCase.buttonHidden) << testCase.name;
        EXPECT_EQ(reader->indicatorView()->isSpinning(), testCase.spinning) << testCase.name;
    }

    // "下载" on the reader runs the row's download; the row reports its start and its end.
    const std::string body = "%PDF-1.4 body";
    // The handler runs later, when the row asks for the file, and therefore holds its own copy of
    // the body.
    servers.gateway.onPath("/Tarnwell/api/terminalClient/wenku/download", [body](const ServerCall&) {
        return ServerReply::rawText(body, "application/pdf");
    });
    const auto model = document("linked", "pdf");
    // The stated size is the length of the body served, 13 bytes, so the finished file agrees with
    // what the document says about itself.
    model->size = std::to_string(body.size());
    const auto cell = row(model);
    const auto reader = open(BWWebViewController::initWithObject(cell));
    // With neither file nor record the button is visible, as in the first case above, and can be
    // tapped.
    ASSERT_TRUE(driver->tap(reader->downloadButton()));
    EXPECT_TRUE(reader->downloadButton()->isHidden());
    EXPECT_TRUE(reader->indicatorView()->isSpinning()) << "the row's transfer started";
    ASSERT_TRUE(waitUntil([&] { return !reader->indicatorView()->isSpinning(); })) << "the row's transfer ended";
    EXPECT_FALSE(cell->readButton()->isHidden()) << "complete";
    EXPECT_TRUE(reader->downloadButton()->isHidden());
}

// A short title keeps the largest size. Sixty wide letters do not fit even after shrinking, so the
// size has to stop at the lower limit.
TEST_F(BWWebViewControllerTest, ALongTitleShrinksToThirteenPointsAtTheLeast) {
    const std::pair<std::string, double> titles[] = {
        {"短标题", BWWebViewController::kLargestTitleSize},
        {std::string(60, 'W'), BWWebViewController::kSmallestTitleSize},
    };
    for (const auto& [title, size] : titles) {
        // The byte length of the title makes the ids differ: three Chinese characters take 9 bytes
        // in UTF-8, giving title-9 and title-60.
        const auto model = document("title-" + std::to_string(title.size()), "pdf", title);
        store(*model, "%PDF");
        const auto reader = open(BWWebViewController::initWithObject(model));
        // The label is found by its text. The earlier reader is still on the stack, but its title
        // differs, so the search cannot mix up the two.
        const auto label = driver->findByText(title);
        ASSERT_TRUE(std::dynamic_pointer_cast<ui::Label>(label)) << title;
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(label)->font().pointSize(), size) << title;
    }
}

}  // namespace
}  // namespace lumesca::test
