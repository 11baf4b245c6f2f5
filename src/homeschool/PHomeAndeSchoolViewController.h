#pragma once

#include <memory>
#include <vector>

#include "foundation/LoginUserChildrenInfoDTO.h"
#include "homeschool/HomeSchoolMessageListViewController.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "platform/ui/Alert.h"

namespace lumesca {

// The parent's home-school inbox: what teachers sent one child, a month at a time, in "作业通知"
// (homework and notices, tag 2000) and "成绩评语" (remarks and scores, tag 2001). Opened for a child
// (initWithChild, from the parent's home tab) it serves that child; opened without one it serves all the
// parent's children and, with two or more, offers "切换孩子", which changes the app-wide current child.
// Opening it marks the home-school badge of each child it serves as seen. Rows open the received-message or
// homework detail, call the teacher and share the message.
class PHomeAndeSchoolViewController : public HomeSchoolMessageListViewController,
                                      public HomeSchoolScreenEntry,
                                      public ui::AlertDelegate {
  public:
    static constexpr const char* kCellIdentifier = "homeworkCell";
    static constexpr const char* kSwitchChildTitle = "切换孩子";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The child to serve; none serves every child of the parent. Takes effect when called before the
    // inbox first needs its children (its first page).
    void initWithChild(std::shared_ptr<LoginUserChildrenInfoDTO> child) override;

    void requestData(bool isHeader) override;
    void settingBtnClicked() override;
    // The child picker, with two or more children.
    void changeChildrenBtnAction();
    void alertClickedButtonAtIndex(ui::Alert& sheet, int index) override;

    // The children served, set once the inbox first needs them.
    const std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>>& childrenArr();
    // The `studentid` of the list requests: the current child with two or more children, the one child's
    // id with one, the empty text with none.
    std::string childrenIdForRequest();

  protected:
    void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    std::string filterOfColumn(int btnTag) const override;
    const char* cellIdentifier() const override { return kCellIdentifier; }
    void fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                  std::shared_ptr<HomeworkListOutboxListDTO> record) override;
    void openRecord(const HomeworkListOutboxListDTO& record) override;
    MessageShareSheet::TextForm shareTextForm() const override { return MessageShareSheet::TextForm::Parent; }
    // The child the inbox serves, not the app-wide one: opened for a second child, its rows are that child's.
    std::string childIdOfRows() override { return childrenIdForRequest(); }

  private:
    void takeChildren(std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>> children,
                      const std::string& titledChildId);
    void showChildName(const std::string& childId);

    std::optional<std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>>> childrenArr_;
    std::shared_ptr<ui::Button> titleBtn_;
};

}  // namespace lumesca
