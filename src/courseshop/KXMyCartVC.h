#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "courseshop/MyBagListViewController.h"
#include "foundation/LatestRequest.h"

namespace ui {
class AttributedString;
class Button;
class Label;
}  // namespace ui

namespace lumesca {

// The cart: the resources put in the bag but not bought, by subject. The user chooses items, sees what they
// cost after the coupons, pays for them on the school's payment page or removes them in one step. A removal
// the server confirmed leaves the cart at once; every reload (its own, after a removal, after a purchase
// elsewhere) drops the choices. Main thread only.
class KXMyCartVC : public MyBagListViewController {
  public:
    static constexpr const char* kTitle = "待购买的资源";
    static constexpr const char* kDeleteTitle = "批量删除";
    static constexpr const char* kPayTitle = "付款";
    static constexpr const char* kPayPageTitle = "支付";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr double kRowHeight = 140;
    static constexpr double kPayWidth = 80;
    static constexpr int kTipSeconds = 1;

    ~KXMyCartVC() override;
    void viewDidLoad() override;

    void requestNobuyList();
    void SelectBtnOfCell(const ui::IndexPath& indexPath) override;
    void CaculatePrice();
    void setTipsString();
    void Pay();
    void Delete();
    void settingBtnClicked() override { Delete(); }

    // "参与优惠活动：", the reduction (with a minus sign unless it is 0), ",总价", then the total in red.
    static ui::AttributedString tipsText(std::int64_t reduce, std::int64_t total);

    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        GatelegSectionTableView& table, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath&) override;
    void tableView_didSelectRowAtIndexPath(GatelegSectionTableView&, const ui::IndexPath& indexPath) override;

    int nChooseItermNum() const { return nChooseItermNum_; }
    std::int64_t nTotal() const { return nTotal_; }
    std::int64_t nRedues() const { return nRedues_; }
    const std::vector<std::string>& arrDislist() const { return arrDislist_; }
    std::shared_ptr<ui::Button> btnDelete() const;
    const std::shared_ptr<ui::Button>& btnPay() const { return btnPay_; }
    const std::shared_ptr<ui::Label>& labTips() const { return labTips_; }

  private:
    void showCart(const nlohmann::json& reply);
    void buildBottomBar();
    void enableActions(bool enabled);
    std::vector<std::string> chosenIds() const;
    void removedFromCart(const std::vector<std::string>& ids);
    void popToBagThenShowBought();
    void showTip(const std::string& text);

    int nChooseItermNum_ = 0;
    std::int64_t nTotal_ = 0;
    std::int64_t nRedues_ = 0;
    std::vector<std::string> arrDislist_;
    std::shared_ptr<ui::Label> labTips_;
    std::shared_ptr<ui::Button> btnPay_;
    // Removals reload the cart one after another: only the last reload says what is still in it.
    LatestRequest cartRequest_;
};

}  // namespace lumesca
