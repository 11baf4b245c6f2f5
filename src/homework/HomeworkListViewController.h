#pragma once

#include "homework/MonthMessageListViewController.h"

namespace lumesca {

// The teacher's sent messages of the kinds in `smsMessageTypeStr` ("14" here), month by month: the
// teacher's list command (list type "2"), a row without a subject shown as "不限", rows as high as their
// text. A row opens the sent homework detail; the right button opens the homework composer. The notice,
// remark and office lists derive from it.
class HomeworkListViewController : public MonthMessageListViewController {
  public:
    void settingBtnClicked() override;
    bool settingBtnActs() const override { return true; }

  protected:
    void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    void prepareRecord(HomeworkListOutboxListDTO& record) override;
    void openRecord(const HomeworkListOutboxListDTO& record) override;
    MessageShareSheet::TextForm shareTextForm() const override { return MessageShareSheet::TextForm::Teacher; }
};

}  // namespace lumesca
