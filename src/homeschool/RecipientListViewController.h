#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "homeschool/HeadView.h"
#include "homeschool/RecipientListTableViewCell.h"
#include "homeschool/RecipientListViewControllerDelegate.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"

namespace ui {
class Button;
class Control;
class Label;
class TableView;
class View;
}  // namespace ui

namespace lumesca {

// The screen on which a teacher picks the recipients of a message from collapsible groups: the class groups
// ("getHomeSchoolGroupInfo") or the office groups ("getOfficeGroupInfo"), loaded afresh on each opening.
// Members are chosen one by one, a group as a whole, or every group at once; "完成" hands the choice back
// and closes. Groups are filed by `group_id`, so two groups of one name keep their own members and choice.
// Main thread only.
class RecipientListViewController : public BaseViewController,
                                    public RecipientListViewControllerEntry,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public HeadViewDelegate,
                                    public RecipientListTableViewCellDelegate {
  public:
    static constexpr double kSelectAllBarHeight = 40;
    static constexpr double kHeaderHeight = 40;
    static constexpr const char* kChosenImage = "Add_Recipient_Image_Press";
    static constexpr const char* kFreeImage = "Add_Recipient_Image_Nomarl";

    // Keeps comma-separated id texts for callers that pass them; the screen does not read them.
    void initWithClassroomIds_friendIds(const std::string& classroomIds, const std::string& friendIds);
    void viewDidLoad() override;

    void setIsOfficeMessageRecipient(bool isOffice) override { isOfficeMessageRecipient = isOffice; }
    void setDelegate(std::weak_ptr<RecipientListViewControllerDelegate> listener) override {
        delegate = listener.lock();
    }

    // ---- Loading ----
    void requestGroups();
    void loadGroups(const nlohmann::json& reply);

    // ---- Table ----
    int numberOfSections(ui::TableView&) override { return static_cast<int>(friendsData.size()); }
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return RecipientListTableViewCell::kRowHeight;
    }
    std::optional<double> heightForHeader(ui::TableView&, int) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;

    // ---- Choosing ----
    void clickHeadView() override;
    void selectBtnAction_indexPath_selectState(ui::Control& sender, const ui::IndexPath& indexPath,
                                               bool selectState) override;
    void selectAllFriendBtnAction(ui::Control& sender);
    void selectAllGroupBtnAction(ui::Control& sender);
    void doneBtnAction(ui::Control& sender);
    void settingBtnClicked() override;

    // ---- State ----
    // Held strongly: the composer that opened the picker hears its choice even if it went away meanwhile.
    std::shared_ptr<RecipientListViewControllerDelegate> delegate;
    bool isOfficeMessageRecipient = false;
    std::vector<std::shared_ptr<FriendGroup>> friendsData;
    RecipientMembersByGroup friendsDataDic;
    RecipientMembersByGroup selectFriendDataDic;
    std::vector<std::string> classroomIdsArr;
    std::vector<std::string> friendIdsArr;
    std::shared_ptr<ui::TableView> recipientTableView;
    std::shared_ptr<ui::View> selectAllGroupBackgroundView;
    std::shared_ptr<ui::Button> selectAllGroupBtn;
    std::shared_ptr<ui::Label> selectAllGroupLabel;

  private:
    // Turns one group wholly on or off: every member follows and the group's choice is rebuilt.
    void chooseWholeGroup(FriendGroup& group, bool chosen);
    void refreshSelectAll();
};

}  // namespace lumesca
