#pragma once

#include <optional>
#include <string>

#include "homework/HomeworkViewController.h"

namespace lumesca {

// The remark composer: the homework composer's form and send flow for kind "3" ("DP"), without a subject
// row; a remark template holds at most 244 characters.
class SendCommentViewController : public HomeworkViewController {
  public:
    static constexpr std::size_t kTemplateLimit = 244;

    void init() override;
    void viewDidLoad() override;
    void textViewDidBeginEditingDelegate(ui::TextView&) override {}

  protected:
    double subjectRowHeight() const override { return 0; }
    double recipientRowMargin() const override { return 20; }
    double voiceRowMargin() const override { return hasOwnNumber() ? 100 : 80; }
    const char* sendSelfCellIdentifier() const override { return "selfsendCellIdentifier"; }
    std::optional<std::string> templateBodyToSave(std::string& refusal) const override;
    std::string templateTypeToSave() const override { return "3"; }
};

}  // namespace lumesca
