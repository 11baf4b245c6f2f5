/*
 * Checks what the app leaves on disk by walking a sandbox's files for secrets and for account data
 * that others can read. The first two fixtures use the app itself, through two logins and a logout
 * and then through a log rotation, and expect no findings. A walker that saw nothing would pass
 * those too, so the last fixture plants files with known contents and modes and checks the
 * walker's exact reports.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "SecretsFixture.h"
#include "account/LoginManager.h"
#include "foundation/Log.h"
#include "foundation/Logging.h"
#include "platform/os/Base64.h"
#include "platform/os/Sandbox.h"
#include "support/SecretWalk.h"

namespace lumesca::test {
namespace {

class SecretsAtRestTest : public SecretsFixture {};

TEST_F(SecretsAtRestTest, NothingTypedIsKeptAndTheSessionEndsWithTheLogout) {
    const Secret password{"the typed password", "Typed7Pass"};
    const Secret smsCode{"the SMS code", "907315"};

    // The fixture numbers its logins from 1, so this session holds sessionToken(1). The walk takes
    // it as account data, not as a secret: it may be stored, but only where the owner alone can
    // read it.
    ASSERT_TRUE(logIn(password.text, LoginManager::kPasswordLogin));
    // The session lasts across launches, so its token stays, owner-only.
    EXPECT_EQ(describeFindings(walk({password})), "");

    // This second login comes without a logout in between. The first token now moves to the
    // secrets and may be in no file at all, while sessionToken(2) is the live one and may stay.
    ASSERT_TRUE(logIn(smsCode.text, LoginManager::kSmsCodeLogin));
    EXPECT_EQ(describeFindings(walk({password, smsCode, {"the first session's token", sessionToken(1)}})), "");

    // With the logout the second token turns into a secret as well, so even an owner-only file
    // that still holds it is a finding.
    logOut();
    EXPECT_EQ(describeFindings(walk({password, smsCode, {"the first session's token", sessionToken(1)},
                                     {"the last session's token", sessionToken(2)}})),
              "");
}

class LogFilesAtRestTest : public SandboxFixture {};

// The log names the account: the file it starts with and every file a rotation starts are the user's alone.
TEST_F(LogFilesAtRestTest, EveryLogFileIsTheUsersAlone) {
    ASSERT_TRUE(Logging::setUp());
    const auto folder = Logging::logDirectory(os::Sandbox::documents());
    // Each line is longer than 1000 bytes, so the loop's bound allows for about three full files,
    // enough to force a rotation. The bound also ends the loop if no rotation ever comes, and the
    // assertion after it then fails.
    const std::string padding(1000, '.');
    const auto rotated = [&folder] {
        return std::filesystem::exists(folder / "lumesca.1.log") && std::filesystem::exists(folder / "lumesca.log");
    };
    for (std::size_t line = 0; line < 3 * Logging::kMaxFileSize / padding.size() && !rotated(); ++line) {
        LOG_INFO("account 13812345678 {}", padding);
    }
    ASSERT_TRUE(rotated());
    // The list of secrets is empty and only the account number is given, so a finding here can
    // only be about who may read a file.
    EXPECT_EQ(describeFindings(walkSandboxForSecrets(home(), {{}, {"13812345678"}})), "");
}

// The walker itself: each way a secret can sit in a file, and the rule on who may read account data.
class SecretWalkTest : public ::testing::Test {
  protected:
    // The mode is set after the write because a newly created file gets its mode through the
    // process's umask; setting it outright makes the case independent of that.
    void put(const std::filesystem::path& relative, const std::string& bytes, std::filesystem::perms perms) {
        const auto path = sandbox_.home() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        std::filesystem::permissions(path, perms);
    }

    ScopedSandbox sandbox_;
};

TEST_F(SecretWalkTest, FindsEveryFormOfASecretAndAccountDataOthersCanRead) {
    using std::filesystem::perms;
    const perms ownerOnly = perms::owner_read | perms::owner_write;
    // 0600 with the two read bits 0040 and 0004 gives 0644, the mode the expected findings name.
    const perms readable = ownerOnly | perms::group_read | perms::others_read;
    const std::string token = "tok3nValue9";
    std::string wideLittle;
    std::string wideBig;
    // For ASCII, UTF-16 is the character and a zero byte: 't' becomes 74 00 in little-endian order
    // and 00 74 in big-endian. The braces build a two-character string, where a C string would end
    // at the zero.
    for (const char c : token) {
        wideLittle += std::string{c, '\0'};
        wideBig += std::string{'\0', c};
    }

    struct Case {
        const char* file;
        std::string bytes;
        perms mode;
        std::string found;  // empty: nothing to report
    };
    // Base64 turns three bytes into four characters, so the token's encoded form depends on its
    // offset modulo 3. The three b64 files put it at offsets 0, 1 and 2. The last case drops the
    // token's final character and must not match.
    const Case cases[] = {
        {"Library/Preferences/plain.plist", "<string>" + token + "</string>", ownerOnly, "holds the token"},
        {"Documents/wide.db", "\x01\x02" + wideLittle + "\x03", ownerOnly, "holds the token as UTF-16"},
        {"Documents/wide-big.db", wideBig, ownerOnly, "holds the token as UTF-16"},
        {"Library/Caches/a/b64-0", "x=" + os::base64Encode(token) + ";", ownerOnly, "holds the token as Base64"},
        {"Library/Caches/a/b64-1", os::base64Encode("!" + token + "?"), ownerOnly, "holds the token as Base64"},
        {"Library/Caches/a/b64-2", os::base64Encode("{\"" + token + "\"}"), ownerOnly,
         "holds the token as Base64"},
        {"Library/Caches/Logs/account.log", "login 13812345678", readable, "holds account data but is 0644"},
        {"Library/Caches/Logs/kept.log", "login 13812345678", ownerOnly, ""},
        {"Library/Caches/Logs/other.log", "nothing of the account", readable, ""},
        {"tmp/near", token.substr(0, token.size() - 1), ownerOnly, ""},
    };
    for (const auto& testCase : cases) {
        put(testCase.file, testCase.bytes, testCase.mode);
    }
    const auto findings =
        walkSandboxForSecrets(sandbox_.home(), {{{"the token", token}}, {"13812345678"}});
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        std::vector<std::string> found;
        for (const auto& finding : findings) {
            if (finding.file == sandbox_.home() / testCase.file) {
                found.push_back(finding.problem);
            }
        }
        // Comparing whole lists also catches a second report for the same file, not just a missing
        // or wrong one.
        EXPECT_EQ(found, testCase.found.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{testCase.found});
    }

    // A secret in a file others can read is both.
    put("Documents/both.txt", token, readable);
    // No account data is passed this time, so the finding about the mode comes from the secret
    // itself. The files planted above are still there, hence the search within the description;
    // the newline after "holds the token" rules out the UTF-16 and Base64 findings.
    const auto both = walkSandboxForSecrets(sandbox_.home(), {{{"the token", token}}, {}});
    EXPECT_NE(describeFindings(both).find("both.txt holds the token\n"), std::string::npos);
    EXPECT_NE(describeFindings(both).find("both.txt holds account data but is 0644"), std::string::npos);
}

}  // namespace
}  // namespace lumesca::test
