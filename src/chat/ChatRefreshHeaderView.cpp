/*
 * Supplies the wording for each refresh state and enters the class in the class registry; a state
 * outside the three gets an empty text.
 */
#include "chat/ChatRefreshHeaderView.h"

#include "platform/ui/ClassRegistry.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ChatRefreshHeaderView)

std::string ChatRefreshHeaderView::statusText(sdk::RefreshState state) const {
    switch (state) {
        case sdk::RefreshState::Pulling: return kPullingText;
        case sdk::RefreshState::Normal: return kNormalText;
        case sdk::RefreshState::Refreshing: return kRefreshingText;
    }
    return {};
}

}  // namespace lumesca
