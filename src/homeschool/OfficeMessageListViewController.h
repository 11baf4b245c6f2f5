#pragma once

#include <memory>
#include <string>

#include "homeschool/ParentDetailBottomView.h"
#include "homework/HomeworkListViewController.h"

namespace lumesca {

// "办公短信": the teacher's office messages (kind "1") month by month, sent ("发件箱", list type "2") or
// received ("收件箱", "1") as the tabs at the bottom choose. Rows are 70 high and open the message's detail,
// with the reply and call bar for a received one. A swipe deletes a message; the right button writes a new
// one. A tab switch empties the rows and drops the other tab's replies, as a month change does: a row never
// shows under a tab it does not belong to.
class OfficeMessageListViewController : public HomeworkListViewController, public ParentDetailBottomViewDelegate {
  public:
    static constexpr double kRowHeight = 70;
    static constexpr double kTabBarHeight = 50;

    void init() override;
    void viewDidLoad() override;
    void settingBtnClicked() override;

    // The tabs: "发件箱" and "收件箱".
    void replyBtnActionDelegate(ui::Control& button) override;
    void callPhoneBtnActionDelegate(ui::Control& button) override;

    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ParentDetailBottomView>& bottomView();

    std::string sendOrRecieveType = "2";

  protected:
    void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    void fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                  std::shared_ptr<HomeworkListOutboxListDTO> record) override;
    void openRecord(const HomeworkListOutboxListDTO& record) override;
    std::string deleteListType() const override { return sendOrRecieveType; }
    std::string deleteKindOf(const HomeworkListOutboxListDTO&) const override { return smsMessageTypeStr; }

  private:
    void showTab(const std::string& listType);

    std::shared_ptr<ParentDetailBottomView> bottomView_;
};

}  // namespace lumesca
