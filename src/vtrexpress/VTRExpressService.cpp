/*
 * Turns the public SDK calls into work for one shared event queue. Both the start call and the
 * plain statistics calls end in statisticsWithParams, which builds a record from the parameters
 * and hands it to the queue. The queue and the log switch are process-wide, so a setting made in
 * one call holds for later ones.
 */
#include "vtrexpress/VTRExpressService.h"

#include <nlohmann/json.hpp>

#include "vtrexpress/VTREEventQueue.h"
#include "vtrexpress/VTREEventRecord.h"
#include "vtrexpress/VTRELog.h"

namespace vtre {
namespace {

// The SDK's one event queue, for the whole process: every queue-file access stays on its serial queue.
VTREEventQueue& sharedEvents() {
    static VTREEventQueue events(VTREConfiguration{}.collectorBaseAddress());
    return events;
}

constexpr const char* kSdkVersion = "1.0.4";

}  // namespace

void VTRExpressService::startWithAppkey_configure(std::string_view /*appkey*/,
                                                  const nlohmann::json& configure,
                                                  const VTREConfiguration& configuration) {
    // The address is set before the start event is recorded, so that event is queued with the new
    // collector already in place.
    sharedEvents().setCollectorBaseAddress(configuration.collectorBaseAddress());
    VTRELog::shared().print("VTRExpressSDK SUCCESS:启动成功");
    statisticsWithParams(configure);
}

void VTRExpressService::statisticsWithConfigure(const nlohmann::json& configure) {
    statisticsWithParams(configure);
}

void VTRExpressService::statisticsWithParams(const nlohmann::json& params) {
    sharedEvents().record(eventRecordWithParams(params));
}

void VTRExpressService::logFlags(int flags) {
    // Other bits are ignored: 3 switches messages on, 2 switches them off.
    VTRELog::shared().setEnabled((flags & 1) != 0);
}

std::string VTRExpressService::sdkVersion() {
    return kSdkVersion;
}

bool VTRExpressService::isIdle() {
    return sharedEvents().isIdle();
}

}  // namespace vtre
