#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contacts/ContactsScreenEntry.h"
#include "foundation/OnePress.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Control;
class GestureRecognizer;
class Label;
class TableView;
class View;
}  // namespace ui

namespace os {
struct Notification;
}

namespace lumesca {

class ADTIMContacter;
class ContacterDetailCell;

// One person: a header with avatar, name and role, then a row per number record with the class short
// number and the phone number, their SMS and call buttons where the rules allow. The user's own detail ("我")
// has a row per class of the user, each with a switch that shows or hides the user's phone number to that
// class's parents, and its header leads to the personal-details editor. Another person's detail ("人员详情")
// adds "发消息" (a chat) and "邀请使用客户端" (an invitation to the client).
//
// Made by class name; the opener sets the inputs before the view loads. Main thread only.
class ContactDetailViewController : public BaseViewController,
                                    public ContactsScreenEntry,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public CommonAlertViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "cellId";
    static constexpr const char* kOwnTitle = "我";
    static constexpr const char* kOtherTitle = "人员详情";
    static constexpr const char* kPublicText = "已公开";
    static constexpr const char* kPrivateText = "未公开";
    static constexpr const char* kOwnPhonePrefix = "向本班家长公开手机号\n\n";
    static constexpr const char* kPhonePrefix = "手机号\n\n";
    static constexpr const char* kShortNumberPrefix = "班级短号\n\n";
    static constexpr const char* kNotOpened = "未开通";
    static constexpr const char* kNotSet = "未设置";
    static constexpr const char* kSwitchFailedText = "状态改变失败";
    static constexpr const char* kNoClientTip = "TA未使用Lumesca客户端，不能发消息给TA，您可邀请TA使用";
    static constexpr const char* kInviteQuestion = "确定邀请{}使用Lumesca客户端吗？";
    static constexpr const char* kInvitedText = "邀请成功";
    static constexpr const char* kInviteSentText = "已邀请";
    static constexpr const char* kInviteFailedText = "发送邀请请求失败";
    // Feature-use code of a chat opened here.
    static constexpr const char* kChatOperation = "1";
    static constexpr int kChatRowTag = 200;
    static constexpr int kInviteRowTag = 201;
    static constexpr int kSwitchTagBase = 100;
    static constexpr double kOwnRowHeight = 185;
    static constexpr double kOtherRowHeight = 145;

    ContactDetailViewController();
    ~ContactDetailViewController() override;

    void setContacter(std::shared_ptr<ADTIMContacter> contact) override { contacter = std::move(contact); }
    void setContacterArray(std::vector<std::shared_ptr<ADTIMContacter>> contacts) override {
        contacterArray = std::move(contacts);
    }
    void setClassNameArray(std::vector<std::string> names) override { classNameArray = std::move(names); }
    void setClassIdArray(std::vector<std::string> ids) override { classIdArray = std::move(ids); }
    void setClassIDDic(std::map<std::string, std::string> ids) override { classIDDic = std::move(ids); }
    void setClassId(std::string id) override { classId = std::move(id); }

    void viewDidLoad() override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // Number buttons: SMS and call to the phone number, SMS and call to the class short number.
    void long_phoneBtnClicked(ui::Control& sender);
    void long_telBtnClicked(ui::Control& sender);
    void phoneBtnClicked(ui::Control& sender);
    void telBtnClicked(ui::Control& sender);
    void switchValueChanged(ui::Control& sender);
    void butClicked(int tag);
    void imgTap();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    bool isOwnDetail() const { return isOwnDetail_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    // The state label inside the invite row; none when the row is left out.
    const std::shared_ptr<ui::Label>& smallLabel() const { return smallLabel_; }
    // The action rows' labels by tag, those shown.
    std::shared_ptr<ui::Label> actionLabel(int tag) const;

    std::shared_ptr<ADTIMContacter> contacter;
    std::vector<std::shared_ptr<ADTIMContacter>> contacterArray;
    std::vector<std::string> classNameArray;
    // The new class id of each row's class. Two classes may show the same name, so the switch finds its
    // class here; `classIDDic` (by name) serves openers that give no row ids.
    std::vector<std::string> classIdArray;
    std::map<std::string, std::string> classIDDic;
    std::string classId;
    std::vector<std::string> userID;
    std::string phoneNum;
    std::string phoneString;

  private:
    void buildHeader();
    void buildActionRows();
    void addActionRow(int tag, const char* text, const char* icon, double iconY, double labelY);
    // Fills the row's views for its record.
    void fillRow(ContacterDetailCell& cell, int row);
    void fillPhoneText(ContacterDetailCell& cell, const ADTIMContacter& record, double width);
    void addNumberButtons(ContacterDetailCell& cell, const ADTIMContacter& record, double width);
    // The row holding a number button or switch, and its record.
    ContacterDetailCell* rowOf(const ui::Control& control) const;
    // The new class id of the row's class, empty when the opener gave none.
    std::string classIdOfRow(std::size_t row) const;
    // The switch and its row's texts showing `on`.
    void showPublicState(ContacterDetailCell& cell, bool on);
    // The row's switch takes taps again once no change of its class is out (its change was answered, or its
    // answer dropped).
    void enablePublicSwitch(int row);
    // Whether a change of the row's class is out, from this page or another of the account's.
    bool publicChangeOut(int row) const;
    // The page's own part of its change's answer: a refusal's or failure's tip.
    void publicStateAnswered(int row, bool accepted, const std::string& refusal);
    // A change of a class ended, from whichever page: its rows show what the server holds.
    void publicPhoneChangeEnded(const os::Notification& ended);
    // The row, if shown, with its record's state and its switch free or not.
    void showRecordState(int row);
    void sendInvitation();
    // An invitation of the person the server took, whichever screen sent it.
    void invitationTaken();
    void openChat();
    void showTip(const std::string& text, double seconds);

    bool isOwnDetail_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Label> smallLabel_;
    std::map<int, std::shared_ptr<ui::Label>> actionLabels_;
    // Each row's public-phone switch: one change at a time, the switch disabled while it is out.
    std::map<int, OnePress> publicStatePresses_;
};

}  // namespace lumesca
