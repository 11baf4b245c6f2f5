#pragma once

#include <cstddef>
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

// Where a file that grows over time (a download, a recording) is written until it is whole and takes its
// name by a rename: ".<name>.part" in the same folder, so listings skip it and the rename stays on one file
// system.
std::filesystem::path partFileFor(const std::filesystem::path& file);

// Removes what writers that died in the middle of a write left anywhere under `root`: the temporary files
// made beside a target by writeFileAtomically (".<name>.XXXXXX") and by downloads (".<name>.part-XXXXXX"),
// which nothing ever reopens, and the pages of a voice recording (".<name>.spx.part", ".<name>.opus.part"),
// as no recording outlives its process. A resumable download's ".<name>.part" stays, for it to resume. Call
// it before anything writes, at launch. The number of files removed.
std::size_t sweepLeftoverTemporaries(const std::filesystem::path& root);

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// Claims a file name in `folder` for a file about to be written: creates an empty file, readable and
// writable by its owner only, named `name`, or "<name>-1", "<name>-2", ... when that is taken, whichever is
// free first. The name is taken at once, so callers that start from the same name (a time stamp, say) never
// share a file. The path; nothing when the folder is missing or no name could be created.
std::optional<std::filesystem::path> claimFreeFileName(const std::filesystem::path& folder,
                                                       std::string_view name);

}  // namespace os
