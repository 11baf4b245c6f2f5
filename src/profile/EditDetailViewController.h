#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/TableViewProtocols.h"
#include "profile/EditDetailRow.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/ItemChooseModel.h"

namespace ui {
class TableView;
}

namespace lumesca {

class RemoteImageView;

// "编辑个人资料": the user's name and phone, then one section per class, edited in place and sent at once
// with "updateUserSettingNew" (with a new avatar when one was picked). Class and child names travel joined
// by ",", so a name holding one is refused. A good save announces the new names it carried (UpdateUseName,
// UpdateChildName). Main thread only.
class EditDetailViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public CommonAlertViewDelegate,
                                 public ui::AlertDelegate,
                                 public sdk::ImagePickerControllerDelegate {
  public:
    static constexpr const char* kTitle = "编辑个人资料";
    static constexpr int kTextPromptTag = 1001;
    static constexpr int kChoiceListTag = 1002;
    static constexpr const char* kCommaRefusedText = "名称不能包含逗号";
    static constexpr const char* kIncompleteText = "还有必填项目未填";

    void viewDidLoad() override;
    void settingBtnClicked() override;

    // ---- The row table (loading and the required-field rule) ----
    void parseUserSettings(const nlohmann::json& reply);
    static EditDetailList parseList_keyId_keyName(const nlohmann::json& list, const std::string& idKey,
                                                  const std::string& nameKey);
    bool checkCompleteUserName_callname_phone_subject_childName_isSetting(
        const std::string& name, const std::string& callName, const std::string& phone, const std::string& subject,
        const std::string& childName, bool isSetting);
    // The two rows of a self-registered user, from the session.
    void buildRegisteredUserRows();

    // ---- Table ----
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return 40.0; }
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

    // ---- Prompts ----
    void refreshTextWithStr(const std::string& text) override;
    void alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) override;

    // ---- Avatar ----
    void tapGestureRecognizerAction();
    void alertClickedButtonAtIndex(ui::Alert& sheet, int index) override;
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;

    const EditDetailTable& arrData() const { return arrData_; }
    bool isRedName() const { return isRedName_; }
    bool isAlerted() const { return isAlerted_; }
    bool isIgnoreSubject() const { return isIgnoreSubject_; }
    const std::shared_ptr<ui::TableView>& tableInfo() const { return tableInfo_; }
    const std::optional<std::string>& imageData() const { return imageData_; }

  private:
    struct NameChange {
        std::string keyName;  // the notification to post
        std::string keyValue;
        std::string keyId;
    };
    struct JoinedFields {
        std::string gradeid, classid, classname, childrenid, childrenname, childcall, subject;
        bool holdsComma = false;
    };

    EditDetailRow* selectedRow();
    JoinedFields joinClassSections() const;
    void showReminder();
    void showTip(const std::string& text);
    void submit(const JoinedFields& fields);
    // What a save the server took changes for every screen: the names it carried, the avatar's link, the
    // user's details; announced whether or not the editor still shows (`editor` only hears its tip).
    static void announceSaved(const nlohmann::json& reply, const std::vector<NameChange>& sent, bool withPicture,
                              const std::weak_ptr<EditDetailViewController>& editor);
    // The editor's own part of the answer: its waiting view, a refusal's tip, the names told.
    void submitAnswered(const nlohmann::json& reply, const std::vector<NameChange>& sent);
    void recordNameChange(const std::string& notification, const std::string& name, const std::string& id);
    void openTextPrompt(const EditDetailRow& row);
    void openChoiceList(const EditDetailRow& row);
    void openPhoneBinding();
    std::shared_ptr<ui::View> makeAvatarHeader();

    EditDetailTable arrData_;
    int nSelectedSection_ = -1;
    int nSelectedRow_ = -1;
    std::shared_ptr<ui::TableView> tableInfo_;
    std::shared_ptr<RemoteImageView> userHeaderImageView_;
    std::shared_ptr<ui::View> headerView_;
    ui::ImagePtr userImage_;
    std::optional<std::string> imageData_;
    std::vector<ItemChooseModel> itemArray_;
    std::vector<std::string> dataList_;
    std::vector<NameChange> arrNameChange_;
    bool isRedName_ = false;
    bool isIgnoreSubject_ = false;
    bool isAlerted_ = false;
};

}  // namespace lumesca
