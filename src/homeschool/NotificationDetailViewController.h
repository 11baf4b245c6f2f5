#pragma once

#include <string>
#include <vector>

#include "homeschool/SentMessageDetailViewController.h"

namespace lumesca {

// "通知详情": a notice the teacher sent, with its vote options and their counts; an option opens its voters.
// Main thread only.
class NotificationDetailViewController : public SentMessageDetailViewController {
  public:
    static constexpr double kVoteHeaderHeight = 40;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;

    // Set by the opener; "2" when it sets none.
    std::string smsMessageType;

  protected:
    const std::vector<Section>& sections() const override;
    std::string detailKind() const override { return smsMessageType; }
    bool tintsSender() const override { return true; }
    void didSelectVote(int row) override;
};

}  // namespace lumesca
