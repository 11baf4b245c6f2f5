/*
 * Keeps one process-wide pointer to the function that returns the chat manager; each lookup calls
 * that function afresh, so a newly installed one takes effect at the next lookup.
 */
#include "screens/IMServerManagerInterface.h"

#include <atomic>

namespace lumesca {
namespace {

std::atomic<IMServerManagerInterface::SharedInstance>& installedSharedInstance() {
    static std::atomic<IMServerManagerInterface::SharedInstance> installed{nullptr};
    return installed;
}

}  // namespace

void IMServerManagerInterface::installSharedInstance(SharedInstance sharedInstance) {
    installedSharedInstance().store(sharedInstance);
}

IMServerManagerInterface* IMServerManagerInterface::sharedInstance() {
    // Read once into a local, so the null test and the call use the same pointer.
    const SharedInstance sharedInstance = installedSharedInstance().load();
    return sharedInstance ? &sharedInstance() : nullptr;
}

}  // namespace lumesca
