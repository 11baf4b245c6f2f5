/*
 * Exercises the two halves of the local document store separately. DirectoryManager turns a
 * document's id and type into a path and manages the file there, while DBManager keeps the rows of
 * recorded downloads. Nothing ties the halves together here: the files tested have no rows, and
 * the rows have no files. DBManager's state is shared by the whole process, so the fixture resets
 * it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "doclibrary/DBManager.h"
#include "doclibrary/DirectoryManager.h"
#include "platform/os/Sandbox.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/RealTimeWait.h"
#include "support/SandboxFixture.h"

namespace lumesca::test {
namespace {

DocModel document(std::string docId, std::string type, std::string title = "文档") {
    DocModel model;
    model.doc_id = std::move(docId);
    model.type = std::move(type);
    model.title = std::move(title);
    return model;
}

class DocumentStoreTest : public SandboxFixture {
  protected:
    void SetUp() override { DBManager::resetForTesting(); }
    void TearDown() override { DBManager::resetForTesting(); }
};

TEST_F(DocumentStoreTest, FilesAreNamedByIdAndTypeAndUnsafeNamesGetNoFile) {
    const auto folder = os::Sandbox::documents() / "VizerOdaZo";
    EXPECT_EQ(DirectoryManager::getDocPath(document("123", "pdf")), folder / "123.pdf");
    EXPECT_EQ(DirectoryManager::getDocPath(document("a-B_9", "docx")), folder / "a-B_9.docx");

    // An id is refused for a slash, a space, emptiness or 129 characters; a type for a slash, a
    // hyphen, emptiness or 11 characters. A hyphen is fine in an id, as in a-B_9 above.
    const DocModel unsafe[] = {
        document("../x", "pdf"),        document("a/b", "pdf"),    document("", "pdf"),
        document(std::string(129, 'a'), "pdf"), document("ok", "p/f"), document("ok", "../../x"),
        document("ok", "abcdefghijk"),  document("ok", ""),        document("a b", "pdf"),
        document("ok", "pd-f"),
    };
    for (const auto& model : unsafe) {
        EXPECT_FALSE(DirectoryManager::getDocPath(model).has_value()) << model.doc_id << "." << model.type;
        EXPECT_FALSE(DirectoryManager::isExistsWithDoc(model));
        EXPECT_EQ(DirectoryManager::fileSize(model), 0u);
        EXPECT_FALSE(DirectoryManager::createDocPath(model).has_value());
        DirectoryManager::deleteDoc(model);
    }
    // Both limits are inclusive: 128 characters of id with 10 of type still give a path.
    EXPECT_TRUE(DirectoryManager::getDocPath(document(std::string(128, 'a'), "abcdefghij")).has_value());

    const auto model = document("77", "txt");
    EXPECT_EQ(DirectoryManager::fileSize(model), 0u);
    ASSERT_TRUE(DirectoryManager::createDocPath(model).has_value());
    EXPECT_TRUE(DirectoryManager::isExistsWithDoc(model));
    EXPECT_EQ(DirectoryManager::getMIMEType(model), "text/plain");
    DirectoryManager::deleteDoc(model);
    EXPECT_FALSE(DirectoryManager::isExistsWithDoc(model));
    // The type alone is not enough for a MIME type; the file has to exist.
    EXPECT_FALSE(DirectoryManager::getMIMEType(model).has_value());
}

TEST_F(DocumentStoreTest, RowsAreKeptPerDownloadAndADeleteRemovesEveryCopy) {
    // The quote in this title would end a string literal if it were pasted into the SQL, so
    // reading it back unchanged shows that it travels as data.
    const auto pdf = document("d1", "pdf", "函数'; drop table collect; --");
    EXPECT_FALSE(DBManager::isExists(pdf));
    DBManager::addModel(pdf);
    DBManager::addModel(pdf);
    DBManager::addModel(document("d2", "doc", "作文"));
    EXPECT_TRUE(DBManager::isExists(pdf));

    const auto rows = DBManager::searchAll();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->title, pdf.title);
    EXPECT_EQ(rows[0]->doc_id, "d1");
    EXPECT_EQ(rows[0]->type, "pdf");
    EXPECT_EQ(rows[0]->imageName, "pdf");
    EXPECT_EQ(rows[2]->imageName, "wordicn");
    EXPECT_TRUE(rows[2]->size.empty());

    // One call takes both d1 rows, so three rows become one.
    DBManager::deleteModel(pdf);
    EXPECT_FALSE(DBManager::isExists(pdf));
    EXPECT_EQ(DBManager::searchAll().size(), 1u);

    // The file is an ordinary SQLite database that the system's own tools read.
    const auto sqlite = ChildProcess::start(
        LUMESCA_SQLITE3, {(os::Sandbox::documents() / "vizerodazo.sqlite").string(), "select title, doc_id, type from collect"});
    ASSERT_TRUE(sqlite);
    EXPECT_TRUE(sqlite->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(sqlite->wait(kRealTimeCeilingSeconds), 0) << childExitReport(*sqlite);
    // The tool prints one line per row with the selected columns joined by bars, and only d2 is
    // left.
    EXPECT_EQ(sqlite->output(), "作文|d2|doc\n");
}

}  // namespace
}  // namespace lumesca::test
