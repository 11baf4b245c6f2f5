/*
 * Sends a batch's files side by side and turns the many replies into one outcome. start() issues
 * the uploads; each one's callback marks its own entry and then calls finish(), which stays quiet
 * until the whole batch is marked. The entries are shared with the caller, so flags and addresses
 * are written into the caller's own objects.
 */
#include "api/UploadHelper.h"

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/ServerManager.h"

namespace lumesca {

void UploadHelper::uploadFile_successedBlock_failedBolck(Batch uploadArr, UploadFinishBlock finished,
                                                         UploadFailedBlock failed) {
    // start() uses shared_from_this(), which needs a helper already owned by a shared_ptr; the
    // private Token keeps outside code from making one in another way.
    std::make_shared<UploadHelper>(Token{})->start(std::move(uploadArr), std::move(finished),
                                                   std::move(failed));
}

void UploadHelper::start(Batch uploadArr, UploadFinishBlock finished, UploadFailedBlock failed) {
    uploadArr_ = std::move(uploadArr);
    finished_ = std::move(finished);
    failed_ = std::move(failed);
    // With no upload to call back, finish() has to be called here; it sees nothing pending and
    // reports success with an empty batch.
    if (uploadArr_.empty()) {
        finish();
        return;
    }
    // Each upload's callbacks hold the helper, so it lives until the last one has reported.
    for (const auto& modal : uploadArr_) {
        HttpConnctionManager::sharedInstance().uploadFile_withIsPicType_successedBlock_failedBolck(
            modal->data, modal->isImage,
            [self = shared_from_this(), modal](const nlohmann::json& reply) {
                modal->isFinish = true;
                // value() throws on JSON that is not an object, hence the test before it.
                const nlohmann::json body =
                    reply.is_object() ? reply.value("body", nlohmann::json()) : nullptr;
                if (const auto url = uploadedPath(body, "url")) {
                    modal->urlStr = ServerManager::Edu_server1() + "/Tarnwellapi" + *url;
                } else {
                    self->isFailed_ = true;
                }
                self->finish();
            },
            [self = shared_from_this(), modal](const ApiOperationPtr&, const ApiError&) {
                modal->isFinish = true;
                self->isFailed_ = true;
                self->finish();
            });
    }
}

void UploadHelper::finish() {
    const bool allFinished =
        std::ranges::all_of(uploadArr_, [](const auto& modal) { return modal->isFinish; });
    // With three files and the second failing, the first two calls return here and the third calls
    // failed_, even though two entries have their address.
    if (!allFinished || reported_) {
        return;
    }
    reported_ = true;
    if (isFailed_) {
        if (failed_) {
            failed_();
        }
    } else if (finished_) {
        finished_(uploadArr_);
    }
}

}  // namespace lumesca
