#pragma once

#include <string>

namespace lumesca {

class TopicCommentViewDelegate {
  public:
    virtual ~TopicCommentViewDelegate() = default;
    // The comment to send: emoji as their codes, trimmed at both ends; possibly empty.
    virtual void topicCommentViewCommit(const std::string& text) = 0;
};

}  // namespace lumesca
