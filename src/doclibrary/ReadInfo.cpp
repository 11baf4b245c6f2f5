/*
 * Gathers what a reader needs to show a document, either from the downloaded file or from a
 * bundled page plus a script call. initWithModel_isLocal picks the mode and fills only that mode's
 * fields, leaving the others empty. The static helpers do the text conversion, the script call and
 * the choice of page.
 */
#include "doclibrary/ReadInfo.h"

#include <nlohmann/json.hpp>

#include "doclibrary/DirectoryManager.h"
#include "doclibrary/HttpRequestManager.h"
#include "foundation/Config.h"
#include "foundation/StringReplace.h"
#include "platform/net/TextCharset.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"

namespace lumesca {
namespace {

// A file that cannot be read gives the same empty result as an empty file.
std::string readInfoFileBytes(const std::filesystem::path& path) {
    return os::readFile(path).value_or("");
}

std::string readInfoEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the source text keeps the "&" of an added entity from being escaped again:
    // "<a>" becomes "&lt;a&gt;".
    for (const char character : text) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

}  // namespace

std::string ReadInfo::textPageBody(std::string_view gb18030Bytes) {
    const std::string text =
        net::utf8FromCharset(gb18030Bytes, "GB18030", net::InvalidCharsetBytes::Replace).value_or("");
    // Escaping has to come before the line breaks are added, or the "<br>" tags would be escaped
    // too and show as text.
    std::string body = readInfoEscaped(text);
    // The pair goes first, since replacing "\n" alone would leave a stray "\r" before each tag.
    // "a\r\nb\n" becomes "a<br>b<br>".
    StringReplace::replaceEverywhere(body, "\r\n", "<br>");
    StringReplace::replaceEverywhere(body, "\n", "<br>");
    return body;
}

std::string ReadInfo::createCall(std::string_view docId, std::string_view token, std::string_view host) {
    // dump() adds the quotes and escapes quotes and backslashes inside a value, so a value cannot
    // end its string early. It throws on text that is not valid UTF-8.
    return "javascript:create({docId:" + nlohmann::json(std::string(docId)).dump() +
           ",token:" + nlohmann::json(std::string(token)).dump() + ",host:" + nlohmann::json(std::string(host)).dump() +
           "});";
}

std::string ReadInfo::readerPageName(std::string_view type) {
    return type == "ppt" || type == "pptx" || type == "pps" ? "hybrid_ppt" : "hybrid_doc";
}

ReadInfo ReadInfo::initWithModel_isLocal(const DocModel& model, bool isLocal) {
    ReadInfo info;
    if (isLocal) {
        if (const auto path = DirectoryManager::getDocPath(model)) {
            info.data = readInfoFileBytes(*path);
        }
        info.mimeType = DirectoryManager::getMIMEType(model);
        info.baseUrl = DirectoryManager::basePath();
        const std::string_view page = kTextPage;
        const auto slot = page.find("%@");
        // The page is joined from the parts around the two-character placeholder, not run through
        // a formatter, so a "%" in the document stays as it is.
        info.htmlFile = std::string(page.substr(0, slot)) + textPageBody(info.data) + std::string(page.substr(slot + 2));
        return info;
    }
    info.doc_id = model.doc_id;
    // If the resource is not found, htmlFramework stays empty and the script call is still built.
    if (const auto page = os::Bundle::main().resourcePath(readerPageName(model.type), "html")) {
        info.htmlFramework = readInfoFileBytes(*page);
    }
    info.jsCode = createCall(model.doc_id, HttpRequestManager::getLocalToken(), Config::shared().serviceWebsite());
    return info;
}

}  // namespace lumesca
