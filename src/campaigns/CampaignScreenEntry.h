#pragma once

#include <string>

namespace lumesca {

// What other subsystems hand to the campaign screens they make by class name.
class CampaignScreenEntry {
  public:
    virtual ~CampaignScreenEntry() = default;
    // "EventVerifyViewController": the phone check ("身份验证") of an event type.
    virtual void initWithEventType(const std::string& /*eventType*/) {}
};

}  // namespace lumesca
