/*
 * Holds one shared set of composer settings.
 */
#include "platform/sdk/ComposerAvailability.h"

#include <utility>

namespace sdk {

ComposerAvailability& ComposerAvailability::shared() {
    static ComposerAvailability instance;
    return instance;
}

void ComposerAvailability::setMailSendResult(MailComposeResult result, std::optional<std::string> error) {
    // Both are replaced together, so leaving out the error clears the earlier one.
    mailSendResult_ = result;
    mailSendError_ = std::move(error);
}

// Assigns over the shared object, so references to it stay valid.
void ComposerAvailability::reset() {
    *this = ComposerAvailability();
}

}  // namespace sdk
