/*
 * Builds the hidden name for a file still being written and clears abandoned ones from a folder
 * tree. The sweep judges files by name alone, so it must not run while a write is under way: a
 * live temporary looks the same as a leftover.
 */
#include "platform/os/PartFiles.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>
#include <vector>

namespace os {
namespace {

// The six characters mkstemp puts in place of "XXXXXX".
bool partFilesIsTemporarySuffix(std::string_view text) {
    constexpr std::size_t kTemporarySuffixLength = 6;
    return text.size() == kTemporarySuffixLength && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

bool partFilesIsLeftover(std::string_view name) {
    if (!name.starts_with('.')) {
        return false;
    }
    const std::string_view inner = name.substr(1);
    for (const std::string_view voice : {".spx.part", ".opus.part"}) {
        // Some name must remain before the ending for it to count as a recording's page.
        if (inner.size() > voice.size() && inner.ends_with(voice)) {
            return true;
        }
    }
    const std::size_t dot = inner.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return false;
    }
    const std::string_view suffix = inner.substr(dot + 1);
    constexpr std::string_view kDownloadTemporary = "part-";
    // ".a.jpg.part-Ab12Cd" gives the suffix "part-Ab12Cd" and matches, while ".a.jpg.part" gives
    // only "part", four characters, and is kept.
    return partFilesIsTemporarySuffix(suffix) ||
           (suffix.starts_with(kDownloadTemporary) &&
            partFilesIsTemporarySuffix(suffix.substr(kDownloadTemporary.size())));
}

}  // namespace

std::filesystem::path partFileFor(const std::filesystem::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".part");
}

std::size_t sweepLeftoverTemporaries(const std::filesystem::path& root) {
    // Paths are gathered first and removed after the walk, so that the iterator never runs over a
    // folder changing under it.
    std::vector<std::filesystem::path> leftovers;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error) && partFilesIsLeftover(entry->path().filename().string())) {
            leftovers.push_back(entry->path());
        }
    }
    std::size_t removed = 0;
    for (const auto& path : leftovers) {
        // A file that cannot be removed is not counted and does not stop the rest.
        removed += std::filesystem::remove(path, error) ? 1 : 0;
    }
    return removed;
}

}  // namespace os
