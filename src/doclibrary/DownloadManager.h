#pragma once

#include <functional>
#include <memory>
#include <string>

#include "doclibrary/DocModel.h"
#include "platform/net/ResumableDownload.h"

namespace lumesca {

// Fetches one document of the library into its file (DirectoryManager) with progress, pause and resume.
// The outcome is judged once, after the transfer has ended and the file is closed: complete when the reply
// was good and the file holds exactly the document's declared size. A document whose id or type is not safe
// as a file name is refused as a failed download that touches no file. Main thread only.
class DownloadManager {
  public:
    using Progress = std::function<void(double fraction)>;
    using Completion = std::function<void(bool complete)>;

    // The transfer, which the caller keeps to pause and resume; nothing for a refused document, whose
    // completion(NO) still comes, on the main loop. `start` continues a partial file left by an earlier
    // transfer when asked to.
    static std::shared_ptr<net::ResumableDownload> download_progress_completion(
        const DocModel& model, Progress progress, Completion completion,
        net::ResumableDownload::Start start = net::ResumableDownload::Start::Fresh);

    // "<base>/Tarnwell/api/terminalClient/wenku/download?doc_id=..&token=..&extend=..", every value escaped.
    static std::string downloadUrl(const DocModel& model);
};

}  // namespace lumesca
