#pragma once

#include <string>

namespace lumesca {

class SendSMSBlessingView;

// Hears the blessing panel: the text to send, or that the person closed it without sending.
class SendSMSBlessingViewDelegate {
  public:
    virtual ~SendSMSBlessingViewDelegate() = default;
    virtual void EndComment_withText(SendSMSBlessingView& view, const std::string& text) = 0;
    virtual void EndByCancel() = 0;
};

}  // namespace lumesca
