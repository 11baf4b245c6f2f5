#pragma once

#include <string>

#include "attendance/VoteDetailViewController.h"

namespace lumesca {

// The voter list for the parents who disagree, starting from the built-in sample voters, under "不同意".
// Nothing opens it. Main thread only.
class VoteForDisagreeViewController : public VoteDetailViewController {
  public:
    static constexpr const char* kSubtitle = "不同意";

    void init() override;
    std::string subtitle() const override { return kSubtitle; }
};

}  // namespace lumesca
