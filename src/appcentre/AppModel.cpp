/*
 * Turns the gateway's JSON app records into AppModel objects and adds two helpers around them.
 * parsingWithArray runs a whole array through one shared key-to-member table and gives each
 * resulting record its own shared_ptr. getMainViewAppModel bypasses JSON and fills in just an app
 * id from a fixed title table. separateIntroImgs works on a record already filled, cutting its
 * picture text on demand and storing nothing back.
 */
#include "appcentre/AppModel.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/os/KeyValueMapper.h"

namespace lumesca {
namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A member added to AppModel stays empty after parsing until a row here ties it to its JSON key,
// and the two spellings may differ, as "id" and appId do.
const os::KeyValueMapper<AppModel>& appModelMapper() {
    static const auto mapper = os::KeyValueMapper<AppModel>()
                                   .field("name", &AppModel::name)
                                   .field("id", &AppModel::appId)
                                   .field("logo", &AppModel::logo)
                                   .field("url", &AppModel::url)
                                   .field("version", &AppModel::version)
                                   .field("type", &AppModel::type)
                                   .field("order_num", &AppModel::order_num)
                                   .field("inapp_mode", &AppModel::inapp_mode)
                                   .field("inapp_notice", &AppModel::inapp_notice)
                                   .field("overdue", &AppModel::overdue)
                                   .field("launcher_path", &AppModel::launcher_path)
                                   .field("launcher_url", &AppModel::launcher_url)
                                   .field("launcher_act", &AppModel::launcher_act)
                                   .field("order_mode", &AppModel::order_mode)
                                   .field("price_type", &AppModel::price_type)
                                   .field("price_me", &AppModel::price_me)
                                   .field("price", &AppModel::price)
                                   .field("source_id", &AppModel::source_id)
                                   .field("openid", &AppModel::openid)
                                   .field("auth_type", &AppModel::auth_type)
                                   .field("author", &AppModel::author)
                                   .field("provision_url", &AppModel::provision_url)
                                   .field("authority", &AppModel::authority)
                                   .field("down_num", &AppModel::down_num)
                                   .field("intro_imgs", &AppModel::intro_imgs)
                                   .field("introduction", &AppModel::introduction)
                                   .field("help_url", &AppModel::help_url)
                                   .field("desc", &AppModel::desc)
                                   .field("non_responsibility", &AppModel::non_responsibility)
                                   .field("callbackurl", &AppModel::callbackurl)
                                   .field("serviceId", &AppModel::serviceId)
                                   .field("typeId", &AppModel::typeId)
                                   .field("uniform_name", &AppModel::uniform_name)
                                   .field("total_num", &AppModel::total_num)
                                   .field("invalid_time", &AppModel::invalid_time);
    return mapper;
}

struct AppModelBuiltInEntry {
    std::string_view title;
    std::int64_t appId;
};

// Keep the count in step with the rows: a larger count would leave an entry with an empty title
// and id 0, which an empty title would then match.
constexpr std::array<AppModelBuiltInEntry, 3> kAppModelBuiltInEntries{{
    {AppModel::kParentSchoolTitle, 2242},
    {AppModel::kFeaturedWritingAppTitle, 3001},
    {AppModel::kSyncClassroomTitle, 3181},
}};

}  // namespace

std::optional<AppModel::List> AppModel::parsingWithArray(const nlohmann::json& array) {
    // An empty array passes this test and gives an empty list, so callers can tell "no apps" from
    // a reply of the wrong shape.
    if (!array.is_array()) {
        return std::nullopt;
    }
    List apps;
    for (auto& record : appModelMapper().makeList(array)) {
        apps.push_back(std::make_shared<AppModel>(std::move(record)));
    }
    return apps;
}

std::shared_ptr<AppModel> AppModel::getMainViewAppModel(std::string_view title) {
    // The record is made before the search, so the result is never null; an unknown title shows
    // only in an empty appId.
    auto model = std::make_shared<AppModel>();
    for (const auto& entry : kAppModelBuiltInEntries) {
        if (entry.title == title) {
            model->appId = entry.appId;
        }
    }
    return model;
}

std::vector<std::string> AppModel::separateIntroImgs() const {
    std::vector<std::string> parts;
    if (!intro_imgs) {
        return parts;
    }
    // The view avoids copying the member's text; each part is copied into its own string, so the
    // result may outlive this record.
    const std::string_view text = *intro_imgs;
    std::size_t start = 0;
    // For "a,,b" the commas at 1 and 2 give "a" and "", then the search from 3 finds none and the
    // rest, "b", ends the loop.
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        // After a trailing comma start equals the text's length, which substr accepts, so "a,"
        // gives "a" and an empty last part.
        start = comma + 1;
    }
}

}  // namespace lumesca
