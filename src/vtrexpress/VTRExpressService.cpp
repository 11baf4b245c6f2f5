#include "vtrexpress/VTRExpressService.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "vtrexpress/VTREEventQueue.h"
#include "vtrexpress/VTREEventRecord.h"
#include "vtrexpress/VTRELog.h"

namespace vtre {
namespace {

// The SDK's one event queue, made at start (or by the first event recorded before it).
class ServiceState {
  public:
    static ServiceState& shared() {
        static ServiceState state;
        return state;
    }

    void start(const VTREConfiguration& configuration) {
        auto fresh = std::make_shared<VTREEventQueue>(configuration.collectorBaseAddress());
        std::shared_ptr<VTREEventQueue> previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::exchange(events_, std::move(fresh));
        }
        // The previous queue, if this was its last owner, finishes its work outside the lock.
        previous.reset();
    }

    std::shared_ptr<VTREEventQueue> events() {
        std::lock_guard lock(mutex_);
        if (!events_) {
            events_ = std::make_shared<VTREEventQueue>(VTREConfiguration{}.collectorBaseAddress());
        }
        return events_;
    }

  private:
    ServiceState() = default;

    std::mutex mutex_;  // guards events_
    std::shared_ptr<VTREEventQueue> events_;
};

constexpr const char* kSdkVersion = "1.0.4";

}  // namespace

void VTRExpressService::startWithAppkey_configure(std::string_view /*appkey*/,
                                                  const nlohmann::json& configure,
                                                  const VTREConfiguration& configuration) {
    ServiceState::shared().start(configuration);
    VTRELog::shared().print("VTRExpressSDK SUCCESS:启动成功");
    statisticsWithParams(configure);
}

void VTRExpressService::statisticsWithConfigure(const nlohmann::json& configure) {
    statisticsWithParams(configure);
}

void VTRExpressService::statisticsWithParams(const nlohmann::json& params) {
    ServiceState::shared().events()->record(eventRecordWithParams(params));
}

void VTRExpressService::logFlags(int flags) {
    VTRELog::shared().setEnabled((flags & 1) != 0);
}

std::string VTRExpressService::sdkVersion() {
    return kSdkVersion;
}

bool VTRExpressService::isIdle() {
    return ServiceState::shared().events()->isIdle();
}

}  // namespace vtre
