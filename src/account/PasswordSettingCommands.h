#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lumesca {

// A command of the client's table that sets an account's password, and where its arguments (as the
// operation hands them to its row) hold the account and the password it set. A command whose account is the
// one logged in when it is sent gets that account as an argument the row does not send.
struct PasswordSettingCommand {
    std::string_view command;
    std::size_t accountArgument;
    std::size_t passwordArgument;
};

// Every command that sets a password, once each. The saved password of an account (the saved-accounts table,
// the automatic-login record and the defaults' "password", which a later login reads) has one owner, which
// hears the answer of every command named here whichever screen sent it: once the server took the password,
// the account's saved digest is the new password's, for that account whoever is shown then; a refused or
// failed setting changes nothing. A registration this phone did not hear the answer to is forgotten then.
std::span<const PasswordSettingCommand> passwordSettingCommands();
// The table's row of `command`; null when the command sets no password.
const PasswordSettingCommand* passwordSettingCommand(std::string_view command);

}  // namespace lumesca
