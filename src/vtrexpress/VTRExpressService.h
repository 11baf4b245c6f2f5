#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "vtrexpress/VTREConfiguration.h"

namespace vtre {

// The behaviour statistics SDK: each call records one behaviour event (the caller's fields completed with
// facts about the device), queues it in the queue file in Caches and uploads the waiting events to the
// statistics collector. Nothing is reported back to the caller. Safe from any thread; the file work and the
// uploads happen on the SDK's own serial queue.
class VTRExpressService {
  public:
    VTRExpressService() = delete;

    // Sends the uploads from now on to the collector of `configuration`, then records `configure` as one
    // event. The app key is neither kept nor sent.
    static void startWithAppkey_configure(std::string_view appkey, const nlohmann::json& configure,
                                          const VTREConfiguration& configuration = {});
    static void statisticsWithConfigure(const nlohmann::json& configure);
    // Records one event from `params`; before any start, with the SDK's default configuration.
    static void statisticsWithParams(const nlohmann::json& params);

    // Bit 0 switches the SDK's console messages on; they start off.
    static void logFlags(int flags);
    static std::string sdkVersion();

    // No event is still being queued and no upload waits for its reply (tests).
    static bool isIdle();
};

}  // namespace vtre
