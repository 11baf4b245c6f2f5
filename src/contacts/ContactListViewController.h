#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class TableView;
}

namespace lumesca {

// The frame of a contact list in letter sections with an A-to-Z index. It has no source of data of its
// own: a presenter fills `arrDataSource` (sections of dictionaries whose "firstc" names the letter). Main
// thread only.
class ContactListViewController : public SpeRefreshAndLoadViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "Contact";
    static constexpr double kRowHeight = 60;

    ContactListViewController();
    void init() override { initWithType(); }
    void initWithType();
    void ProcessContact() {}

    const std::shared_ptr<ui::TableView>& tableContact();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& table) override;
    // Scrolls to the first section of the letter and answers it; nothing when no section has the letter.
    std::optional<int> sectionForSectionIndexTitle(const std::string& title, int index);
    std::optional<int> sectionForSectionIndexTitle(ui::TableView& table, const std::string& title,
                                                   int index) override;

    std::vector<std::vector<nlohmann::json>> arrDataSource;
    std::vector<std::string> arrFirstLetter;

  private:
    std::string letterOfSection(std::size_t section) const;

    std::shared_ptr<ui::TableView> tableContact_;
};

}  // namespace lumesca
