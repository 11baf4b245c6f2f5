#pragma once

#include <cstddef>
#include <filesystem>

namespace os {

// Files written beside the name they will have, which they take by a rename once whole, and what such
// writes leave behind when the process ends in the middle of one.

// Where a file that grows over time (a download, a recording) is written until it is whole: ".<name>.part"
// in the same folder, so listings skip it and the rename stays on one file system.
std::filesystem::path partFileFor(const std::filesystem::path& file);

// Removes what writes cut short left anywhere under `root`: the temporary files made beside a target by
// writeFileAtomically and makeHiddenFileBeside (".<name>.XXXXXX") and by downloads (".<name>.part-XXXXXX"),
// which nothing ever reopens, and the pages of a voice recording (".<name>.spx.part", ".<name>.opus.part"),
// as no recording outlives its process. A resumable download's ".<name>.part" stays, for it to resume. Call
// it before anything writes, at launch. The number of files removed.
std::size_t sweepLeftoverTemporaries(const std::filesystem::path& root);

}  // namespace os
