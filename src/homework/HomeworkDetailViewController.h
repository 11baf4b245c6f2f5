#pragma once

#include <vector>

#include "homeschool/SentMessageDetailViewController.h"

namespace lumesca {

// "作业详情" of a homework message the teacher sent: recipients and times, who has read and replied, the
// text, the voice and the photos. It neither marks nor shares. Main thread only.
class HomeworkDetailViewController : public SentMessageDetailViewController {
  public:
    void viewDidLoad() override;

  protected:
    const std::vector<Section>& sections() const override;
    std::string detailKind() const override;
};

}  // namespace lumesca
