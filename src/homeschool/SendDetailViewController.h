#pragma once

#include <memory>
#include <string>

#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/MessageDetailViewController.h"

namespace lumesca {

// The teacher's page for a message she sent: recipients, send time, text, photos, voice and the delivery
// totals, with the link to the per-recipient list, "刷新", copying and sharing ("分享" is not offered while
// a timed send is pending). Loads on every appearance. Main thread only.
class SendDetailViewController : public MessageDetailViewController, public HomeSchoolScreenEntry {
  public:
    SendDetailViewController();
    ~SendDetailViewController() override;

    void initWithMessage_Type_Cancel(const std::string& messageId, const std::string& kind,
                                     const std::string& isCancle) override;
    void viewDidLoad() override;
    void parseHomeworkDetailData(const nlohmann::json& reply) override;
    // "刷新" and every appearance.
    void btnRefresh() { requestDetail(); }
    void pushSendStatus();

    // The recipients line for a `recvName`; nothing gives "收件人:".
    static std::string receiverLine(const std::string* recvName);

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    bool shouldHighlightRow(ui::TableView&, const ui::IndexPath&) override { return false; }

    const std::string& messageId() const { return dataMarkId; }
    const std::string& msgType() const { return msgType_; }
    const std::string& isCancel() const { return isCancel_; }
    std::string strReceiver;
    double ReceiverHeight = 0;
    std::string strSendTime;
    double SendTimeHeight = 0;
    std::string strSendContent;
    double SendContentHeight = 0;
    long iTotal = 0;
    long iSend = 0;
    long iFail = 0;

  protected:
    void sendDetailRequest(SuccessBlock success, FailedBlock failure) override;
    std::string copiedText() const override { return strSendContent; }

  private:
    void applyKind();
    void measureLines();
    std::shared_ptr<ui::TableViewCell> plainCell(ui::TableView& table, const std::string& identifier,
                                                 const std::string& text, const ui::Color& textColor,
                                                 double fontSize, double labelHeight, int lines);

    std::string msgType_;
    std::string isCancel_;
};

}  // namespace lumesca
