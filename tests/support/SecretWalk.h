#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumesca::test {

// Something typed or handed to the user that no file may keep in clear: its name for the findings ("the
// password") and its text.
struct Secret {
    std::string name;
    std::string text;
};

// What a walk of the sandbox looks for. A file holds account data when it holds a secret or any text of
// `accountData` (the user's id, phone number, name...); such a file must be owner-only.
struct SecretWalk {
    std::vector<Secret> secrets;
    std::vector<std::string> accountData;
};

// One file that breaks a rule, and how.
struct SecretFinding {
    std::filesystem::path file;
    std::string problem;
};

// Walks every file under the sandbox at `home` (defaults, property lists, databases and their journals,
// logs, caches) and reports each file that holds a secret in clear — as its bytes are, as UTF-16 in either
// byte order, or as Base64 at any alignment — and each file holding account data that grants any access
// beyond its owner. Nothing when the sandbox keeps its secrets.
std::vector<SecretFinding> walkSandboxForSecrets(const std::filesystem::path& home, const SecretWalk& walk);

// The findings one per line, for a test's failure message.
std::string describeFindings(const std::vector<SecretFinding>& findings);

}  // namespace lumesca::test
