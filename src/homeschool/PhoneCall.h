#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// The one way a home-school screen places a call: devices without a phone get the alert "无法拨打电话";
// otherwise "tel://" with the number goes to the URL opener. Numbers come from servers and other people,
// so only a real number is dialled: digits with an optional leading "+", the "-" and blanks people write
// between the digits dropped. Anything else is logged and dials nothing. Main thread only.
class PhoneCall {
  public:
    PhoneCall() = delete;

    // The number as it is dialled; nothing when the text is not a phone number.
    static std::optional<std::string> dialableNumber(std::string_view text);
    // True when the call went to the URL opener.
    static bool dial(std::string_view number);
};

}  // namespace lumesca
