#pragma once

#include "homework/HomeworkListViewController.h"

namespace lumesca {

// The teacher's sent notices (kinds "2" and "10"). A row opens the notice detail with its kind; the right
// button opens the notice composer.
class NotificationListViewController : public HomeworkListViewController {
  public:
    void init() override;
    void viewDidLoad() override;
    void settingBtnClicked() override;

  protected:
    void openRecord(const HomeworkListOutboxListDTO& record) override;
};

}  // namespace lumesca
