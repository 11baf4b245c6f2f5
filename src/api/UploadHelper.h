#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "api/UploadModal.h"

namespace lumesca {

// Uploads a batch of files to the file host at once and reports when the last one has ended: the finished
// callback with every file's address when all succeeded, else the failed callback, once. A helper keeps
// itself alive until then; every batch has its own.
class UploadHelper : public std::enable_shared_from_this<UploadHelper> {
  public:
    using Batch = std::vector<std::shared_ptr<UploadModal>>;
    using UploadFinishBlock = std::function<void(const Batch& uploadArr)>;
    using UploadFailedBlock = std::function<void()>;

    // Starts a batch on a new helper. Call on the main thread; the callbacks come there too.
    static void uploadFile_successedBlock_failedBolck(Batch uploadArr, UploadFinishBlock finished,
                                                      UploadFailedBlock failed);

    // The completion check after each upload.
    void finish();

  private:
    struct Token {};

  public:
    explicit UploadHelper(Token) {}

  private:
    void start(Batch uploadArr, UploadFinishBlock finished, UploadFailedBlock failed);

    Batch uploadArr_;
    UploadFinishBlock finished_;
    UploadFailedBlock failed_;
    bool isFailed_ = false;
    bool reported_ = false;
};

}  // namespace lumesca
