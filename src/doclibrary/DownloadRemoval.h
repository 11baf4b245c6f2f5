#pragma once

#include <vector>

#include "doclibrary/DocModel.h"

namespace lumesca {

// Deletes downloaded documents from "我的下载" so that a document is either wholly gone (every row of its
// id in the downloads table, and its file) or wholly kept. A row without its file would show a download
// that cannot be read, and a file without its row would pass for a transfer left half-way. Main thread
// only.
class DownloadRemoval {
  public:
    static constexpr const char* kSetAsideSuffix = ".deleting";

    // False when the table refused the deletion: then every row and file is as it was.
    static bool removeDownloads(const std::vector<DocModel::Ptr>& models);
};

}  // namespace lumesca
