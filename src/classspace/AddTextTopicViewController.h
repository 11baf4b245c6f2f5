#pragma once

#include <memory>
#include <string>

#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/ClassSpaceSyncRow.h"
#include "screens/BaseViewController.h"

namespace lumesca {

class ClassSpacePostTextArea;

// "文字": a text post with emoji, or the class theme, for the space of one class, published with
// "senddynamicmsg" type "1". A teacher may also post it as a class notice, except from the notice tab, where
// it goes anyway. Closes itself once the server took the post.
class AddTextTopicViewController : public BaseViewController, public ClassSpacePostScreenEntry {
  public:
    void initWithClassId_bSycNotice(const std::string& classId, bool syncNotice) override;
    void viewDidLoad() override;

    void SendTextTopic();
    void Checked();
    void keyboardHide();

    const std::string& strClassId() const { return strClassId_; }
    bool bSyNotice() const { return bSyNotice_; }
    const std::shared_ptr<ClassSpacePostTextArea>& textArea() const { return textArea_; }
    const ClassSpaceSyncRow& noticeRow() const { return noticeRow_; }

  private:
    std::string strClassId_;
    bool bSyNotice_ = false;
    std::shared_ptr<ClassSpacePostTextArea> textArea_;
    ClassSpaceSyncRow noticeRow_;
};

}  // namespace lumesca
