#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatMemberSections.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"
#include "widgets/ApplyReasonView.h"

namespace ui {
class TableView;
}

namespace lumesca {

class CreateGroupViewDelegate;

// Group creation ("选择联系人"): the contacts of all the user's classes, teachers first, then parents by
// first letter, with a name search; ticked contacts and a name typed in the dialog ask the server for a
// temporary group ("tempGroupCreate"). On success the screen closes and tells its delegate the new group.
// A contact's tick is kept on its record (`m_isSearch`); a new search reads the records afresh and so drops
// the ticks. Main thread only.
class CreateGroupViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::SearchBarDelegate,
                                  public ApplyReasonViewDelegate {
  public:
    static constexpr const char* kTitle = "选择联系人";
    static constexpr const char* kFinishTitle = "完成";
    static constexpr const char* kSearchPlaceholder = "请输入联系人姓名";
    static constexpr const char* kNamePrompt = "请输群组名称";
    static constexpr const char* kCellIdentifier = "ChatHis";
    static constexpr double kRowHeight = 60;
    static constexpr int kTipSeconds = 1;

    void init() override;
    void viewDidLoad() override;

    void processContacts(const Contacters& members);
    void Finish();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& table) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    void searchBarTextDidEndEditing(ui::SearchBar& searchBar) override;
    void searchButtonClicked(ui::SearchBar& searchBar) override;
    void cancelButtonClicked(ui::SearchBar& searchBar) override;

    void sureBtnActionApplyReasonViewDelegate_textViewContent(const std::shared_ptr<ui::Button>& button,
                                                              ui::TextView& textView) override;
    void cancelBtnActionApplyReasonViewDelegate(const std::shared_ptr<ui::Button>& button) override;

    std::weak_ptr<CreateGroupViewDelegate> delegate;
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& m_table() const { return table_; }
    const Contacters& m_arrData() const { return data_; }
    const ChatMemberSections& sections() const { return sections_; }
    const std::string& strMemberIds() const { return memberIds_; }
    const std::shared_ptr<ApplyReasonView>& saveModelView();

  private:
    void search(const std::string& text, bool endEditing);
    void replied(const nlohmann::json& reply);

    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::TableView> table_;
    Contacters data_;
    ChatMemberSections sections_;
    std::string memberIds_;
    std::shared_ptr<ApplyReasonView> saveModelView_;
};

}  // namespace lumesca
