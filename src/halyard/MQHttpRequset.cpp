/*
 * Ends an exchange on the send-file queue: cancel marks the request first, so waiting retries and
 * late replies drop out, then releases it through dispose.
 */
#include "halyard/MQHttpRequset.h"

#include "halyard/MQHttpRquestManager.h"

namespace halyard {

void MQHttpRequset::cancel() {
    cancelled = true;
    if (realManager) {
        MQHttpRquestManager::getInstance().httpClient().cancel(*realManager);
        realManager.reset();
    }
    dispose();
}

void MQHttpRequset::dispose() {
    *ended = true;
    url.clear();
    progressBlock = nullptr;
    fileToUpload.reset();
    filename.clear();
    realManager.reset();
}

}  // namespace halyard
