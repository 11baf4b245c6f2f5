#pragma once

#include <memory>
#include <string>

namespace lumesca {

class LoginUserChildrenInfoDTO;

// What other subsystems hand to the home-school screens they make by class name. A screen implements the
// operations it reads; the others do nothing.
class HomeSchoolScreenEntry {
  public:
    virtual ~HomeSchoolScreenEntry() = default;
    // "PHomeAndeSchoolViewController": the parent's inbox for that child.
    virtual void initWithChild(std::shared_ptr<LoginUserChildrenInfoDTO> /*child*/) {}
    // "SendOfficeMessageViewController": whether the recipients row offers its add button (a reply has its
    // recipient set and offers none).
    virtual void setIsShowRecipientList(bool /*show*/) {}

    // "PNotificationDetailViewController": the detail of a received message, for the list column with
    // that tag; the opener then sets the message id, its kind and the list type before pushing it.
    virtual void initWithBtnTag(int /*btnTag*/) {}
    virtual void setDataMarkId(const std::string& /*messageId*/) {}
    virtual void setSmsMEssageType(const std::string& /*kind*/) {}
    virtual void setType(const std::string& /*listType*/) {}
    // The child the opening list serves (a parent's inbox opened for one child): every request of the detail
    // and of what it opens goes as that child's. Without one, as the app-wide current child's.
    virtual void setChildrenId(const std::string& /*childId*/) {}
    // "SendDetailViewController": the detail of a sent message, with its kind and whether its timed send
    // can still be cancelled ("1").
    virtual void initWithMessage_Type_Cancel(const std::string& /*messageId*/, const std::string& /*kind*/,
                                             const std::string& /*isCancle*/) {}
};

}  // namespace lumesca
