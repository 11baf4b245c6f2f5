/*
 * Checks which scripts the patch engine accepts, judged by whether it has been started, the scheme
 * of the source address and its host. The engine is a shared object that keeps a record of what it
 * was handed, including scripts it turned down, and the tests read that record as well as the
 * verdicts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/sdk/HotPatchEngine.h"

namespace sdk::test {
namespace {

using HotPatchEngineTest = SdkFixture;
using Verdict = HotPatchEngine::Verdict;

TEST_F(HotPatchEngineTest, NothingFromPlainHttpOrAnUntrustedSourceIsAccepted) {
    auto& engine = HotPatchEngine::shared();
    const std::string script = "require('UIView'); defineClass('X', {})";
    // Scheme and host would both pass here; the verdict comes from the engine not having been
    // started.
    EXPECT_EQ(engine.evaluateScript(script, "https://patch.example.org/ioshotfix.js"), Verdict::NotStarted);

    engine.startEngine({"patch.example.org"});
    struct Case {
        const char* source;
        std::string script;
        Verdict expected;
    };
    // Scheme and host compare without regard to case, and the port is ignored. The host must match
    // as a whole: a longer name that merely begins with the listed one fails, and so does an
    // address with the listed name before an @, where the real host comes after it.
    const std::vector<Case> cases = {
        {"http://patch.example.org/Tarnwell_share/hotfix/ios/ioshotfix.js", script, Verdict::PlainHttp},
        {"HTTP://patch.example.org/a.js", script, Verdict::PlainHttp},
        {"https://patch.example.org/a.js", script, Verdict::Accepted},
        {"https://PATCH.example.org:8443/a.js", script, Verdict::Accepted},
        {"https://patch.example.org.evil.test/a.js", script, Verdict::UntrustedSource},
        {"https://patch.example.org@evil.test/a.js", script, Verdict::UntrustedSource},
        {"file:///tmp/a.js", script, Verdict::UntrustedSource},
        {"", script, Verdict::UntrustedSource},
        {"https://patch.example.org/a.js", "", Verdict::Empty},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(engine.evaluateScript(item.script, item.source), item.expected) << item.source;
    }
    // The extra one is the script handed over before the start. It sits at index 0, so the first
    // table row is at index 1.
    ASSERT_EQ(engine.submissions().size(), cases.size() + 1) << "everything handed over is recorded";
    EXPECT_EQ(engine.submissions()[1].sourceURL, cases[0].source);
    EXPECT_EQ(engine.submissions()[1].script, script);
}

TEST_F(HotPatchEngineTest, AnEngineStartedWithoutTrustedHostsAcceptsNothing) {
    auto& engine = HotPatchEngine::shared();
    engine.startEngine();
    EXPECT_EQ(engine.evaluateScript("x", "https://anything.example.org/a.js"), Verdict::UntrustedSource);
}

}  // namespace
}  // namespace sdk::test
