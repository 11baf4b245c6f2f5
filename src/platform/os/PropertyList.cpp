#include "platform/os/PropertyList.h"

#include <plist/plist.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/os/Base64.h"
#include "platform/os/BinaryPropertyListShape.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/Files.h"

namespace os {
namespace {

using OrderedJson = nlohmann::ordered_json;

struct PlistNodeDeleter {
    void operator()(void* node) const { plist_free(node); }
};
using PlistNode = std::unique_ptr<void, PlistNodeDeleter>;

// libplist hands out keys, strings, data and iterators allocated with malloc.
struct MallocDeleter {
    void operator()(void* memory) const { std::free(memory); }
};
template <typename T>
using MallocPtr = std::unique_ptr<T, MallocDeleter>;

// Property-list dates count from 2001-01-01 00:00 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// A binary list expanding to more objects than this once its shared references are copied out is hostile:
// far above any list of ours, far below what exhausts memory.
constexpr std::uint64_t kMaxExpandedObjects = std::uint64_t{1} << 20;

constexpr const char* kDateKey = "$date";
constexpr const char* kDataKey = "$data";
constexpr const char* kTextKey = "$text";
constexpr const char* kEntriesKey = "$entries";
constexpr const char* kUidKey = "CF$UID";

// Containers nested deeper than any value from outside may be (see BoundedJson.h) are refused, which also
// keeps the conversions' recursion bounded. `depth` counts the containers around the node.
bool nestsTooDeep(int depth) {
    return depth >= kMaxValueNesting;
}

std::optional<OrderedJson> jsonOfNode(plist_t node, int depth);

// The bytes of a data node.
std::string_view bytesOfData(plist_t node, MallocPtr<char>& holder) {
    char* raw = nullptr;
    std::uint64_t length = 0;
    plist_get_data_val(node, &raw, &length);
    holder.reset(raw);
    return holder ? std::string_view(holder.get(), length) : std::string_view();
}

// The form a text that XML cannot carry is written in: a dictionary whose only entry is "$text" with data.
std::optional<std::string> textOfTextDictionary(plist_t node) {
    if (plist_dict_get_size(node) != 1) {
        return std::nullopt;
    }
    const plist_t item = plist_dict_get_item(node, kTextKey);
    if (item == nullptr || plist_get_node_type(item) != PLIST_DATA) {
        return std::nullopt;
    }
    MallocPtr<char> holder;
    return std::string(bytesOfData(item, holder));
}

// A text in either of the forms a text is written in.
std::optional<std::string> textOfNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text != nullptr ? std::string(text, length) : std::string();
        }
        case PLIST_DICT:
            return textOfTextDictionary(node);
        default:
            return std::nullopt;
    }
}

// The form a dictionary that XML cannot carry as it is was written in: a dictionary whose only entry is
// "$entries", an array of its keys (texts) and values in turn. The keys, when `node` has that form, else
// nothing: the dictionary is then an ordinary one, which keeps everything in it. Looks at the keys alone, so
// the values are read once whichever the answer.
std::optional<std::vector<std::string>> keysOfEntriesDictionary(plist_t node) {
    if (plist_dict_get_size(node) != 1) {
        return std::nullopt;
    }
    const plist_t entries = plist_dict_get_item(node, kEntriesKey);
    if (entries == nullptr || plist_get_node_type(entries) != PLIST_ARRAY ||
        plist_array_get_size(entries) % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::string> keys;
    const std::uint32_t size = plist_array_get_size(entries);
    keys.reserve(size / 2);
    for (std::uint32_t index = 0; index < size; index += 2) {
        auto key = textOfNode(plist_array_get_item(entries, index));
        if (!key) {
            return std::nullopt;
        }
        keys.push_back(std::move(*key));
    }
    std::set<std::string_view> seen;
    for (const auto& key : keys) {
        if (!seen.insert(key).second) {
            return std::nullopt;  // we never write a key twice; as an ordinary dictionary nothing merges
        }
    }
    return keys;
}

// The values of an entries dictionary stand one level inside it, as in the object it was written from.
std::optional<OrderedJson> jsonOfEntriesDictionary(plist_t node, const std::vector<std::string>& keys,
                                                   int depth) {
    const plist_t entries = plist_dict_get_item(node, kEntriesKey);
    auto object = OrderedJson::object();
    for (std::uint32_t index = 0; index < keys.size(); ++index) {
        auto value = jsonOfNode(plist_array_get_item(entries, 2 * index + 1), depth + 1);
        if (!value) {
            return std::nullopt;
        }
        object[keys[index]] = std::move(*value);
    }
    return object;
}

std::optional<OrderedJson> jsonOfDictionary(plist_t node, int depth) {
    if (auto text = textOfTextDictionary(node)) {
        return OrderedJson(std::move(*text));
    }
    if (const auto keys = keysOfEntriesDictionary(node)) {
        return jsonOfEntriesDictionary(node, *keys, depth);
    }
    auto object = OrderedJson::object();
    plist_dict_iter rawIterator = nullptr;
    plist_dict_new_iter(node, &rawIterator);
    const MallocPtr<void> iterator(rawIterator);
    if (!iterator) {
        return std::nullopt;
    }
    while (true) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iterator.get(), &rawKey, &item);
        const MallocPtr<char> key(rawKey);
        if (item == nullptr) {
            return object;
        }
        auto value = jsonOfNode(item, depth + 1);
        if (!key || !value) {
            return std::nullopt;
        }
        object[key.get()] = std::move(*value);
    }
}

std::optional<OrderedJson> jsonOfArray(plist_t node, int depth) {
    auto array = OrderedJson::array();
    const std::uint32_t size = plist_array_get_size(node);
    for (std::uint32_t index = 0; index < size; ++index) {
        auto value = jsonOfNode(plist_array_get_item(node, index), depth + 1);
        if (!value) {
            return std::nullopt;
        }
        array.push_back(std::move(*value));
    }
    return array;
}

OrderedJson jsonOfData(plist_t node) {
    MallocPtr<char> holder;
    return OrderedJson{{kDataKey, base64Encode(bytesOfData(node, holder))}};
}

OrderedJson jsonOfDate(plist_t node) {
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    return OrderedJson{{kDateKey, kSecondsFrom1970To2001 + seconds + microseconds / 1e6}};
}

std::optional<OrderedJson> jsonOfNode(plist_t node, int depth) {
    if (node == nullptr) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            return nestsTooDeep(depth) ? std::nullopt : jsonOfDictionary(node, depth);
        case PLIST_ARRAY:
            return nestsTooDeep(depth) ? std::nullopt : jsonOfArray(node, depth);
        case PLIST_STRING:
            return OrderedJson(textOfNode(node).value_or(""));
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return OrderedJson(value != 0);
        }
        case PLIST_UINT: {
            // libplist keeps every integer in 64 unsigned bits; negative numbers come back in two's
            // complement.
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return OrderedJson(static_cast<std::int64_t>(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return OrderedJson(value);
        }
        case PLIST_DATE:
            return jsonOfDate(node);
        case PLIST_DATA:
            return jsonOfData(node);
        case PLIST_UID: {
            std::uint64_t value = 0;
            plist_get_uid_val(node, &value);
            return OrderedJson{{kUidKey, static_cast<std::int64_t>(value)}};
        }
        default:
            return std::nullopt;
    }
}

PlistNode nodeOfJson(const OrderedJson& value, int depth);

PlistNode dateNode(double secondsSince1970) {
    const double sinceReference = secondsSince1970 - kSecondsFrom1970To2001;
    if (!std::isfinite(sinceReference)) {
        return nullptr;
    }
    double whole = std::floor(sinceReference);
    double micro = std::round((sinceReference - whole) * 1e6);
    if (micro >= 1e6) {
        whole += 1;
        micro = 0;
    }
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    return PlistNode(plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micro)));
}

PlistNode dataNode(std::string_view bytes) {
    return PlistNode(plist_new_data(bytes.data(), bytes.size()));
}

// The one-key objects that stand for dates and data; nothing for an ordinary dictionary.
std::optional<PlistNode> specialNode(const OrderedJson& object) {
    if (object.size() != 1) {
        return std::nullopt;
    }
    const auto only = object.begin();
    const std::string& key = only.key();
    const OrderedJson& value = only.value();
    if (key == kDateKey && value.is_number()) {
        return dateNode(value.get<double>());
    }
    if (key == kDataKey && value.is_string()) {
        if (auto bytes = base64Decode(value.get_ref<const std::string&>())) {
            return dataNode(*bytes);
        }
    }
    return std::nullopt;
}

// libplist keeps texts as C strings, so XML could not hold a NUL even if the format allowed one: such a
// text goes as a "$text" dictionary holding its bytes, which reads back as the same text.
PlistNode stringNode(const std::string& text) {
    if (text.find('\0') == std::string::npos) {
        return PlistNode(plist_new_string(text.c_str()));
    }
    PlistNode dictionary(plist_new_dict());
    plist_dict_set_item(dictionary.get(), kTextKey, dataNode(text).release());
    return dictionary;
}

// libplist keeps keys as C strings: a key holding a NUL would be cut there and could merge with another.
// A lone key naming one of our own forms would read back as that form.
bool needsEntriesForm(const OrderedJson& object) {
    if (object.size() == 1 && (object.begin().key() == kTextKey || object.begin().key() == kEntriesKey)) {
        return true;
    }
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (entry.key().find('\0') != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The keys go as texts, which carry any bytes, in the object's order; the values count one level deep, as
// in the object, whatever the extra array adds in the file.
PlistNode entriesDictionaryNode(const OrderedJson& object, int depth) {
    PlistNode entries(plist_new_array());
    for (const auto& [key, value] : object.items()) {
        auto child = nodeOfJson(value, depth + 1);
        if (!child) {
            return nullptr;
        }
        plist_array_append_item(entries.get(), stringNode(key).release());
        plist_array_append_item(entries.get(), child.release());
    }
    PlistNode dictionary(plist_new_dict());
    plist_dict_set_item(dictionary.get(), kEntriesKey, entries.release());
    return dictionary;
}

PlistNode dictionaryNode(const OrderedJson& object, int depth) {
    if (auto special = specialNode(object)) {
        return std::move(*special);
    }
    if (needsEntriesForm(object)) {
        return entriesDictionaryNode(object, depth);
    }
    PlistNode dictionary(plist_new_dict());
    for (const auto& [key, value] : object.items()) {
        auto child = nodeOfJson(value, depth + 1);
        if (!child) {
            return nullptr;
        }
        plist_dict_set_item(dictionary.get(), key.c_str(), child.release());
    }
    return dictionary;
}

PlistNode arrayNode(const OrderedJson& array, int depth) {
    PlistNode list(plist_new_array());
    for (const auto& value : array) {
        auto child = nodeOfJson(value, depth + 1);
        if (!child) {
            return nullptr;
        }
        plist_array_append_item(list.get(), child.release());
    }
    return list;
}

PlistNode nodeOfJson(const OrderedJson& value, int depth) {
    switch (value.type()) {
        case OrderedJson::value_t::object:
            return nestsTooDeep(depth) ? nullptr : dictionaryNode(value, depth);
        case OrderedJson::value_t::array:
            return nestsTooDeep(depth) ? nullptr : arrayNode(value, depth);
        case OrderedJson::value_t::string:
            return stringNode(value.get_ref<const std::string&>());
        case OrderedJson::value_t::boolean:
            return PlistNode(plist_new_bool(value.get<bool>() ? 1 : 0));
        case OrderedJson::value_t::number_integer:
            // libplist writes a 64-bit integer node as signed, so the cast round-trips negative numbers.
            return PlistNode(plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>())));
        case OrderedJson::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return nullptr;  // would be written as a negative number
            }
            return PlistNode(plist_new_uint(number));
        }
        case OrderedJson::value_t::number_float:
            return PlistNode(plist_new_real(value.get<double>()));
        case OrderedJson::value_t::binary: {
            const auto& bytes = value.get_binary();
            return dataNode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        default:  // null and discarded values have no property-list form
            return nullptr;
    }
}

}  // namespace

std::optional<nlohmann::ordered_json> PropertyList::readFile(const std::filesystem::path& path) {
    const auto bytes = os::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return parse(*bytes);
}

std::optional<nlohmann::ordered_json> PropertyList::parse(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    // libplist recurses into a binary list's references and copies shared ones: its shape is checked first.
    if (bytes.starts_with("bplist") &&
        !isBinaryPropertyListWithin(
            bytes, {.maxNesting = kMaxValueNesting, .maxExpandedObjects = kMaxExpandedObjects})) {
        spdlog::warn(
            "refused a binary property list of {} bytes: malformed, cyclic, nested deeper than {} "
            "levels or expanding beyond {} objects",
            bytes.size(), kMaxValueNesting, kMaxExpandedObjects);
        return std::nullopt;
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const PlistNode root(raw);
    if (!root) {
        return std::nullopt;
    }
    return jsonOfNode(root.get(), 0);
}

std::string PropertyList::toXml(const nlohmann::ordered_json& value) {
    const auto root = nodeOfJson(value, 0);
    if (!root) {
        return {};
    }
    char* raw = nullptr;  // libplist writes nothing unless this starts out empty
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &raw, &length);
    const MallocPtr<char> xml(raw);
    return xml ? std::string(xml.get(), length) : std::string();
}

std::string PropertyList::toXml(const nlohmann::json& value) {
    return toXml(nlohmann::ordered_json(value));
}

bool PropertyList::writeFile(const std::filesystem::path& path, const nlohmann::ordered_json& value,
                             std::filesystem::perms perms) {
    const std::string xml = toXml(value);
    return !xml.empty() && writeFileAtomically(path, xml, perms);
}

bool PropertyList::writeFile(const std::filesystem::path& path, const nlohmann::json& value,
                             std::filesystem::perms perms) {
    return writeFile(path, nlohmann::ordered_json(value), perms);
}

}  // namespace os
