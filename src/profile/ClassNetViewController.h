#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "profile/ChildModel.h"
#include "profile/ProfileScreenEntry.h"
#include "screens/BaseViewController.h"

namespace lumesca {

// "Lattice查询": this month's use of the class network's free minutes, asked anew on each appearance. A
// teacher sees one usage row, a parent one per child. Each reply replaces the previous drawing. Main thread
// only.
class ClassNetViewController : public BaseViewController, public ProfileScreenEntry {
  public:
    static constexpr const char* kTitle = "Lattice查询";
    static constexpr std::int64_t kTeacherDefaultMinutes = 500;
    static constexpr std::int64_t kUsageQueryMonths = 3;
    static constexpr const char* kParentType = "3";

    void setType(const std::string& userType) override { type_ = userType; }
    const std::string& type() const { return type_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void usageAnswered(const nlohmann::json& reply);
    void setUI();

    // "%.1f%%" of used / total (rounded to three places first); "0.0%" for a zero total.
    static std::string percentText(std::int64_t used, std::int64_t total);

    std::int64_t totalTime() const { return totalTime_; }
    std::int64_t usedTime() const { return usedTime_; }
    bool requestSucceed() const { return requestSucceed_; }
    const std::vector<ChildModel>& dataList() const { return dataList_; }
    const std::string& dateString() const { return dateString_; }
    // The view the last drawing made; each drawing replaces it.
    const std::shared_ptr<ui::View>& usageView() const { return usageView_; }

  private:
    double addUsageRow(ui::View& content, double top, const std::string& heading, const std::string& allowance,
                       std::int64_t used,
                       std::int64_t total, std::int64_t remaining);

    std::string type_;
    std::int64_t totalTime_ = 0;
    std::int64_t usedTime_ = 0;
    bool requestSucceed_ = false;
    std::int64_t defultTeacherUse_ = kTeacherDefaultMinutes;
    std::vector<ChildModel> dataList_;
    std::string dateString_;
    std::shared_ptr<ui::View> usageView_;
};

}  // namespace lumesca
