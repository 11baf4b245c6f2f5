/*
 * Checks input formats by matching the whole text against ICU patterns. Fixed patterns are
 * compiled once, on first use, while the two length-based checks build a pattern from their
 * arguments and compile it on each call. A pattern that does not compile counts as no match. The
 * IP check adds a numeric range test after its match.
 */
#include "foundation/StringValidation.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "foundation/IcuRegex.h"

namespace lumesca::StringValidation {
namespace {

bool wholeMatch(const std::optional<IcuRegex>& regex, std::string_view text) {
    return regex && regex->matchesWhole(text);
}

// The value of a run of decimal digits of any script; \d accepts them all.
std::optional<int> decimalValue(std::string_view digits) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(digits.data());
    const auto length = static_cast<int32_t>(digits.size());
    int value = 0;
    for (int32_t offset = 0; offset < length;) {
        UChar32 character = 0;
        U8_NEXT(bytes, offset, length, character);
        const int32_t digit = u_charDigitValue(character);
        // Tested before the multiplication, so the value cannot overflow: from 100000 it can reach
        // at most 1000009, and the next digit is then refused.
        if (digit < 0 || value > 100000) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// Characters inserted into a bracketed set stand for themselves, whatever they mean in set syntax.
std::string literalSetMembers(std::string_view characters) {
    std::string escaped;
    for (const char character : characters) {
        const auto byte = static_cast<unsigned char>(character);
        // Letters and digits get no backslash, because "\d" or "\w" would turn into a class. Bytes
        // from 0x80 up pass unchanged, which keeps multi-byte characters whole. "-]" becomes
        // "\-\]".
        if (byte < 0x80 && !std::isalnum(byte)) {
            escaped.push_back('\\');
        }
        escaped.push_back(character);
    }
    return escaped;
}

constexpr std::string_view kChineseRange = "\u4e00-\u9fa5";
constexpr std::string_view kLetterOrUnderscoreFirst = "^[a-zA-Z_]";

}  // namespace

bool isValidateWithRegex(std::string_view text, std::string_view pattern) {
    return wholeMatch(IcuRegex::compile(pattern), text);
}

bool isValidEmail(std::string_view text) {
    static const auto regex = IcuRegex::compile(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
    return wholeMatch(regex, text);
}

bool isValidPhoneNum(std::string_view text) {
    // The set after 15 is a double negative: it refuses 4, the comma and all that is not a digit,
    // so 150 passes and 154 does not.
    static const auto regex =
        IcuRegex::compile(R"(^((13[0-9])|(147)|(15[^4,\D])|(17[0-9])|(18[0,0-9]))\d{8}$)");
    return wholeMatch(regex, text);
}

bool isValidCarNo(std::string_view text) {
    static const auto regex = IcuRegex::compile(R"(^[A-Za-z]{1}[A-Za-z_0-9]{5}$)");
    return wholeMatch(regex, text);
}

bool isValidUrl(std::string_view text) {
    static const auto regex = IcuRegex::compile(R"(^((http)|(https))+:[^\s]+\.[^\s]*$)");
    return wholeMatch(regex, text);
}

bool isValidIP(std::string_view text) {
    static const auto regex = IcuRegex::compile(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)");
    if (!wholeMatch(regex, text)) {
        return false;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const auto value = decimalValue(text.substr(start, dot - start));
        if (!value || *value > 255) {
            return false;
        }
        start = dot + 1;
    }
    return true;
}

bool isValidWithMinLenth_maxLenth_containChinese_firstCannotBeDigtal(std::string_view text, int minLength,
                                                                     int maxLength, bool containChinese,
                                                                     bool firstCannotBeDigit) {
    // The leading class takes one character of the length, so the repeated class takes one less; without
    // it the repeated class carries the whole length.
    const int taken = firstCannotBeDigit ? 1 : 0;
    // Clamped because a minimum of 0 less the leading character would put a negative count into
    // the pattern. With a leading class, limits of 6 and 12 become 5 and 11.
    const int lower = std::max(minLength - taken, 0);
    const int upper = maxLength - taken;
    // Catches reversed limits, and a maximum of 0 with a leading class, where upper is -1.
    if (upper < lower) {
        return false;
    }
    std::string pattern(firstCannotBeDigit ? kLetterOrUnderscoreFirst : std::string_view());
    pattern += "[";
    pattern += containChinese ? kChineseRange : std::string_view();
    pattern += "A-Za-z0-9_]{" + std::to_string(lower) + "," + std::to_string(upper) + "}";
    return isValidateWithRegex(text, pattern);
}

bool isValidWithMinLenth_maxLenth_containChinese_containDigtal_containLetter_containOtherCharacter_firstCannotBeDigtal(
    std::string_view text, int minLength, int maxLength, bool containChinese, bool containDigit,
    bool containLetter, std::string_view otherCharacters, bool firstCannotBeDigit) {
    // The lookaheads consume nothing and all start at the first character, so each condition is
    // tested on its own. This one settles the total length, which lets the set at the end repeat
    // without a limit.
    std::string pattern = "(?=^.{" + std::to_string(minLength) + "," + std::to_string(maxLength) + "}$)";
    if (containDigit) {
        pattern += R"((?=(.*\d.*){1}))";
    }
    if (containLetter) {
        pattern += R"((?=(.*[a-zA-Z].*){1}))";
    }
    pattern += "(?:";
    pattern += firstCannotBeDigit ? kLetterOrUnderscoreFirst : std::string_view();
    pattern += "[";
    pattern += containChinese ? kChineseRange : std::string_view();
    // The underscore is not among the fixed members: past the first character it is accepted only
    // when otherCharacters holds it.
    pattern += "A-Za-z0-9" + literalSetMembers(otherCharacters) + "]+)";
    return isValidateWithRegex(text, pattern);
}

}  // namespace lumesca::StringValidation
