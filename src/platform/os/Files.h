#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// Files that readers must never see half-written: settings, records, queues.

// Writes `bytes` to a temporary file in the same folder, sets `perms`, flushes it to the disk and renames it
// over `path`, so `path` holds either the old or the new content, never a mix. The folder must exist.
// Returns whether the new content is in place; on failure the temporary file is removed.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);

// For content another library writes (a database, say) that must appear whole or not at all: an empty file
// of its owner's only, hidden beside `path` under the name writeFileAtomically gives its own temporaries
// (".<name>.XXXXXX"), which sweepLeftoverTemporaries removes after a crash. Nothing when it cannot be made.
std::optional<std::filesystem::path> makeHiddenFileBeside(const std::filesystem::path& path);

// Flushes the whole of the file `written` to the disk, renames it over `path` and makes the rename durable.
// Whether it took the name; on failure `written` is removed.
bool publishFile(const std::filesystem::path& written, const std::filesystem::path& path);

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// Claims a file name in `folder` for a file about to be written: creates an empty file, readable and
// writable by its owner only, named `name`, or "<name>-1", "<name>-2", ... when that is taken, whichever is
// free first. The name is taken at once, so callers that start from the same name (a time stamp, say) never
// share a file. The path; nothing when the folder is missing or no name could be created.
std::optional<std::filesystem::path> claimFreeFileName(const std::filesystem::path& folder,
                                                       std::string_view name);

}  // namespace os
