/*
 * Converts texts for the database's statements: message ids to integers, search texts to LIKE
 * patterns, pinyin to an index letter.
 */
#include "foundation/DatabaseStatements.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/os/UserDefaultsConversions.h"

namespace lumesca::database {

std::optional<std::int64_t> messageIdOfText(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        // from_chars accepts no plus sign, so it is dropped here; without the next check "+-5"
        // would then read as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> storedMessageId(std::string_view idInDB) {
    if (idInDB.empty()) {
        return std::nullopt;
    }
    return os::defaults::integerOf(nlohmann::json(std::string(idInDB)));
}

std::string containsPattern(std::string_view text) {
    std::string pattern = "%";
    for (const char character : text) {
        if (character == '%' || character == '_' || character == '\\') {
            // The text 50% becomes the pattern %50\%%.
            pattern += '\\';
        }
        pattern += character;
    }
    pattern += '%';
    return pattern;
}

char firstCharOfPinyin(std::string_view pinyin) {
    // UTF-8 bytes beyond ASCII are negative where char is signed and above '~' where it is not, so
    // either test gives '#'.
    if (pinyin.empty() || pinyin.front() <= ' ' || pinyin.front() > '~') {
        return '#';
    }
    return pinyin.front();
}

}  // namespace lumesca::database
