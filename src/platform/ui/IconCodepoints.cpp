/*
 * Looks up an icon's character by name in a table parsed from the installed Sass file. The first
 * lookup reads the whole file; later ones only search the map.
 */
#include "platform/ui/IconCodepoints.h"

#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace ui {
namespace {

// The package ships its codepoints as a Sass map: `"arrow_back": e5c4,` one icon a line.
constexpr const char* kIconCodepointsFile =
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

std::map<std::string, char32_t, std::less<>> iconCodepointsRead() {
    std::map<std::string, char32_t, std::less<>> codepoints;
    std::ifstream file(kIconCodepointsFile);
    const std::regex entry(R"re(^\s*"([a-z0-9_]+)":\s*([0-9a-fA-F]{4,6}),?\s*$)re");
    std::string line;
    while (std::getline(file, line)) {
        if (std::smatch match; std::regex_match(line, match, entry)) {
            // The pattern allows at most six hex digits, so the conversion cannot overflow. A
            // repeated name keeps its first codepoint.
            codepoints.emplace(match[1].str(),
                               static_cast<char32_t>(std::stoul(match[2].str(), nullptr, 16)));
        }
    }
    return codepoints;
}

}  // namespace

std::optional<char32_t> materialIconCodepoint(std::string_view iconName) {
    // Filled once, even when threads race to the first call. If the file cannot be opened the map
    // stays empty until the program ends.
    static const auto codepoints = iconCodepointsRead();
    const auto found = codepoints.find(iconName);
    if (found == codepoints.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace ui
