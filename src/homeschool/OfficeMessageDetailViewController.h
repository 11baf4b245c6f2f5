#pragma once

#include <memory>
#include <string>
#include <vector>

#include "homeschool/MessageDetailViewController.h"
#include "homeschool/ParentDetailBottomView.h"

namespace lumesca {

// "办公短信详情": one office message of the office list, sent or received: the sender, the text, the voice
// and the photos, loaded on the first appearance. A received one has the bar "回复" (a composer addressed
// to the sender, answering this message) and "拨打电话". Main thread only.
class OfficeMessageDetailViewController : public MessageDetailViewController, public ParentDetailBottomViewDelegate {
  public:
    static constexpr double kBarHeight = 50;

    OfficeMessageDetailViewController();
    ~OfficeMessageDetailViewController() override;

    void initWithSomeInfo_isShowBottomView_sendOrRecieveType(const std::string& messageId, bool showBottomView,
                                                             const std::string& listType);
    void viewDidLoad() override;

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override {}

    void replyBtnActionDelegate(ui::Control& button) override;
    void callPhoneBtnActionDelegate(ui::Control& button) override;

    const std::shared_ptr<ParentDetailBottomView>& bottomView();

    std::string sendOrRecieveType;
    bool isShowBottomView = false;
    // Placeholders the photo row shows until the photos arrive.
    std::vector<std::string> imageArr;

  protected:
    void sendDetailRequest(SuccessBlock success, FailedBlock failure) override;

  private:
    std::shared_ptr<ParentDetailBottomView> bottomView_;
};

}  // namespace lumesca
