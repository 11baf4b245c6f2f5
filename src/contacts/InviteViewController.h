#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/SqliteDataManager.h"
#include "platform/sdk/MailComposeViewController.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

namespace lumesca {

// The batch invitation ("邀请列表"): the stored class contacts who never used the client, teachers first
// and parents in letter sections, picked by tapping and invited with one "batchInviteMsg" request. The
// screen also mails the application's log files. Rows are read once, when the screen is made. Main thread
// only.
class InviteViewController : public BaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public CommonAlertViewDelegate,
                             public sdk::MailComposeViewControllerDelegate {
  public:
    static constexpr const char* kTitle = "邀请列表";
    static constexpr const char* kEmptyText = "暂时没有可邀请的联系人。";
    static constexpr const char* kConfirmTitle = "确定邀请已经选中的用户使用Lumesca客户端?";
    static constexpr const char* kFailedText = "邀请失败，请稍后重试。";
    static constexpr const char* kUncaughtLogName = "UncaughtException.log";

    void init() override;
    void viewDidLoad() override;

    // Splits the rows into the teachers and the parents' letter sections.
    void processContacts(const Contacters& contacts);
    void Invite();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    void uploadEmailLog();
    void sendMailInApp(const std::vector<std::string>& names);
    void displayMailPicker(const std::vector<std::string>& names);
    void mailComposeController_didFinishWithResult_error(sdk::MailComposeViewController& controller,
                                                         sdk::MailComposeResult result,
                                                         const std::optional<std::string>& error) override;

    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    std::optional<std::string> titleForHeader(ui::TableView& table, int section) override;
    std::optional<std::string> titleForFooter(ui::TableView& table, int section) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& table) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // A tap on an index letter: a tip, and a scroll to the letter's section, which it answers.
    int sectionForSectionIndexTitle(const std::string& title, int index);
    std::optional<int> sectionForSectionIndexTitle(ui::TableView& table, const std::string& title,
                                                   int index) override;

    // The member record of the batch invitation: "userid" (after the id's last "_", the whole id without
    // one) and "usertype" ("1" parent, "2" otherwise).
    static nlohmann::json memberRecord(const ADTIMContacter& contact);

    Contacters m_arrData;
    Contacters m_arrTeacher;
    std::vector<Contacters> m_arrParent;
    std::vector<std::string> m_arrFirstChar;
    nlohmann::json arrInvite = nlohmann::json::array();
    const std::shared_ptr<ui::TableView>& table() const { return m_table_; }
    const std::shared_ptr<ui::Label>& noInviteLabel() const { return m_noInvite_; }
    // "邀请", the title bar's right button.
    const std::shared_ptr<ui::Button>& inviteButton() const { return m_rightBtn; }

  private:
    std::shared_ptr<ADTIMContacter> contactAt(const ui::IndexPath& indexPath) const;
    std::size_t parentCount() const;
    std::shared_ptr<ui::View> countBand(const char* caption, std::size_t count) const;
    void sendInvitation();
    void showTip(const std::string& text, int seconds);

    std::shared_ptr<ui::TableView> m_table_;
    std::shared_ptr<ui::Label> m_noInvite_;
};

}  // namespace lumesca
