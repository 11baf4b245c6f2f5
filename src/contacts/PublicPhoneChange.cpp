/*
 * Changes whether a class sees the phone number and stores what the server took. `send` claims a
 * press for the class, files the member with a shared `taken` slot and issues the request. The
 * answer passes through `heard`, which removes that entry, writes the member and the contact
 * tables and fills the slot; the request's callback then ends the press, whose end handler reads
 * the slot to post `kEnded`. `heard` therefore has to run before the callback, or the announcement
 * would lack "isOpen".
 */
#include "contacts/PublicPhoneChange.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "api/ChangeOwners.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/AccountPresses.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

// (class id, "1" or "0")
LUMESCA_CHANGE_OWNER(publicPhone, "isOpenPhone", PublicPhoneChange::heard)

namespace {

constexpr const char* kPublicPhoneAction = "public phone";

}  // namespace

PublicPhoneChange& PublicPhoneChange::shared() {
    static PublicPhoneChange change;
    return change;
}

// Once the account's entries are cleared, an answer that still arrives finds nothing in `heard`
// and stores nothing. The lambda must not run during registration, because `shared()` is still
// constructing its static object then.
PublicPhoneChange::PublicPhoneChange()
    : forgottenWithTheAccount_(AccountLeftovers::shared().whenAccountEnds(
          AccountLeftover::ActionPresses, [] { shared().outByClass_.clear(); })) {}

bool PublicPhoneChange::isOut(std::string_view classId) {
    return AccountPresses::shared().isOut(kPublicPhoneAction, classId);
}

bool PublicPhoneChange::send(std::shared_ptr<ADTIMContacter> member, const std::string& classId, bool open,
                             Answered answered) {
    // What the server took, for the announcement of the end whichever way the change ends.
    const auto taken = std::make_shared<std::optional<bool>>();
    // The end handler is made before any answer exists, so it shares `taken` by pointer and looks
    // into it only when the press ends.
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
    shared().outByClass_.insert_or_assign(classId, Out{std::move(member), taken});
    // Both reply paths go through `finish`, so a refusal or a transport failure ends the press as
    // well.
    auto finish = [press = *press, answered = std::move(answered)](bool accepted,
                                                                   const std::string& refusal) {
        press.end();
        answered(accepted, refusal);
    };
    HttpConnctionManager::sharedInstance().publicTelWithClassID_Type_successBlock_failedBlock(
        classId, open ? "1" : "0",
        [finish](const nlohmann::json& reply) {
            finish(!isReplyRefused(reply), stringForKey(reply, "desc"));
        },
        [finish](const ApiOperationPtr&, const ApiError&) { finish(false, std::string()); });
    return true;
}

void PublicPhoneChange::heard(const ChangeAnswer& answer) {
    auto& outByClass = shared().outByClass_;
    const auto found = outByClass.find(answer.text(0));
    if (found == outByClass.end()) {
        return;
    }
    // Moved out before the erase, which invalidates `found`. Erasing ahead of the checks below
    // drops the entry of a refused change too.
    const Out out = std::move(found->second);
    outByClass.erase(found);
    // The server answers the change without a code: only a reply that says it refused leaves it untaken.
    if (!answer.isUnrefusedReply() || !out.member) {
        return;
    }
    const bool open = answer.text(1) == "1";
    out.member->m_isOpen_phone = open;
    SqliteDataManager::sharedInstance().updateContactOpenPhone_withGroupId(out.member->m_strGroupId,
                                                                           out.member->m_strId, open);
    *out.taken = open;
}

}  // namespace lumesca
