#pragma once

#include "homework/PHomeworkListViewController.h"

namespace lumesca {

// The parent's received notices and remarks (kinds "2", "3" and "10") for the current child, in compact
// rows. A row opens the parent message detail with sharing offered (tag 2001).
class PNotificationListViewController : public PHomeworkListViewController {
  public:
    void init() override;
    void viewDidLoad() override;

  protected:
    void fillCell(HomeworkListTableViewCell& cell, const ui::IndexPath& indexPath,
                  std::shared_ptr<HomeworkListOutboxListDTO> record) override;
    void openRecord(const HomeworkListOutboxListDTO& record) override;
};

}  // namespace lumesca
