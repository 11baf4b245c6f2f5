#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "api/ApiTypes.h"
#include "foundation/LatestRequest.h"
#include "homeschool/ReadAndReplyStateTableViewCell.h"
#include "platform/sdk/MessageComposeViewController.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

class MemberReadStateModel;

// What the read page and the reply page share: the members of a sent message with their state, loaded on
// every appearance; only the latest load's reply is shown. A tap opens or closes a member's row; an open row texts the member (when the device can
// send text) or calls. Only a real phone number is texted or called. Main thread only.
class MemberStateListViewController : public SpeRefreshAndLoadViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ReadAndReplyStateTableViewCellDelegate,
                                      public sdk::MessageComposeViewControllerDelegate {
  public:
    static constexpr double kHeaderHeight = 44;
    static constexpr const char* kCellIdentifier = "readAndReplyStateCell";

    MemberStateListViewController();
    ~MemberStateListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Replaces the rows with the members of a successful reply, in order.
    void parseMembers(const nlohmann::json& reply);

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 0; }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void sendMessageReadAndReplyStateTableViewCellDelegate(const std::string& phone) override;
    void callPhoneReadAndReplyStateTableViewCellDelegate(const std::string& phone) override;
    void messageComposeViewController_didFinishWithResult(sdk::MessageComposeViewController& controller,
                                                          sdk::MessageComposeResult result) override;

    std::string dataMarkId;
    std::vector<std::shared_ptr<MemberReadStateModel>> memberStateListArr;

  protected:
    virtual void sendListRequest(SuccessBlock success, FailedBlock failure) = 0;
    virtual void fillCell(ReadAndReplyStateTableViewCell& cell, std::shared_ptr<MemberReadStateModel> member) = 0;

  private:
    void requestMembers();

    LatestRequest membersRequest_;
    void showTip(const std::string& text);
};

}  // namespace lumesca
