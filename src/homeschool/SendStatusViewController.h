#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

// "发送详情": every recipient of a sent message with its SMS delivery and its read state in the client,
// failed deliveries first, then those still sending, then the delivered, each group in the server's order.
// A failed row resends with "重发"; a refused or failed resend says so. Loads once, on the first
// appearance. Main thread only.
class SendStatusViewController : public SpeRefreshAndLoadViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
  public:
    static constexpr double kHeaderRowHeight = 40;
    static constexpr const char* kCellIdentifier = "SendMsgStatusCell";

    SendStatusViewController();
    ~SendStatusViewController() override;

    void initWithMessage(const std::string& messageId);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Rebuilds the rows from a successful reply's "data" list.
    void parseMessageStutasListData(const nlohmann::json& reply);
    void resendMessageTo(const std::string& receiverId);

    // "stutas" as the list reads it: 0 sending, 1 delivered, any other value failed.
    static std::int64_t deliveryStateOf(const nlohmann::json& row);
    // The rows in display order: failed, sending, delivered, each stable.
    static std::vector<nlohmann::json> orderedRows(const nlohmann::json& rows);
    // The height of a recipient row: its name wrapped in its column, plus 20.
    static double rowHeightForName(const std::string& name);

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    bool shouldHighlightRow(ui::TableView&, const ui::IndexPath&) override { return false; }

    std::string messageId;
    std::vector<nlohmann::json> arrStatuData;

  private:
    void requestList();
    void showTip(const std::string& text);
    void setNotesFooter();

    std::vector<double> rowHeights_;  // one per row of arrStatuData, measured when the rows were parsed
};

}  // namespace lumesca
