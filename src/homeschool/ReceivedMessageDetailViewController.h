#pragma once

#include <memory>
#include <optional>
#include <string>

#include "homeschool/MessageDetailViewController.h"
#include "homeschool/ParentDetailBottomView.h"

namespace lumesca {

// What the details of a received message share (a notice, remark or score, or homework): the sender and
// time, the text (long press copies it), the photos and the voice; the parent's share text; fetching the
// detail as the child's (or, for a teacher, "0") together with the read mark; the call to the sender and the
// reply mark. Opened from the teacher's inbox (tag 2000) it offers no "分享". Main thread only.
class ReceivedMessageDetailViewController : public MessageDetailViewController,
                                            public ParentDetailBottomViewDelegate {
  public:
    static constexpr int kTeacherInboxTag = 2000;

    explicit ReceivedMessageDetailViewController(Loading loading);
    ~ReceivedMessageDetailViewController() override;

    void viewDidLoad() override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool shouldHighlightRow(ui::TableView&, const ui::IndexPath&) override { return false; }

    // Marks the message replied as the chosen child's; a refusal or failure is shown, success is quiet.
    void replyBtnActionDelegate(ui::Control& button) override;
    // Calls the sender's phone.
    void callPhoneBtnActionDelegate(ui::Control& button) override;

    int btnTagNumber = 0;
    // Set by some openers; never sent.
    std::string type;

  protected:
    // The child the page was opened for: its requests go as that child's rather than the current child's.
    void serveChild(const std::string& childId) { childrenId_ = childId; }
    // The child the page's requests go as: the one it was opened for, else as currentChildId gives it.
    std::string childIdForRequests(bool teacherAsZero) const;
    // The kind the detail request names.
    virtual std::string detailKind() const = 0;
    void sendDetailRequest(SuccessBlock success, FailedBlock failure) override;
    void applyBtnTag(int btnTag);
    // After the reply mark was sent.
    virtual void didMarkReplied() {}

  private:
    std::optional<std::string> childrenId_;
};

}  // namespace lumesca
