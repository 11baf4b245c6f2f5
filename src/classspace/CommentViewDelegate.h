#pragma once

#include <string>

namespace lumesca {

class CommentView;

// Hears the text the comment bar sends.
class CommentViewDelegate {
  public:
    virtual ~CommentViewDelegate() = default;
    virtual void EndComment_withText(CommentView& bar, const std::string& text) = 0;
};

}  // namespace lumesca
