/*
 * Turns server replies into the banner lists and the news section that the home screens read. Each
 * parse fills local objects first and assigns them to the members at the end, so readers on the
 * main thread see either the old content or the complete new one.
 */
#include "screens/MainDataModel.h"

#include "foundation/DataGetters.h"
#include "foundation/ServerEndpoints.h"
#include "foundation/Utf16.h"

namespace lumesca {
namespace {

std::string newsEntryText(const nlohmann::json& entry, std::string_view key) {
    return dtoStringForKey(entry, key).value_or(std::string());
}

InfoItem newsItemOf(const nlohmann::json& entry, const std::string& serverBase) {
    InfoItem item;
    item.iconName = MainDataModel::kNewsPlaceholderImage;
    item.iconUrl = serverBase + "/" + newsEntryText(entry, "topic_img");
    item.itemId = newsEntryText(entry, "topic_id");
    item.itemTitle = newsEntryText(entry, "topic_title");
    // Keeps the first ten UTF-16 units: "2020-01-02 08:30" becomes "2020-01-02".
    item.itemDesc = Utf16::prefix(newsEntryText(entry, "time"), MainDataModel::kNewsDateLength);
    return item;
}

}  // namespace

MainDataModel& MainDataModel::sharedInstance() {
    static MainDataModel instance;
    return instance;
}

bool MainDataModel::parseRollAds(const nlohmann::json& reply) {
    if (reply.is_null()) {
        return false;
    }
    std::vector<std::shared_ptr<RollAdsDataDTO>> ads;
    std::vector<std::string> images;
    if (const auto data = dtoArrayForKey(reply, "data")) {
        for (const auto& element : *data) {
            auto advertisement = std::make_shared<RollAdsDataDTO>();
            advertisement->encodeFromDictionary(element);
            // Both lists grow in the same pass, which keeps their indexes paired; the URL is
            // copied before the pointer is moved away.
            images.push_back(advertisement->adsUrl);
            ads.push_back(std::move(advertisement));
        }
    }
    arrAdsList_ = std::move(ads);
    arrImgList_ = std::move(images);
    return true;
}

std::vector<std::string> MainDataModel::adTitles() const {
    std::vector<std::string> titles;
    titles.reserve(arrAdsList_.size());
    for (const auto& advertisement : arrAdsList_) {
        // A null entry still yields an empty title, so later titles keep their positions.
        titles.push_back(advertisement ? advertisement->adsTitle : std::string());
    }
    return titles;
}

bool MainDataModel::parseInfo(const nlohmann::json& reply) {
    // A new section is made for each reply, so anyone holding the previous one keeps it unchanged.
    // Without "msglist" it still has its title and button, but no items.
    auto section = std::make_shared<InfoCollectionManager>();
    section->infoSectionTitle = kNewsSectionTitle;
    section->infoSectionRightBtnName = kNewsSectionMoreButton;
    if (const auto articles = dtoArrayForKey(reply, "msglist")) {
        const std::string serverBase = serverBaseUrl(ServerRole::TerminalGateway);
        // Bounded by both limits: five articles give two items, one gives one.
        for (std::size_t index = 0; index < articles->size() && index < kNewsItemCount; ++index) {
            section->infoItems.push_back(newsItemOf((*articles)[index], serverBase));
        }
    }
    infoListManager_ = std::move(section);
    return true;
}

}  // namespace lumesca
