/*
 * Turns a document's id and type into a file path and does the disk work on it. The file
 * operations get their path from getDocPath, which checks both name parts first, so a refused
 * document yields no path and the disk is left alone. File system errors are not thrown but
 * ignored or turned into false or 0.
 */
#include "doclibrary/DirectoryManager.h"

#include <fstream>
#include <system_error>

#include "api/HttpConnctionManager.h"
#include "foundation/Log.h"
#include "platform/net/ResumableDownload.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

// Plain ASCII ranges, independent of the locale: a byte of a multi-byte UTF-8 character matches
// none of them.
bool directoryIsLetterOrDigit(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9');
}

// The length counts bytes. Dots and slashes are refused in either part, so an id like "../a" gets
// no path, and the dot getDocPath adds is the only one in the name.
bool directoryNamePartIsSafe(std::string_view text, std::size_t longest, bool allowDashes) {
    if (text.empty() || text.size() > longest) {
        return false;
    }
    for (const char character : text) {
        if (!directoryIsLetterOrDigit(character) && !(allowDashes && (character == '-' || character == '_'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A folder already there is no error. The path is returned even when the folder could not be made,
// so it is a later file operation that fails.
std::filesystem::path DirectoryManager::basePath() {
    const auto folder = os::Sandbox::documents() / kFolderName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

bool DirectoryManager::isSafeDocument(const DocModel& model) {
    return directoryNamePartIsSafe(model.doc_id, kLongestDocId, true) &&
           directoryNamePartIsSafe(model.type, kLongestType, false);
}

std::optional<std::filesystem::path> DirectoryManager::getDocPath(const DocModel& model) {
    if (!isSafeDocument(model)) {
        LOG_WARN("refused a document name from the server: id of {} characters, type of {}", model.doc_id.size(),
                 model.type.size());
        return std::nullopt;
    }
    return basePath() / (model.doc_id + "." + model.type);
}

bool DirectoryManager::isExistsWithDoc(const DocModel& model) {
    const auto path = getDocPath(model);
    std::error_code error;
    return path && (std::filesystem::exists(*path, error) ||
                    std::filesystem::exists(net::ResumableDownload::partialFile(*path), error));
}

std::uint64_t DirectoryManager::fileSize(const DocModel& model) {
    const auto path = getDocPath(model);
    if (!path) {
        return 0;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*path, error);
    // A missing file, an unreadable size and an empty file all give 0; a partial file is not
    // counted.
    return error ? 0 : static_cast<std::uint64_t>(size);
}

std::optional<std::string> DirectoryManager::getMIMEType(const DocModel& model) {
    const auto path = getDocPath(model);
    const auto type = path ? HttpConnctionManager::mimeTypeForFileAtPath(*path) : std::nullopt;
    if (!type) {
        LOG_DEBUG("MIMEType获取错误{}", "no such document file");
    }
    return type;
}

void DirectoryManager::deleteDoc(const DocModel& model) {
    if (const auto path = getDocPath(model)) {
        std::error_code error;
        std::filesystem::remove(*path, error);
        std::filesystem::remove(net::ResumableDownload::partialFile(*path), error);
    }
}

std::optional<std::filesystem::path> DirectoryManager::createDocPath(const DocModel& model) {
    const auto path = getDocPath(model);
    std::error_code error;
    if (path && !std::filesystem::exists(*path, error)) {
        // Opening the stream for writing is what creates the file; the check above keeps existing
        // content from being truncated.
        std::ofstream created(*path, std::ios::binary);
    }
    return path;
}

}  // namespace lumesca
