// Any bytes as a property list, XML or binary: user defaults, stored records and the statistics queue are
// property-list files on disk, which anything with access to the sandbox can replace. What reads must write
// again as XML (or be refused whole), and what is written must read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/os/PropertyList.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"

LUMESCA_FUZZ_ENTRY(property_list)(const std::uint8_t* data, std::size_t size) {
    quietFuzzLogs();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto value = os::PropertyList::parse(bytes);
    if (!value) {
        return 0;
    }
    const std::string xml = os::PropertyList::toXml(*value);
    if (!xml.empty() && !os::PropertyList::parse(xml)) {
        __builtin_trap();  // a list the client wrote that it cannot read again
    }
    return 0;
}
