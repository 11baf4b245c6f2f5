#pragma once

#include <string>

namespace lumesca {

// Puts a new password digest wherever a later login reads the account's secret: the saved-accounts table,
// the auto-login record and the defaults key "password", each only where it belongs to `account`. Only
// the digest the server checks is ever stored, never the password as typed. True when every store that
// holds the account took the new digest.
bool replaceSavedPasswordDigest(const std::string& account, const std::string& digest);

}  // namespace lumesca
