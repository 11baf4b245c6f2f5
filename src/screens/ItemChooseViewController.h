#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/TableView.h"
#include "screens/BaseViewController.h"
#include "widgets/ItemChooseModel.h"

namespace lumesca {

class ItemChooseDelegate {
  public:
    virtual ~ItemChooseDelegate() = default;
    // The confirmed entry's key and text.
    virtual void itemIndexChoosed_value(const std::string& key, const std::string& value) = 0;
};

// A full screen listing the entries of a key-to-text dictionary (kinship terms,
// ...): the user marks one and confirms with "确定", which tells the delegate
// and leaves the screen; confirming with nothing marked shows the screen's
// title as a tip and stays.
class ItemChooseViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
  public:
    // `name`, when given and not empty, is put before each entry's text
    // ("<name>的<text>").
    ItemChooseViewController(const nlohmann::json& list, std::string title,
                             std::optional<std::string> name = std::nullopt);

    void viewDidLoad() override;
    void settingBtnClicked() override;

    void setDelegate(std::weak_ptr<ItemChooseDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& strTitle() const { return strTitle_; }
    const std::optional<std::string>& strName() const { return strName_; }
    // The marked entry's index; -1 while none is marked.
    int nIndex() const { return nIndex_; }
    const std::vector<ItemChooseModel>& dataList() const { return dataList_; }
    const std::shared_ptr<ui::TableView>& tableList() const { return tableList_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return m_rightBtn; }

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    std::weak_ptr<ItemChooseDelegate> delegate_;
    std::string strTitle_;
    std::optional<std::string> strName_;
    int nIndex_ = -1;
    std::vector<ItemChooseModel> dataList_;
    std::shared_ptr<ui::TableView> tableList_;
};

}  // namespace lumesca
