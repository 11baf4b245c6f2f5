#pragma once

#include "homework/HomeworkListViewController.h"

namespace lumesca {

// The teacher's sent remarks (kind "3"). A row opens the remark detail; the right button opens the remark
// composer, the list's own kind.
class CommentListViewController : public HomeworkListViewController {
  public:
    void init() override;
    void viewDidLoad() override;
    void settingBtnClicked() override;

  protected:
    void openRecord(const HomeworkListOutboxListDTO& record) override;
};

}  // namespace lumesca
