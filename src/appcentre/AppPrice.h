#pragma once

#include <string>

#include "platform/ui/AttributedString.h"

namespace lumesca {

class AppModel;

// How the app centre writes a version's monthly price.
namespace AppPrice {

// "%@元/月" with `price_me`, or with nothing when the app has no price.
std::string monthly(const AppModel& app);
// "<label> <price>元/月"; `label` is the version's description or its uniform name.
std::string versionLine(const std::string& label, const AppModel& app);
// The version line with its price part ("<price>元/月") in the price colour.
ui::AttributedString coloredVersionLine(const std::string& label, const AppModel& app);

}  // namespace AppPrice
}  // namespace lumesca
