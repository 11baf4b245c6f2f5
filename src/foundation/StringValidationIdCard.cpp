/*
 * Decides whether a text is a well-formed Chinese identity number of 15 or 18 characters. The
 * public function normalises the text, then tests for ASCII, length and region code before handing
 * it to the check for its length. That order matters, because the two checks read fixed positions
 * and rely on the length already being right. Both choose a date pattern by leap year, and only
 * the longer form carries a check character to verify.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "foundation/CharacterClasses.h"
#include "foundation/IcuRegex.h"
#include "foundation/StringValidation.h"

namespace lumesca::StringValidation {
namespace {

constexpr std::array<std::string_view, 35> kRegionCodes = {
    "11", "12", "13", "14", "15", "21", "22", "23", "31", "32", "33", "34",
    "35", "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52",
    "53", "54", "61", "62", "63", "64", "65", "71", "81", "82", "91"};

bool isGregorianLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Empty input gives 0 and overflow is not tested, so this suits the two-digit and four-digit
// pieces passed to it here.
std::optional<int> asciiNumber(std::string_view digits) {
    int value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

bool isValidFifteenCharacterNumber(std::string_view number) {
    static const auto leap = IcuRegex::compile(
        "^[1-9][0-9]{5}[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2]["
        "0-9]|30)"
        "|02(0[1-9]|[1-2][0-9]))[0-9]{3}$",
        UREGEX_CASE_INSENSITIVE);
    static const auto common = IcuRegex::compile(
        "^[1-9][0-9]{5}[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2]["
        "0-9]|30)"
        "|02(0[1-9]|1[0-9]|2[0-8]))[0-9]{3}$",
        UREGEX_CASE_INSENSITIVE);
    // These numbers were issued to people born in the 1900s; 1900 itself had no 29 February.
    const auto year = asciiNumber(number.substr(6, 2));
    if (!year) {
        return false;
    }
    // The two patterns differ only in February, which runs to 29 in leap and to 28 in common: year
    // digits 48 mean 1948 and choose leap. A pattern that did not compile makes the number
    // invalid.
    const auto& regex = isGregorianLeapYear(1900 + *year) ? leap : common;
    return regex && regex->matchesWhole(number);
}

bool isValidEighteenCharacterNumber(std::string_view number) {
    static const auto leap = IcuRegex::compile(
        "^[1-9][0-9]{5}(19|20)[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|"
        "[1-2][0-9]"
        "|30)|02(0[1-9]|[1-2][0-9]))[0-9]{3}[0-9x]$",
        UREGEX_CASE_INSENSITIVE);
    static const auto common = IcuRegex::compile(
        "^[1-9][0-9]{5}(19|20)[0-9]{2}((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|"
        "[1-2][0-9]"
        "|30)|02(0[1-9]|1[0-9]|2[0-8]))[0-9]{3}[0-9x]$",
        UREGEX_CASE_INSENSITIVE);
    const auto year = asciiNumber(number.substr(6, 4));
    if (!year) {
        return false;
    }
    const auto& regex = isGregorianLeapYear(*year) ? leap : common;
    if (!regex || !regex->matchesWhole(number)) {
        return false;
    }
    // GB 11643-1999: ISO 7064 MOD 11-2 over the first 17 digits.
    constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    constexpr std::string_view kCheckCharacters = "10X98765432";
    int sum = 0;
    // The pattern has already proved these 17 characters to be digits, so each subtraction gives 0
    // to 9.
    for (std::size_t index = 0; index < kWeights.size(); ++index) {
        sum += (number[index] - '0') * kWeights[index];
    }
    // The remainder is the index of the check character: a sum of 167 leaves 2 and expects X,
    // while a remainder of 0 expects 1.
    const char expected = kCheckCharacters[static_cast<std::size_t>(sum % 11)];
    // The caller has lowercased any X, while the table holds the capital.
    const char given = number[17] == 'x' ? 'X' : number[17];
    return given == expected;
}

}  // namespace

bool isValidIdCardNum(std::string_view text) {
    std::string number(text);
    std::replace(number.begin(), number.end(), 'X', 'x');
    const std::string_view trimmed = CharacterClasses::trim(number, CharacterClasses::isSpaceOrLineBreak);
    // Any character outside ASCII fails the patterns below, so byte positions are character positions.
    if (std::any_of(trimmed.begin(), trimmed.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return false;
    }
    if (trimmed.size() != 15 && trimmed.size() != 18) {
        return false;
    }
    // The length test above guarantees that the first two characters exist.
    if (std::find(kRegionCodes.begin(), kRegionCodes.end(), trimmed.substr(0, 2)) == kRegionCodes.end()) {
        return false;
    }
    return trimmed.size() == 15 ? isValidFifteenCharacterNumber(trimmed)
                                : isValidEighteenCharacterNumber(trimmed);
}

}  // namespace lumesca::StringValidation
