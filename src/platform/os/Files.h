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

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

}  // namespace os
