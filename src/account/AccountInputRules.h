#pragma once

#include <string_view>

namespace lumesca {

// Whether the text holds a mobile number: a 1 followed by ten digits, anywhere in it.
bool containsMobileNumber(std::string_view text);

// Whether a new password has 6 to 20 characters (counted as the phone counts them); which characters is
// the server's business.
bool hasNewPasswordLength(std::string_view password);

}  // namespace lumesca
