#pragma once

#include "homework/MonthMessageListViewController.h"

namespace lumesca {

// A parent's messages of one kind ("14" unless a subclass sets `smsMessageTypeStr`) for the child stored
// under "KEY_CURRENT_CHILERENID" (read at every request; empty when none), one month at a time. A row opens
// the received homework detail with sharing offered (tag 2001).
class PHomeworkListViewController : public MonthMessageListViewController {
  public:
    static constexpr int kDetailBtnTag = 2001;

  protected:
    void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    void openRecord(const HomeworkListOutboxListDTO& record) override;
    MessageShareSheet::TextForm shareTextForm() const override { return MessageShareSheet::TextForm::Parent; }
};

}  // namespace lumesca
