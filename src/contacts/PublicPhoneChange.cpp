#include "contacts/PublicPhoneChange.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/AccountPresses.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

namespace {

constexpr const char* kPublicPhoneAction = "public phone";

}  // namespace

bool PublicPhoneChange::isOut(std::string_view classId) {
    return AccountPresses::shared().isOut(kPublicPhoneAction, classId);
}

bool PublicPhoneChange::send(std::shared_ptr<ADTIMContacter> member, const std::string& classId, bool open,
                             Answered answered) {
    // What the server took, for the announcement of the end whichever way the change ends.
    const auto taken = std::make_shared<std::optional<bool>>();
    const auto press = AccountPresses::shared().press(kPublicPhoneAction, classId, [classId, taken] {
        nlohmann::json ended{{"classId", classId}};
        if (*taken) {
            ended["isOpen"] = **taken;
        }
        os::NotificationCenter::defaultCenter().post(kEnded, std::move(ended));
    });
    if (!press) {
        return false;
    }
    auto finish = [press = *press, member = std::move(member), open, taken, answered = std::move(answered)](
                      bool accepted, const std::string& refusal) {
        if (accepted) {
            member->m_isOpen_phone = open;
            SqliteDataManager::sharedInstance().updateContactOpenPhone_withGroupId(member->m_strGroupId,
                                                                                  member->m_strId, open);
            *taken = open;
        }
        press.end();
        answered(accepted, refusal);
    };
    HttpConnctionManager::sharedInstance().publicTelWithClassID_Type_successBlock_failedBlock(
        classId, open ? "1" : "0",
        // The server answers the change without a code: only a reply that says it refused leaves it untaken.
        [finish](const nlohmann::json& reply) { finish(!isReplyRefused(reply), stringForKey(reply, "desc")); },
        [finish](const ApiOperationPtr&, const ApiError&) { finish(false, std::string()); });
    return true;
}

}  // namespace lumesca
