#pragma once

#include <memory>
#include <string>
#include <vector>

#include "homeschool/HomeSchoolScreenEntry.h"
#include "homework/HomeworkViewController.h"

namespace lumesca {

// The teacher's office message (kind "1", "BGDX") to office groups and single staff: the compose kit's
// form, photos scaled to 600 points high and uploaded at full quality, one voice note, a timed send, a copy
// to self (off at the start) and templates. It starts with no recipients unless its opener sets them (a
// reply sets the sender and the answered message) and keeps no last-used record. Sending uploads the
// photos one at a time, then the voice, then "sendOfficeMessage". Main thread only.
class SendOfficeMessageViewController : public HomeworkViewController, public HomeSchoolScreenEntry {
  public:
    static constexpr const char* kSchoolWideGroupName = "全校联系人";
    // The folder of Documents that the camera path prepares for photos.
    static constexpr const char* kPhotoFolderName = "images";

    void init() override;
    void viewDidLoad() override;

    void setIsShowRecipientList(bool show) override { isShowRecipientList = show; }

    // Folds the picker's choice into the five recipient lists and the names text.
    void doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(
        ui::Control* sender, const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
        const std::vector<std::shared_ptr<FriendGroup>>& groups) override;
    void viewHistoryBtnActionDelegate(ui::Control& sender) override;
    void postSendMessageRequest() override;

    bool isShowRecipientList = true;
    // Recipients besides `classRoomIdsStr` and `userIdsStr`: the types of the groups taken whole, and the
    // group id and type of each member taken singly.
    std::string groupTypes;
    std::string groupTypeIds;
    std::string userGroupTypes;
    // The answered message; empty for a new one.
    std::string messageId;

  protected:
    void prefillFromLastUsed() override {}
    bool picksOfficeRecipients() const override { return true; }
    double subjectRowHeight() const override { return 0; }
    double recipientRowMargin() const override { return 20; }
    double voiceRowMargin() const override { return hasOwnNumber() ? 100 : 80; }
    const char* sendSelfCellIdentifier() const override { return "selfsendCellIdentifier"; }
    void buildRecipientRow(HomeworkTableViewCell& cell) override;
    void buildVoiceRow(HomeworkTableViewCell& cell) override;
    ui::ImagePtr photoToAttach(const ui::ImagePtr& picked) const override;
    std::optional<std::string> uploadJpegFor(const ui::ImagePtr& photo) const override;
    std::optional<std::string> albumPickRefusal(std::size_t picked) const override;
    void prepareCameraPhotoStore() override;
    ui::Rect twoRowPhotoStripFrame(bool fromCamera) const override;
    void recordingTooShort() override;
};

}  // namespace lumesca
