#include "foundation/StringUrl.h"

#include <nlohmann/json.hpp>

namespace lumesca::StringUrl {
namespace {

std::string queryValueText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return "<null>";
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "1" : "0";
    }
    return value.dump();
}

}  // namespace

std::string appendParam(std::string_view base, const nlohmann::json& params) {
    std::string url(base);
    url += '?';
    if (!params.is_object()) {
        return url;
    }
    bool first = true;
    for (const auto& [key, value] : params.items()) {
        if (!first) {
            url += '&';
        }
        first = false;
        url += key;
        url += '=';
        url += queryValueText(value);
    }
    return url;
}

}  // namespace lumesca::StringUrl
