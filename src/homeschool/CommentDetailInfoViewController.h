#pragma once

#include <vector>

#include "homeschool/SentMessageDetailViewController.h"

namespace lumesca {

// "评语详情": a remark the teacher sent, its read and reply state under "状态" and its text under "内容".
// Main thread only.
class CommentDetailInfoViewController : public SentMessageDetailViewController {
  public:
    void viewDidLoad() override;

  protected:
    const std::vector<Section>& sections() const override;
    std::string detailKind() const override;
};

}  // namespace lumesca
