#pragma once

#include "homeschool/HomeSchoolMessageListViewController.h"

namespace lumesca {

// The teacher's home-school messages, "家校互动": received messages ("收件箱", tag 2000) and sent ones
// ("发件箱", tag 2001), a month at a time. Opening it marks the home-school badge of every class of the
// teacher as seen. A received row opens the received-message or homework detail, a sent row the
// sent-message detail; sent rows cancel a timed send or share the message, received rows call the sender.
class HomeAndeSchoolViewController : public HomeSchoolMessageListViewController {
  public:
    static constexpr const char* kTitle = "家校互动";
    static constexpr const char* kReceiveCellIdentifier = "homeworkReceiveCell";
    static constexpr const char* kSendCellIdentifier = "homeworkSendCell";
    // Empty and absent subjects show as "any subject".
    static constexpr const char* kAnySubject = "不限";

    void viewDidLoad() override;

  protected:
    void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    std::string filterOfColumn(int btnTag) const override;
    const char* cellIdentifier() const override;
    void fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                  std::shared_ptr<HomeworkListOutboxListDTO> record) override;
    void openRecord(const HomeworkListOutboxListDTO& record) override;
    MessageShareSheet::TextForm shareTextForm() const override { return MessageShareSheet::TextForm::Teacher; }
    void prepareRecord(HomeworkListOutboxListDTO& record) override;

  private:
    // The list `type` of a column: received "3", sent "2", none for any other.
    std::string typeOfColumn(int btnTag) const;
    static void markClassesSeen();
};

}  // namespace lumesca
