#pragma once

#include "homework/PHomeworkListViewController.h"

namespace lumesca {

// The teacher's sent messages of the kinds in `smsMessageTypeStr`, month by month, on the one-column
// month list of the parent's list: the teacher's list command (list type "2"), rows without a subject shown
// as "不限", the teacher's share text. The base of the per-kind teacher lists until the teacher's
// sent-message list base is in the tree.
class TeacherMessageListViewController : public PHomeworkListViewController {
  protected:
    void sendPageRequest(const std::string& page, SuccessBlock success, FailedBlock failure) override;
    void prepareRecord(HomeworkListOutboxListDTO& record) override;
    MessageShareSheet::TextForm shareTextForm() const override { return MessageShareSheet::TextForm::Teacher; }
};

}  // namespace lumesca
