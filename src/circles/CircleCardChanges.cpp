#include "circles/CircleCardChanges.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "platform/os/NotificationCenter.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace lumesca {
namespace {

void announce(const char* key, const std::string& id) {
    if (!id.empty()) {
        os::NotificationCenter::defaultCenter().post(CircleCardChanges::kCardsChanged, {{key, id}});
    }
}

}  // namespace

// (circle id, pictures, title, content)
LUMESCA_CHANGE_OWNER(circlePost, "pushCard", CircleCardChanges::heardPost)
// (post id, content)
LUMESCA_CHANGE_OWNER(circleComment, "pushComment", CircleCardChanges::heardComment)
// (post or comment id, state)
LUMESCA_CHANGE_OWNER(circlePraise, "pushZan", CircleCardChanges::heardPraise)

void CircleCardChanges::heardPost(const ChangeAnswer& answer) {
    if (answer.isGoodReply()) {
        announce("topicId", answer.text(0));
    }
}

void CircleCardChanges::heardComment(const ChangeAnswer& answer) {
    if (answer.isGoodReply()) {
        announce("cardId", answer.text(0));
    }
}

void CircleCardChanges::heardPraise(const ChangeAnswer& answer) {
    if (answer.isGoodReply() && answer.text(1) == kPostPraise) {
        announce("cardId", answer.text(0));
    }
}

std::function<void(const os::Notification&)> CircleCardChanges::reloader(
    std::weak_ptr<SpeRefreshAndLoadViewController> list, std::function<bool(const nlohmann::json& change)> shows) {
    return [list = std::move(list), shows = std::move(shows)](const os::Notification& changed) {
        const auto shown = list.lock();
        if (!shown || !shows(changed.userInfo)) {
            return;
        }
        if (shown->isVisible()) {
            shown->requestData(true);
        } else {
            shown->refreshPreView();
        }
    };
}

}  // namespace lumesca
