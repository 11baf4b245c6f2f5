#pragma once

#include <string>
#include <string_view>

namespace lumesca {

// Puts a new password digest wherever a later login reads the account's secret: the saved-accounts table,
// the auto-login record and the defaults key "password", each only where it belongs to `account`. Only
// the digest the server checks is ever stored, never the password as typed. True when every store that
// holds the account took the new digest.
bool replaceSavedPasswordDigest(const std::string& account, const std::string& digest);

// Whether a saved password has the form of the digest the server checks: 32 upper-case hexadecimal digits.
// Registration and password setting take 6 to 20 characters, so a password as typed has this form only if
// it was chosen to look like a digest.
bool isPasswordDigest(std::string_view saved);

// What a login sends for a saved password: the saved digest as it is, or the digest of a password that an
// earlier build saved as typed. The empty text (nothing saved) stays empty.
std::string digestOfSavedPassword(const std::string& saved);

// Earlier builds saved the password as typed in the auto-login record, the saved-accounts table and the
// defaults key "password". Replaces each such value by its digest, so the device keeps no password in
// clear; values that already are digests stay as they are. True when every store that needed it took it.
bool upgradeSavedPasswords();

}  // namespace lumesca
