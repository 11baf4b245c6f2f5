#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "courseshop/KXComboCell.h"
#include "courseshop/KXComboModel.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

// The hot packages: the resources of "getComboPager" type "4", one row each; a row opens its bundle page.
// It asks once when made and again on every purchase or bag change; a refusal with "result" −2 closes it.
// Main thread only.
class ComboMainViewController : public SpeRefreshAndLoadViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public KXComboDelegate {
  public:
    static constexpr const char* kTitle = "热门套装";
    static constexpr const char* kCellId = "LT_CELL_ID";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr int kTipSeconds = 1;
    static constexpr double kCloseDelay = 1;

    ComboMainViewController();
    ~ComboMainViewController() override;
    void init() override;

    void requestData(bool isHeader) override;
    virtual void kxUpdateNotification();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::string& type() const { return type_; }
    const std::vector<ComboResModel::Ptr>& dataList() const { return dataList_; }

  protected:
    virtual std::string pageTitle() const { return kTitle; }
    void showTip(const std::string& text);
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);

    std::string type_ = "4";
    std::vector<ComboResModel::Ptr> dataList_;

  private:
    // Every purchase or bag change reloads the packages: only the last reload says what is in the bag.
    LatestRequest packagesRequest_;
};

}  // namespace lumesca
