#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contacts/SearchContactCell.h"
#include "foundation/LatestRequest.h"
#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/TextField.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

class SearchContactModel;

// The server search for contacts ("searchContacts"): a keyword field in the title bar, a "搜索" button,
// and the people the server lists, with a call to a class short number. The list shows only what the reply
// to the last search held. Main thread only.
class ContactSearchViewController : public SpeRefreshAndLoadViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate,
                                    public SearchContactCellDelegate {
  public:
    static constexpr const char* kCellIdentifier = "pom";
    static constexpr const char* kPlaceholder = "请输入您要搜索的关键字";
    static constexpr const char* kEndedPlaceholder = "搜索联系人";
    static constexpr const char* kNoResultTip = "未搜索到相关结果";

    ContactSearchViewController();
    void init() override;
    void viewDidLoad() override;
    void settingBtnClicked() override;

    void searchFieldCreate();
    void searchClicked();
    void textFieldChanged() {}

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void avatarTapWithindex(const ui::IndexPath& indexPath) override;
    void onTelBtnClicKed(const std::shared_ptr<SearchContactModel>& model) override;

    std::vector<std::shared_ptr<SearchContactModel>> searchResults;
    std::string searchText;
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

  private:
    void showResults(const nlohmann::json& reply);

    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<ui::Label> tipLabel_;
    LatestRequest searches_;
};

}  // namespace lumesca
