#pragma once

namespace lumesca {

// Hears that the shake page's phone check verified a number.
class CheckPhoneNumDelegate {
  public:
    virtual ~CheckPhoneNumDelegate() = default;
    virtual void CheckPhoneNumOk() = 0;
};

}  // namespace lumesca
