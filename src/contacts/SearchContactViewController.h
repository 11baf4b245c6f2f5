#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contacts/ContactViewController.h"

namespace lumesca {

// The local contact search ("搜索"): every contact stored for the user whose name holds the keyword, in
// one group per initial with an A-to-Z index, and a call to a class short number. It keeps the contacts
// tab's appearance (service-plan gate, server refresh of the tables, "更多") but not its class bar. Made
// by class name only. Main thread only.
class SearchContactViewController : public ContactViewController {
  public:
    static constexpr const char* kTitle = "搜索";
    static constexpr const char* kPlaceholder = "请输入联系人姓名";
    static constexpr double kFooterHeight = 0.01;

    SearchContactViewController();
    void init() override;
    void viewDidLoad() override;
    void backBtnClicked() override;

    // Reads the local contacts for `keyValueStr` and groups them.
    void requestData(bool isPullDown) override;
    std::vector<Contacters> processContacts(const Contacters& contacts) const;

    void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& searchBar) override;
    void cancelButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarTextDidEndEditing(ui::SearchBar& searchBar) override;

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& table) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // A tap on an index title: shows it as a tip and answers the section of that letter; nothing when the
    // list has no contact under it.
    std::optional<int> sectionForSectionIndexTitle(const std::string& title, int index);
    std::optional<int> sectionForSectionIndexTitle(ui::TableView& table, const std::string& title,
                                                   int index) override;

    void onTelBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) override;
    void onSmsBtnClicKed(const std::shared_ptr<ADTIMContacter>& contact) override;

    std::string keyValueStr;
    // The letter groups shown.
    std::vector<Contacters> contactGroups;
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }

  private:
    void searchFor(std::string keyword);
    std::shared_ptr<ADTIMContacter> contactAt(const ui::IndexPath& indexPath) const;

    std::shared_ptr<ui::SearchBar> searchBar_;
};

}  // namespace lumesca
