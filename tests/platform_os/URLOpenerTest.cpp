/*
 * Checks which URLs the shared opener accepts and which it records as opened. A replaceable rule
 * makes the decision for canOpenURL and openURL alike, and a refused URL leaves no record. reset
 * clears the record and the rule that was set.
 */
#include "platform/os/URLOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SandboxFixture.h"

namespace os {
namespace {

class URLOpenerTest : public lumesca::test::SandboxFixture {};

TEST_F(URLOpenerTest, TheDefaultRuleOpensWhatEveryPhoneHandles) {
    // The scheme is matched without regard to case and needs no slashes after its colon; it may
    // not be empty or start with a digit.
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"tel://10086", true},
        {"TEL:10086", true},
        {"https://example.com/a?b=c", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"sms:10086", true},
        {"weixin://", false},
        {"mqq://im/chat", false},
        {"no scheme at all", false},
        {"://missing", false},
        {"1tel:10086", false},
        {"", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(URLOpener::shared().canOpenURL(each.url), each.openable) << each.url;
    }
}

TEST_F(URLOpenerTest, ARuleDecidesAndOnlyOpenedURLsAreRecordedInOrder) {
    auto& opener = URLOpener::shared();
    // This rule replaces the default one instead of adding to it, so https is refused below.
    opener.setCanOpenRule(URLOpener::schemeRule({"WeiXin", "tel"}));

    EXPECT_TRUE(opener.openURL("weixin://dl/moments"));
    EXPECT_FALSE(opener.openURL("mqq://im/chat"));
    EXPECT_FALSE(opener.openURL("https://example.com"));
    EXPECT_TRUE(opener.openURL("tel://10086"));
    EXPECT_EQ(opener.openedURLs(), (std::vector<std::string>{"weixin://dl/moments", "tel://10086"}));

    opener.setCanOpenRule([](std::string_view url) { return url.size() < 10; });
    EXPECT_TRUE(opener.canOpenURL("a:b"));
    EXPECT_FALSE(opener.canOpenURL("tel://1234567890"));

    opener.reset();
    EXPECT_TRUE(opener.openedURLs().empty());
    // This URL has 9 characters and would pass the length rule above, so the refusal shows that
    // reset dropped that rule.
    EXPECT_FALSE(opener.canOpenURL("weixin://"));
}

}  // namespace
}  // namespace os
