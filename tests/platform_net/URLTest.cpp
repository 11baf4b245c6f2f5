/*
 * Checks which texts are accepted as an address, and that an accepted one comes back unchanged,
 * Chinese characters included.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/URL.h"

namespace net {
namespace {

TEST(URLTest, TextBecomesAnAddressOnlyWhenItIsOne) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // Refused are texts without a scheme or host, with a space, or with a port above 65535. The
    // last text is 24 bytes long: 19 up to the slash, the nul, and 4 for the ending. Without the
    // length it would stop at the nul.
    for (const auto& given : {
             Case{"http://192.0.2.7/Tarnwell_share/head/77.png", true},
             Case{"https://example.com:8443/a/b?c=1&d=%E4%B8%AD#top", true},
             Case{"weixin://wap/pay?prepayid=1", true},
             Case{"http://example.com/中文.jpg", true},
             Case{"", false},
             Case{"avatar_default", false},
             Case{"/Tarnwell_share/head/77.png", false},
             Case{"http://example.com/a b.png", false},
             Case{"http://exa mple.com/", false},
             Case{"http://example.com:99999/", false},
             Case{"http://", false},
             Case{std::string("http://example.com/\0.png", 24), false},
         }) {
        const auto url = URL::withString(given.text);
        EXPECT_EQ(url.has_value(), given.accepted) << given.text;
        if (url) {
            EXPECT_EQ(url->absoluteString(), given.text);
        }
    }
}

}  // namespace
}  // namespace net
