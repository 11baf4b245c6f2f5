#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace os {

// Property lists as the app's values. Reads XML and binary lists, writes XML.
//
// How property-list types map to JSON, both ways:
//   <dict>              object, keys in file order (so lists that pair entries by position keep working)
//   <array>             array
//   <string>            string
//   <integer>           integer, signed 64-bit (negative numbers included)
//   <real>              floating-point number
//   <true/>, <false/>   boolean
//   <date>              {"$date": seconds since 1970-01-01 00:00 UTC, as a number}
//   <data>              {"$data": the bytes in standard Base64}
//   UID (keyed archives) {"CF$UID": integer}, the same dictionary that XML writes for it
// When writing, an object whose only key is "$date" with a number, or "$data" with valid Base64, becomes a
// date or data again, and a JSON binary value becomes data. A text holding a NUL, which an XML list cannot
// carry, is written whole as <dict><key>$text</key><data>its bytes</data></dict>, and such a dictionary reads
// back as the text. Likewise an object with a key holding a NUL, or whose only key is "$text" or "$entries"
// (it would read back as one of these forms), is written as <dict><key>$entries</key><array>, its keys (as
// texts) and values in turn, in order</array></dict>, which reads back as the object; so every key of every
// object comes back whole. JSON null has no property-list form: a value that holds null anywhere or an
// unsigned integer above the signed 64-bit range is not written at all, so a caller never gets a file that
// silently lost entries.
//
// Containers may nest kMaxValueNesting levels (BoundedJson.h), like every value from outside: deeper values
// are neither written nor read, and a binary list is checked for its nesting, reference cycles and the size
// it expands to before libplist, which recurses and copies shared objects, sees it.
class PropertyList {
  public:
    static constexpr std::filesystem::perms kOwnerReadWrite =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

    // Nothing when the file is missing, unreadable or not a property list.
    static std::optional<nlohmann::ordered_json> readFile(const std::filesystem::path& path);
    // Reads XML or binary bytes; nothing when they are not a well-formed property list.
    static std::optional<nlohmann::ordered_json> parse(std::string_view bytes);

    // The XML form, or the empty text when the value cannot be written (see above).
    static std::string toXml(const nlohmann::ordered_json& value);
    static std::string toXml(const nlohmann::json& value);

    // Writes the XML form atomically (temporary file, then rename) with the given permissions.
    static bool writeFile(const std::filesystem::path& path, const nlohmann::ordered_json& value,
                          std::filesystem::perms perms = kOwnerReadWrite);
    static bool writeFile(const std::filesystem::path& path, const nlohmann::json& value,
                          std::filesystem::perms perms = kOwnerReadWrite);
};

}  // namespace os
