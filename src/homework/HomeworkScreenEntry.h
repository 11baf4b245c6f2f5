#pragma once

#include <string>

namespace lumesca {

// What other subsystems hand to the homework screens they make by class name. A screen implements the
// operations it reads; the others do nothing.
class HomeworkScreenEntry {
  public:
    virtual ~HomeworkScreenEntry() = default;
    // "PHomeworkDetailViewController": the detail of a received homework message, for the list column with
    // that tag; the opener then sets the message id, its kind and the list type before pushing it.
    virtual void initWithBtnTag(int /*btnTag*/) {}
    virtual void setDataMarkId(const std::string& /*messageId*/) {}
    virtual void setSmsMEssageType(const std::string& /*kind*/) {}
    virtual void setType(const std::string& /*listType*/) {}
    // The child the opening list serves: the detail asks, marks read and replies as that child's. Without
    // one, as the app-wide current child's.
    virtual void setChildrenId(const std::string& /*childId*/) {}
};

}  // namespace lumesca
