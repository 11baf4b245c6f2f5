/*
 * Builds the price text in layers, each function extending the one before, so the plain and the
 * coloured line read the same.
 */
#include "appcentre/AppPrice.h"

#include <nlohmann/json.hpp>

#include "appcentre/AppModel.h"
#include "foundation/Utf16.h"
#include "foundation/ValueText.h"

namespace lumesca::AppPrice {

std::string monthly(const AppModel& app) {
    return (app.price_me ? numberText(*app.price_me) : std::string()) + "元/月";
}

std::string versionLine(const std::string& label, const AppModel& app) {
    return label + " " + monthly(app);
}

ui::AttributedString coloredVersionLine(const std::string& label, const AppModel& app) {
    const std::string line = versionLine(label, app);
    ui::AttributedString text(line);
    // Counted in UTF-16 units, not bytes; the 1 is the space versionLine inserts. A label of three
    // Chinese characters puts the price at 4, where bytes would give 10.
    const std::size_t priceStart = Utf16::length(label) + 1;
    text.addForegroundColor({priceStart, Utf16::length(line) - priceStart}, ui::Color::rgb(226, 137, 91));
    return text;
}

}  // namespace lumesca::AppPrice
