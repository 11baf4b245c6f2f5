#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "doclibrary/DocModel.h"

namespace lumesca {

// What the document reader loads. Local mode: the downloaded file's bytes, MIME type and folder, and, for
// text, the file decoded as GB 18030 and escaped into a minimal page. Remote mode: the reader page of the
// application's resources and the script call that points it at the document, its values written as JSON
// strings. Filled once at creation.
class ReadInfo {
  public:
    static constexpr const char* kTextPage = "<HTML><head><title>Text View</title></head><BODY>%@</BODY></HTML>";

    static ReadInfo initWithModel_isLocal(const DocModel& model, bool isLocal);

    // GB 18030 bytes as UTF-8 text, escaped for HTML (&, <, >, " and '), with each "\r\n" and each
    // remaining "\n" turned into one "<br>".
    static std::string textPageBody(std::string_view gb18030Bytes);
    // "javascript:create({docId:<json>,token:<json>,host:<json>});".
    static std::string createCall(std::string_view docId, std::string_view token, std::string_view host);
    // "hybrid_ppt" for ppt, pptx and pps, else "hybrid_doc".
    static std::string readerPageName(std::string_view type);

    // Remote.
    std::string doc_id;
    std::string htmlFramework;
    std::string jsCode;
    // Local.
    std::string data;
    std::optional<std::string> mimeType;
    std::filesystem::path baseUrl;
    std::string htmlFile;
};

}  // namespace lumesca
