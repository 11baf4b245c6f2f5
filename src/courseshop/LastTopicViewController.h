#pragma once

#include <map>
#include <memory>
#include <string>

#include "courseshop/ComboMainViewController.h"
#include "courseshop/LastTopicHeader.h"
#include "foundation/LatestRequest.h"

namespace lumesca {

// The last lectures of one school year at a time, under a header with the banner, the introduction and the
// year buttons. A reply belongs to the year it was asked for: it is cached under that year and shown only
// while that year is still the chosen one, so a late reply for a year left behind changes nothing shown.
// A row opens its page; "立即购买" opens the order page. Main thread only.
class LastTopicViewController : public ComboMainViewController {
  public:
    static constexpr const char* kTitle = "最后一讲";
    static constexpr const char* kBuyTitle = "购买";

    void init() override;
    void requestData(bool isHeader) override;
    void kxUpdateNotification() override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void comboLastTopicBuy(const std::string& resId) override;

    void getDataSuccess(const KXComboModel::Ptr& model);
    // The year a reply asked for `askedYear` belongs to (the server's current year when none was asked),
    // and its place in the cache when the reply has two years or more.
    std::string saveCaches(const KXComboModel::Ptr& model, const std::string& askedYear);
    void yearSelected(const std::string& yearid);

    const std::string& zhyjYear() const { return zhyjYear_; }
    const std::map<std::string, KXComboModel::Ptr>& yearDataDict() const { return yearDataDict_; }
    const std::shared_ptr<LastTopicHeader>& headerView() const { return headerView_; }

  protected:
    std::string pageTitle() const override { return kTitle; }

  private:
    void showReply(const nlohmann::json& reply, const std::string& askedYear);

    std::string zhyjYear_;
    std::map<std::string, KXComboModel::Ptr> yearDataDict_;
    // A purchase or bag change makes every answer asked before it stale; answers asked since are kept for
    // the year they were asked for, chosen or not.
    LatestRequest courseUpdates_;
    LatestRequest::Ticket askedSinceUpdate_ = courseUpdates_.ask();
    std::shared_ptr<LastTopicHeader> headerView_;
};

}  // namespace lumesca
