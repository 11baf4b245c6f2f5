/*
 * Checks how a document is prepared for the reader: downloaded GB18030 text becomes escaped HTML,
 * and an online document gets a page framework and a script call carrying its values. The first
 * tests cover the conversions alone; the last one runs both modes from a model, with a real file
 * in the sandbox for the local mode.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/DirectoryManager.h"
#include "doclibrary/ReadInfo.h"
#include "support/SandboxFixture.h"

namespace lumesca::test {
namespace {

// Counts matches that do not overlap, so "aa" occurs twice in "aaaa". `part` must not be empty,
// since the search moves on by its length.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(ReadInfoTest, DownloadedTextBecomesEscapedLinesWithoutLiveMarkup) {
    // "\r\n" counts as one line end, so three of them give three breaks, not six. The last
    // character lies outside the basic plane and takes four bytes in GB18030.
    const std::string body =
        ReadInfo::textPageBody(gb18030Bytes("第一行\r\n<script>alert('x')</script>\n\"末行\" & 𠀀\r\n"));
    EXPECT_EQ(body, "第一行<br>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;<br>&quot;末行&quot; &amp; 𠀀<br>");
    EXPECT_EQ(occurrences(body, "<br>"), 3u) << "one break per line end";
    EXPECT_EQ(body.find("<script"), std::string::npos);
}

TEST(ReadInfoTest, TheReaderScriptCarriesItsValuesAsJsonStrings) {
    const std::string call = ReadInfo::createCall("a');alert(1);//", "3f|15", "www.lumesca.example");
    EXPECT_EQ(call, R"(javascript:create({docId:"a');alert(1);//",token:"3f|15",host:"www.lumesca.example"});)");
    // A double quote is the character that would end the string, so it comes out with a backslash;
    // the single quote above needs none.
    EXPECT_EQ(ReadInfo::createCall("x\"y", "t", "h"), R"(javascript:create({docId:"x\"y",token:"t",host:"h"});)");

    // The match is case-sensitive: "ppt" gets the slide page, while "PPT" gets the document page.
    const std::pair<const char*, const char*> pages[] = {
        {"ppt", "hybrid_ppt"}, {"pptx", "hybrid_ppt"}, {"pps", "hybrid_ppt"},
        {"pdf", "hybrid_doc"}, {"PPT", "hybrid_doc"}, {"doc", "hybrid_doc"},
    };
    for (const auto& [type, page] : pages) {
        EXPECT_EQ(ReadInfo::readerPageName(type), page) << type;
    }
}

class ReadInfoFileTest : public SandboxFixture {};

TEST_F(ReadInfoFileTest, BothModesPrepareWhatTheReaderLoads) {
    DocModel text;
    text.doc_id = "t1";
    text.type = "txt";
    // The file must exist before the local mode is prepared, because its content goes into the
    // page. `data` keeps the raw GB18030 bytes, while `htmlFile` holds the decoded text.
    std::ofstream(DirectoryManager::createDocPath(text).value(), std::ios::binary) << gb18030Bytes("你好\n世界");
    const auto local = ReadInfo::initWithModel_isLocal(text, true);
    EXPECT_EQ(local.htmlFile, "<HTML><head><title>Text View</title></head><BODY>你好<br>世界</BODY></HTML>");
    EXPECT_EQ(local.mimeType, "text/plain");
    EXPECT_EQ(local.baseUrl, DirectoryManager::basePath());
    EXPECT_EQ(local.data, gb18030Bytes("你好\n世界"));

    DocModel slides;
    slides.doc_id = "p1";
    slides.type = "pptx";
    const auto remote = ReadInfo::initWithModel_isLocal(slides, false);
    EXPECT_EQ(remote.doc_id, "p1");
    EXPECT_NE(remote.htmlFramework.find("function create(options)"), std::string::npos);
    EXPECT_NE(remote.htmlFramework.find("演示文稿"), std::string::npos);
    // The comparison stops at the opening quote of the token, so the token's value is left
    // unchecked.
    EXPECT_TRUE(remote.jsCode.starts_with(R"(javascript:create({docId:"p1",token:")"));
}

}  // namespace
}  // namespace lumesca::test
