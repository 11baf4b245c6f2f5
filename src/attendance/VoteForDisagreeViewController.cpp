#include "attendance/VoteForDisagreeViewController.h"

#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(VoteForDisagreeViewController)

void VoteForDisagreeViewController::init() {
    // Asking for the list makes the sample voters.
    voteForAgree();
    VoteDetailViewController::init();
}

}  // namespace lumesca
