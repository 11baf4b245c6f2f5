/*
 * Exercises observer registration and posting, with handlers that append to a list or bump a
 * counter so both the calls and their order can be checked. Observers are filed under an owner
 * address or held by a token, and are picked by name and, if asked, by sender. An empty name
 * matches every posted name. Removal works by id, by owner, by owner and name, or by letting the
 * token go.
 */
#include "platform/os/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace os {
namespace {

TEST(NotificationCenterTest, DeliversByNameWithUserInfoAndSenderFilter) {
    NotificationCenter center;
    // Only the addresses matter: both senders hold 0, so a filter comparing values would confuse
    // them.
    const int screenA = 0;
    const int screenB = 0;
    std::vector<std::string> heard;
    center.addObserver(&heard, "UpdateUseName", [&](const Notification& n) {
        heard.push_back("any:" + n.userInfo.value("name", std::string{}));
    });
    center.addObserver(
        &heard, "UpdateUseName", [&](const Notification&) { heard.push_back("from A"); }, &screenA);
    center.addObserver(&heard, "", [&](const Notification& n) { heard.push_back("all:" + n.name); });

    // Sent by screenB, so the observer filtered on screenA stays silent. The expected list also
    // fixes the order of calls as the order of registration.
    center.post(Notification{"UpdateUseName", {}, {{"name", "Li"}}, &screenB});
    center.post(Notification{"UpdateUseName", {}, {{"name", "Wu"}}, &screenA});
    center.post("TOKEN_OUTDATE");

    EXPECT_EQ(heard, (std::vector<std::string>{"any:Li", "all:UpdateUseName", "any:Wu", "from A",
                                               "all:UpdateUseName", "all:TOKEN_OUTDATE"}));
}

TEST(NotificationCenterTest, IsObservedAnswersAsAPostWouldBeHeard) {
    NotificationCenter center;
    const int screenA = 0;
    const int screenB = 0;
    EXPECT_FALSE(center.isObserved("UpdateUseName", nullptr));
    // The result must be kept, because the observer lives only as long as its token.
    auto fromA = center.observe(
        "UpdateUseName", [](const Notification&) {}, &screenA);
    EXPECT_TRUE(center.isObserved("UpdateUseName", &screenA));
    EXPECT_FALSE(center.isObserved("UpdateUseName", &screenB));
    EXPECT_FALSE(center.isObserved("TOKEN_OUTDATE", &screenA));
    auto everything = center.observe("", [](const Notification&) {});
    EXPECT_TRUE(center.isObserved("TOKEN_OUTDATE", &screenB));
    everything.reset();
    fromA.reset();
    EXPECT_FALSE(center.isObserved("UpdateUseName", &screenA));
}

TEST(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    NotificationCenter center;
    const int owner = 0;
    std::vector<std::string> heard;
    // Declared before the first handler, which captures it by reference. The real id is assigned
    // only after that handler is registered, but before the post that reads it.
    ObserverId second = 0;
    center.addObserver(&owner, "NewMsgNotification", [&](const Notification&) {
        heard.push_back("first");
        center.removeObserver(second);
        // An observer added while a post is running is not called by that same post, so "late" is
        // not heard.
        center.addObserver(&owner, "NewMsgNotification",
                           [&](const Notification&) { heard.push_back("late"); });
    });
    second = center.addObserver(&owner, "NewMsgNotification",
                                [&](const Notification&) { heard.push_back("second"); });

    center.post("NewMsgNotification");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    // Removal by owner also takes the observer added during the post. Were it left, the next post
    // would add "late" to the list.
    center.removeObserver(&owner);
    center.post("NewMsgNotification");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

TEST(NotificationCenterTest, TokenRemovesItsObserverAndOwnerRemovalIsPerName) {
    NotificationCenter center;
    const int owner = 0;
    int tokenCalls = 0;
    int ownerCalls = 0;
    {
        // The token dies with this block, so the second post of this name leaves tokenCalls at 1.
        auto token = center.observe("PoPToLogin", [&](const Notification&) { ++tokenCalls; });
        center.post("PoPToLogin");
    }
    center.addObserver(&owner, "PoPToLogin", [&](const Notification&) { ++ownerCalls; });
    center.addObserver(&owner, "UPDATE_USERINFO", [&](const Notification&) { ++ownerCalls; });
    // Drops only this name for the owner, so the one owner call counted comes from
    // UPDATE_USERINFO.
    center.removeObserver(&owner, "PoPToLogin");
    center.post("PoPToLogin");
    center.post("UPDATE_USERINFO");

    EXPECT_EQ(tokenCalls, 1);
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(center.observerCount("PoPToLogin"), 0u);
    EXPECT_EQ(center.observerCount(), 1u) << "the owner's other observer stays";
}

}  // namespace
}  // namespace os
