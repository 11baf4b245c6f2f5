/*
 * Searches every regular file under a folder for secrets in several encodings, and checks the
 * permissions of files that hold account data. Each secret is expanded into its possible forms,
 * and each file is read whole and searched for them. A hit both makes a finding and marks the file
 * as account data, which the permission check then relies on.
 */
#include "support/SecretWalk.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/os/Base64.h"

namespace lumesca::test {
namespace {

// Pairs each byte with a zero byte, which is UTF-16 for ASCII text: "ab" becomes 61 00 62 00 in
// little-endian order. The braces matter, since a string built from a literal would end at the
// zero.
std::string secretWalkUtf16(std::string_view text, bool bigEndian) {
    std::string wide;
    for (const char byte : text) {
        wide += bigEndian ? std::string{'\0', byte} : std::string{byte, '\0'};
    }
    return wide;
}

// The Base64 characters that `text` alone decides when it starts `offset` bytes into an encoded run: the
// characters shared with the bytes before or after it are left out, so the text matches wherever it sits.
std::string secretWalkBase64Core(std::string_view text, std::size_t offset) {
    const std::string encoded = os::base64Encode(std::string(offset, '\0') + std::string(text));
    // Each character carries 6 bits: `first` rounds up to the first one wholly inside the text,
    // `last` rounds down to the end of the last one. For 8 bytes at offset 1 that is 13 / 6 = 2
    // and 72 / 6 = 12, so characters 2 to 11 are kept.
    const std::size_t first = (8 * offset + 5) / 6;
    const std::size_t last = 8 * (offset + text.size()) / 6;
    return last > first ? encoded.substr(first, last - first) : std::string();
}

// Every form of the secret that gives it away to whoever reads the file.
std::vector<std::pair<std::string, std::string>> secretWalkForms(const Secret& secret) {
    std::vector<std::pair<std::string, std::string>> forms{
        {"", secret.text},
        {" as UTF-16", secretWalkUtf16(secret.text, false)},
        {" as UTF-16", secretWalkUtf16(secret.text, true)},
    };
    // Base64 turns 3 bytes into 4 characters, so three offsets cover every alignment. A 5-byte
    // secret keeps 6 characters at each; a 4-byte one keeps at most 5 and is looked for only as
    // plain bytes and UTF-16.
    for (std::size_t offset = 0; offset < 3; ++offset) {
        // Too short a run would turn up by chance in any large file.
        if (auto core = secretWalkBase64Core(secret.text, offset); core.size() >= 6) {
            forms.emplace_back(" as Base64", std::move(core));
        }
    }
    return forms;
}

std::string secretWalkMode(std::filesystem::perms perms) {
    const auto mode = static_cast<unsigned>(perms & std::filesystem::perms::mask);
    std::string text = "0";
    // Takes three bits at a time from the owner down to others, so owner read-write with group
    // read gives "0640".
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += static_cast<char>('0' + ((mode >> shift) & 7u));
    }
    return text;
}

}  // namespace

std::vector<SecretFinding> walkSandboxForSecrets(const std::filesystem::path& home, const SecretWalk& walk) {
    std::vector<SecretFinding> findings;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(home, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file(error)) {
            continue;
        }
        const auto& path = entry->path();
        std::ifstream file(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

        bool accountData = false;
        for (const auto& secret : walk.secrets) {
            // An empty text is found in every file and would flag them all.
            if (secret.text.empty()) {
                continue;
            }
            for (const auto& [form, text] : secretWalkForms(secret)) {
                if (bytes.find(text) != std::string::npos) {
                    findings.push_back({path, "holds " + secret.name + form});
                    accountData = true;
                    // One finding per secret and file is enough; the first form that matches names
                    // it.
                    break;
                }
            }
        }
        // These texts are searched for only as plain bytes, and finding one is no problem in
        // itself: it just makes the permission check below apply.
        for (const auto& text : walk.accountData) {
            accountData = accountData || (!text.empty() && bytes.find(text) != std::string::npos);
        }
        const auto perms = entry->symlink_status(error).permissions();
        const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
        // Any group or other bit counts: 0644 leaves 0044 and is reported, 0600 leaves nothing.
        if (accountData && (perms & others) != std::filesystem::perms::none) {
            findings.push_back({path, "holds account data but is " + secretWalkMode(perms)});
        }
    }
    // A folder that cannot be opened or walked to its end becomes a finding, so an empty result is
    // not mistaken for a full walk.
    if (error) {
        findings.push_back({home, "cannot be walked: " + error.message()});
    }
    return findings;
}

std::string describeFindings(const std::vector<SecretFinding>& findings) {
    std::string text;
    for (const auto& finding : findings) {
        text += finding.file.string() + " " + finding.problem + "\n";
    }
    return text;
}

}  // namespace lumesca::test
