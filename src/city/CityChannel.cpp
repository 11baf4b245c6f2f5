/*
 * Joins the user id and an item id, encrypts the pair and escapes it, then appends it to the
 * gateway address of the page that the item's kind selects.
 */
#include "city/CityChannel.h"

#include <nlohmann/json.hpp>

#include "api/ApiEndpoints.h"
#include "foundation/DES3Util.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/StringReplace.h"

namespace lumesca::CityChannel {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a page; the last return covers a value outside the enum.
const char* cityChannelPage(DetailKind kind) {
    switch (kind) {
        case DetailKind::News:
            return "infoDetail";
        case DetailKind::Activity:
            return "activityDetail";
        case DetailKind::Resource:
            return "resourceDetail";
    }
    return "infoDetail";
}

}  // namespace

std::string cityId() {
    return LoginUserUtil::cityidOfCurrentLoginer().value_or(std::string());
}

std::string changeString(std::string_view text) {
    std::string escaped(text);
    // Servers commonly read a bare "+" in a query as a space, which would change the encrypted
    // text.
    StringReplace::replaceEverywhere(escaped, "+", "%2B");
    return escaped;
}

std::string detailUrl(DetailKind kind, std::string_view itemId) {
    // User "12" and item "34" are encrypted as "12,34".
    const std::string plain = LoginUserUtil::userId() + "," + std::string(itemId);
    return ApiEndpoints::gatewayHost(std::string("Tarnwell/resource/cityChannel/") + cityChannelPage(kind)) +
           "?param=" + changeString(DES3Util::encryptWithAds(plain));
}

std::string detailUrlOfRecord(DetailKind kind, const nlohmann::json& record) {
    return detailUrl(kind, stringForKey(record, "id"));
}

const char* detailType(DetailKind kind) {
    switch (kind) {
        case DetailKind::News:
            return kNewsType;
        case DetailKind::Activity:
            return kActivityType;
        case DetailKind::Resource:
            return kResourceType;
    }
    return kNewsType;
}

}  // namespace lumesca::CityChannel
