/*
 * Translates a device's machine identifier into a readable model name by scanning a table fixed at
 * compile time. The lookup keeps no state and changes nothing, so it needs no setup before the
 * first call.
 */
#include "vtrexpress/VTREDeviceModels.h"

#include <algorithm>
#include <array>

namespace vtre {
namespace {

// Both views point at string literals, so they stay valid for the whole run of the program.
// Several identifiers may share a name: "iPhone3,1" and "iPhone3,2" both give "iPhone 4 (A1332)",
// so a name does not lead back to one identifier.
struct DeviceModel {
    std::string_view identifier;
    std::string_view name;
};

// The devices the collector's reports know by name. The first equal row wins.
constexpr std::array kDeviceModels{
    DeviceModel{"iPhone1,1", "iPhone 2G (A1203)"},
    DeviceModel{"iPhone1,2", "iPhone 3G (A1241/A1324)"},
    DeviceModel{"iPhone2,1", "iPhone 3GS (A1303/A1325)"},
    DeviceModel{"iPhone3,1", "iPhone 4 (A1332)"},
    DeviceModel{"iPhone3,2", "iPhone 4 (A1332)"},
    DeviceModel{"iPhone3,3", "iPhone 4 (A1349)"},
    DeviceModel{"iPhone4,1", "iPhone 4S (A1387/A1431)"},
    DeviceModel{"iPhone5,1", "iPhone 5 (A1428)"},
    DeviceModel{"iPhone5,2", "iPhone 5 (A1429/A1442)"},
    DeviceModel{"iPhone5,3", "iPhone 5c (A1456/A1532)"},
    DeviceModel{"iPhone5,4", "iPhone 5c (A1507/A1516/A1526/A1529)"},
    DeviceModel{"iPhone6,1", "iPhone 5s (A1453/A1533)"},
    DeviceModel{"iPhone6,2", "iPhone 5s (A1457/A1518/A1528/A1530)"},
    DeviceModel{"iPhone7,1", "iPhone 6 Plus (A1522/A1524)"},
    DeviceModel{"iPhone7,2", "iPhone 6 (A1549/A1586)"},
    DeviceModel{"iPod1,1", "iPod Touch 1G (A1213)"},
    DeviceModel{"iPod2,1", "iPod Touch 2G (A1288)"},
    DeviceModel{"iPod3,1", "iPod Touch 3G (A1318)"},
    DeviceModel{"iPod4,1", "iPod Touch 4G (A1367)"},
    DeviceModel{"iPod5,1", "iPod Touch 5G (A1421/A1509)"},
    DeviceModel{"i386", "iPhone Simulator"},
    DeviceModel{"iPad1,1", "iPad 1G (A1219/A1337)"},
    DeviceModel{"iPad2,1", "iPad 2 (A1395)"},
    DeviceModel{"iPad2,2", "iPad 2 (A1396)"},
    DeviceModel{"iPad2,3", "iPad 2 (A1397)"},
    DeviceModel{"iPad2,4", "iPad 2 (A1395+New Chip)"},
    DeviceModel{"iPad2,5", "iPad Mini 1G (A1432)"},
    DeviceModel{"iPad2,6", "iPad Mini 1G (A1454)"},
    DeviceModel{"iPad2,7", "iPad Mini 1G (A1455)"},
    DeviceModel{"iPad3,1", "iPad 3 (A1416)"},
    DeviceModel{"iPad3,2", "iPad 3 (A1403)"},
    DeviceModel{"iPad3,3", "iPad 3 (A1430)"},
    DeviceModel{"iPad3,4", "iPad 4 (A1458)"},
    DeviceModel{"iPad3,5", "iPad 4 (A1459)"},
    DeviceModel{"iPad3,6", "iPad 4 (A1460)"},
    DeviceModel{"iPad4,1", "iPad Air (A1474)"},
    DeviceModel{"iPad4,2", "iPad Air (A1475)"},
    DeviceModel{"iPad4,3", "iPad Air (A1476)"},
    DeviceModel{"iPad4,4", "iPad Mini 2G (A1489)"},
    DeviceModel{"iPad4,5", "iPad Mini 2G (A1490)"},
    DeviceModel{"iPad4,6", "iPad Mini 2G (A1491)"},
    DeviceModel{"x86_64", "iPhone Simulator"},
};

}  // namespace

// The match is exact, including case and the comma: "iPad4,1" gives "iPad Air (A1474)", while
// "ipad4,1" and "iPad4" give nothing. The caller chooses what to show for an unknown device.
std::optional<std::string_view> deviceModelName(std::string_view machineIdentifier) {
    // A linear search, so the rows need no sorting and a new one can go anywhere.
    const auto found = std::ranges::find(kDeviceModels, machineIdentifier, &DeviceModel::identifier);
    if (found == kDeviceModels.end()) {
        return std::nullopt;
    }
    // The view refers to the table's text, not to the argument, so it outlives the caller's
    // identifier.
    return found->name;
}

}  // namespace vtre
