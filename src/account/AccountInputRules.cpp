#include "account/AccountInputRules.h"

#include "foundation/Utf16.h"

namespace lumesca {

namespace {

constexpr std::size_t kMobileDigitsAfterOne = 10;
constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kLongestPassword = 20;

bool isMobileDigit(char character) {
    return character >= '0' && character <= '9';
}

}  // namespace

bool containsMobileNumber(std::string_view text) {
    // Any eleven digits in a row whose first is 1 match: look back from each digit that ends such a window.
    std::size_t digitsInRun = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        digitsInRun = isMobileDigit(text[index]) ? digitsInRun + 1 : 0;
        if (digitsInRun > kMobileDigitsAfterOne && text[index - kMobileDigitsAfterOne] == '1') {
            return true;
        }
    }
    return false;
}

bool hasNewPasswordLength(std::string_view password) {
    const std::size_t length = Utf16::length(password);
    return length >= kShortestPassword && length <= kLongestPassword;
}

}  // namespace lumesca
