/*
 * Keeps an account's saved password digest in step with password changes the server has accepted.
 * A table tells where each command carries the account and the password, and at start-up one
 * listener per row is registered with ChangeOwners. When an answer comes, the listener picks both
 * values out of the command's arguments and stores the digest.
 */
#include "account/PasswordSettingCommands.h"

#include <algorithm>
#include <array>
#include <string>

#include "account/SavedPasswordDigest.h"
#include "account/UnansweredRegistrations.h"
#include "api/ChangeOwners.h"

namespace lumesca {
namespace {

// Positions count from 0: "registerNew", 0, 2 reads the account from the first argument and the
// password from the third.
constexpr std::array kPasswordSettingCommands{
    PasswordSettingCommand{"updatePassword", 2, 0},
    PasswordSettingCommand{"resetPassword", 1, 2},
    PasswordSettingCommand{"setPasswordOffRegister", 1, 2},
    PasswordSettingCommand{"register", 1, 2},
    PasswordSettingCommand{"registerNew", 0, 2},
    PasswordSettingCommand{"registerInfo", 5, 2},
    PasswordSettingCommand{"Tarnwell/interfaces/usersettings/updatepassword", 2, 0},
    PasswordSettingCommand{"/Tarnwell/interfaces/usersettings/forgetPassword", 0, 3},
    PasswordSettingCommand{"/Tarnwell/interfaces/regiset/save", 1, 2},
};

void heardPasswordSetting(const PasswordSettingCommand& setting, const ChangeAnswer& answer) {
    if (!answer.isGoodReply()) {
        return;
    }
    const std::string account = answer.text(setting.accountArgument);
    // What a later login sends: a command that sends the password as given may have been handed it as typed.
    const std::string digest = digestOfSavedPassword(answer.text(setting.passwordArgument));
    // With either value empty, the saved digest and the lost-registration record are both left
    // alone.
    if (account.empty() || digest.empty()) {
        return;
    }
    replaceSavedPasswordDigest(account, digest);
    // Whatever a lost registration asked, the number's password is this one now.
    UnansweredRegistrations::shared().forget(account);
}

bool ownEveryPasswordSetting() {
    bool owned = true;
    for (const PasswordSettingCommand& setting : kPasswordSettingCommands) {
        // own() stands to the left of &&, so a row that fails does not stop later rows from being
        // registered. Capturing the row by reference is sound because the table has static
        // storage.
        owned = ChangeOwners::shared().own(setting.command, [&setting](const ChangeAnswer& answer) {
            heardPasswordSetting(setting, answer);
        }) && owned;
    }
    return owned;
}

// The initialiser does the registering; nothing needs to read the value.
[[maybe_unused]] const bool passwordSettingsOwned = ownEveryPasswordSetting();

}  // namespace

std::span<const PasswordSettingCommand> passwordSettingCommands() {
    return kPasswordSettingCommands;
}

// The match is exact, leading slash included. The pointer leads into the static table, so the
// caller must not free it.
const PasswordSettingCommand* passwordSettingCommand(std::string_view command) {
    const auto found = std::ranges::find(kPasswordSettingCommands, command, &PasswordSettingCommand::command);
    return found == kPasswordSettingCommands.end() ? nullptr : &*found;
}

}  // namespace lumesca
