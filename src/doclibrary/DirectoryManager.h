#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "doclibrary/DocModel.h"

namespace lumesca {

// The folder of downloaded documents, Documents/"VizerOdaZo", one file "<doc_id>.<type>" per document. A
// file without a row in the downloads table is a transfer that has not finished.
//
// The names come from the document service, so a document is given a path only when its `doc_id` is made
// of letters, digits, "-" and "_" (at most 128) and its `type` of letters and digits (at most 10); any
// other document has no file here, and every operation on it touches nothing. Main thread only.
class DirectoryManager {
  public:
    static constexpr const char* kFolderName = "VizerOdaZo";
    static constexpr std::size_t kLongestDocId = 128;
    static constexpr std::size_t kLongestType = 10;

    // The folder, made with its parents when missing.
    static std::filesystem::path basePath();
    static bool isSafeDocument(const DocModel& model);
    // Nothing for a document whose id or type is not safe as a file name.
    static std::optional<std::filesystem::path> getDocPath(const DocModel& model);
    // Whether the document's file, whole or still partial (see net::ResumableDownload), is on the disk.
    static bool isExistsWithDoc(const DocModel& model);
    // 0 when the file does not exist.
    static std::uint64_t fileSize(const DocModel& model);
    // The MIME type of the file by its extension; nothing for a file that does not exist.
    static std::optional<std::string> getMIMEType(const DocModel& model);
    // Removes the document's file and any partial one.
    static void deleteDoc(const DocModel& model);
    // An empty file at the document's path when none exists.
    static std::optional<std::filesystem::path> createDocPath(const DocModel& model);
};

}  // namespace lumesca
