#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// What every city-channel screen shares: the city of its requests and the address of an item's detail page.
namespace lumesca::CityChannel {

// The three kinds of item detail page on the terminal gateway.
enum class DetailKind { News, Activity, Resource };

inline constexpr const char* kNewsType = "资讯";
inline constexpr const char* kActivityType = "活动";
inline constexpr const char* kResourceType = "资源";
inline constexpr const char* kRequestFailed = "请求失败";

// The logged-in user's city, sent as the city of every request; empty when the login stored none.
std::string cityId();

// Every "+" of an encrypted parameter written "%2B"; nothing else is escaped, so "/" and "=" stay.
std::string changeString(std::string_view text);

// "<terminal gateway>/Tarnwell/resource/cityChannel/<page>?param=<P>", P being the ads encryption of
// "<user id>,<item id>" with changeString applied.
std::string detailUrl(DetailKind kind, std::string_view itemId);

// The same for a raw item record, its "id" written as "%@" writes it (missing and null give "").
std::string detailUrlOfRecord(DetailKind kind, const nlohmann::json& record);

// The detail page's type word for a kind: "资讯", "活动" or "资源".
const char* detailType(DetailKind kind);

}  // namespace lumesca::CityChannel
