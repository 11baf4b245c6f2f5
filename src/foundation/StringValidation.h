#pragma once

#include <string_view>

// Validators for common input formats. Patterns are ICU regular expressions matched against the whole
// text; \w and \d are Unicode classes, so Chinese characters count as word characters.
namespace lumesca::StringValidation {

bool isValidateWithRegex(std::string_view text, std::string_view pattern);

bool isValidEmail(std::string_view text);
// An 11-digit mobile number with one of the carriers' prefixes.
bool isValidPhoneNum(std::string_view text);
bool isValidCarNo(std::string_view text);
bool isValidUrl(std::string_view text);
// Four dot-separated numbers of at most three digits, each at most 255.
bool isValidIP(std::string_view text);
// A 15- or 18-character resident identity number: region, birth date and, for 18 characters, the
// ISO 7064 MOD 11-2 check character.
bool isValidIdCardNum(std::string_view text);

// An account name of `minLength` to `maxLength` characters: letters, digits and '_', Chinese characters
// when allowed; when `firstCannotBeDigit`, it starts with a letter or '_'.
bool isValidWithMinLenth_maxLenth_containChinese_firstCannotBeDigtal(std::string_view text, int minLength,
                                                                     int maxLength, bool containChinese,
                                                                     bool firstCannotBeDigit);

// A password-style text of `minLength` to `maxLength` characters made of letters, digits, Chinese
// characters when allowed and the characters of `otherCharacters` (taken literally); it must hold a digit
// and a letter when asked to, and start with a letter or '_' when `firstCannotBeDigit`.
bool isValidWithMinLenth_maxLenth_containChinese_containDigtal_containLetter_containOtherCharacter_firstCannotBeDigtal(
    std::string_view text, int minLength, int maxLength, bool containChinese, bool containDigit,
    bool containLetter, std::string_view otherCharacters, bool firstCannotBeDigit);

}  // namespace lumesca::StringValidation
