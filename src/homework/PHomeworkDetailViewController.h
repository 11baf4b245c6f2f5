#pragma once

#include <string>

#include "homeschool/ReceivedMessageDetailViewController.h"
#include "homework/HomeworkScreenEntry.h"

namespace lumesca {

// "作业详情" of a received homework message. The first appearance fetches it and marks it read; later ones
// show what came. The reply opens a one-to-one chat with the sender; there is no bar on the screen itself.
// Main thread only.
class PHomeworkDetailViewController : public ReceivedMessageDetailViewController, public HomeworkScreenEntry {
  public:
    static constexpr const char* kChatOperation = "1";

    PHomeworkDetailViewController();
    ~PHomeworkDetailViewController() override;

    void initWithBtnTag(int btnTag) override { applyBtnTag(btnTag); }
    void setDataMarkId(const std::string& messageId) override { dataMarkId = messageId; }
    void setSmsMEssageType(const std::string& kind) override { smsMEssageType = kind; }
    void setType(const std::string& listType) override { type = listType; }
    void setChildrenId(const std::string& childId) override { serveChild(childId); }

    void viewDidLoad() override;

    // "14" from creation.
    std::string smsMessageTypeStr;
    // Set by the teacher's inbox; not read.
    std::string smsMEssageType;

  protected:
    std::string detailKind() const override { return smsMessageTypeStr; }
    // Opens the chat with the sender and counts the use.
    void didMarkReplied() override;
};

}  // namespace lumesca
