#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatMemberSections.h"
#include "chat/ChatScreenEntry.h"
#include "contacts/ContactTableViewCellDelegate.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {

class ADTIMGroup;

// The members of a group chat ("<group>成员") from the local contact tables, teachers first, then parents
// by first letter with a section index; a tap starts a one-to-one chat with the member. The chat screen
// opens it by name with initWithGroup. Reads the store only. Main thread only.
class SelectFriendToChatViewController : public SpeRefreshAndLoadViewController,
                                         public ChatScreenEntry,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public ContactTableViewCellDelegate {
  public:
    static constexpr const char* kCellIdentifier = "ChatHis";
    static constexpr double kRowHeight = 60;
    static constexpr int kTipSeconds = 2;

    SelectFriendToChatViewController();
    void init() override;
    void initWithGroup(std::shared_ptr<ADTIMGroup> group) override;
    void viewDidLoad() override;

    void requestData(bool isHeader) override;
    void processContacts(const Contacters& members);

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& table) override;
    bool canEditRow(ui::TableView&, const ui::IndexPath&) override { return false; }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // A tap on an index letter: a 2 s tip with the letter, and the letter's first parent scrolled to the
    // top. Returns the letter's section.
    int tableView_sectionForSectionIndexTitle_atIndex(ui::TableView& table, const std::string& title, int index);
    std::optional<int> sectionForSectionIndexTitle(ui::TableView& table, const std::string& title,
                                                   int index) override;

    bool isContactPicker() const override { return true; }

    const std::shared_ptr<ADTIMGroup>& m_group() const { return group_; }
    const Contacters& m_arrTeacher() const { return sections_.teachers; }
    const std::vector<Contacters>& m_arrParent() const { return sections_.parents; }
    const std::vector<std::string>& m_arrFirstChar() const { return sections_.letters; }

  private:
    std::shared_ptr<ADTIMGroup> group_;
    ChatMemberSections sections_;
};

}  // namespace lumesca
