#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/AccountScope.h"
#include "foundation/RollAdsDataDTO.h"
#include "screens/InfoCollectionManager.h"

namespace lumesca {

// What the home tabs show above their grids: the banner advertisements, the news strip's two featured
// articles, and the classes whose class group chat is hidden. It parses the replies the home tabs fetch and
// keeps them until the next reply replaces them, whole; it calls no server and stores nothing. The two home
// tabs share sharedInstance(); the app centre keeps a model of its own. Main thread only.
class MainDataModel {
  public:
    static constexpr const char* kNewsSectionTitle = "精彩资讯";
    static constexpr const char* kNewsSectionMoreButton = "更多>";
    static constexpr const char* kNewsPlaceholderImage = "app_one.jpg";
    static constexpr std::size_t kNewsItemCount = 2;
    // A news item's time stamp shows its date part only.
    static constexpr std::size_t kNewsDateLength = 10;

    static MainDataModel& sharedInstance();

    MainDataModel() = default;
    MainDataModel(const MainDataModel&) = delete;
    MainDataModel& operator=(const MainDataModel&) = delete;

    // A "getRollAds" reply: one advertisement and one image URL per element of "data", in order, replacing
    // the previous lists (an empty or missing "data" leaves both empty). False for a null reply, which
    // changes nothing.
    bool parseRollAds(const nlohmann::json& reply);
    // An "articles" reply: a new news section holding the first two entries of "msglist" (fewer when there
    // are fewer). Always true.
    bool parseInfo(const nlohmann::json& reply);

    const std::string& strInfo() const { return strInfo_; }
    void setStrInfo(std::string text) { strInfo_ = std::move(text); }
    // Null until the first articles reply.
    const std::shared_ptr<const InfoCollectionManager>& infoListManager() const { return infoListManager_; }
    const std::vector<std::string>& arrImgList() const { return arrImgList_; }
    // Element i belongs to image i of arrImgList.
    const std::vector<std::shared_ptr<RollAdsDataDTO>>& arrAdsList() const { return arrAdsList_; }
    // The advertisements' titles in the same order: what a screen reader says for each picture.
    std::vector<std::string> adTitles() const;
    // The class-status list of the account logged in: entries with "class_id" whose class group chat is
    // hidden. Empty from the moment that account logs out or another logs in, until its own list is set.
    const nlohmann::json& arrHideGroup() const { return arrHideGroup_.get(); }
    void setArrHideGroup(nlohmann::json classes) { arrHideGroup_.set(std::move(classes)); }

  private:
    std::string strInfo_;
    std::shared_ptr<const InfoCollectionManager> infoListManager_;
    std::vector<std::string> arrImgList_;
    std::vector<std::shared_ptr<RollAdsDataDTO>> arrAdsList_;
    AccountScoped<nlohmann::json> arrHideGroup_{nlohmann::json::array()};
};

}  // namespace lumesca
