#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>

#include "SessionFixture.h"

namespace {

using halyard::TGSession;

// The session may end wherever its last reference drops, also on the threads it joins as it ends.
class TGSessionLifetimeTest : public lumesca::test::SessionFixture {
  protected:
    // A value the session's receiver holds: it expires once the session's members are gone.
    std::weak_ptr<int> watchEnd(TGSession& watched) {
        auto marker = std::make_shared<int>(0);
        std::weak_ptr<int> watch = marker;
        watched.setActionMessageBlock([marker](const std::string&, const halyard::TGActionObject&) {});
        return watch;
    }

    bool waitUntilEnded(const std::weak_ptr<int>& watch) const {
        return broker.waitFor([&] { return watch.expired(); });
    }
};

TEST_F(TGSessionLifetimeTest, TheLastReferenceMayDropInATaskOnTheNetworkQueue) {
    const auto watch = watchEnd(*session);
    std::promise<void> release;
    auto& queue = session->networkDispatchQueue();
    queue.async([last = std::move(session), released = release.get_future().share()]() mutable {
        released.wait();
        last.reset();
    });
    release.set_value();  // the queue may end with the session from here on: it is not touched again
    EXPECT_TRUE(waitUntilEnded(watch));
}

TEST_F(TGSessionLifetimeTest, TheLastReferenceMayDropInADelegateCallOnTheClientsLoopThread) {
    connect();
    std::mutex ownerMutex;
    std::shared_ptr<TGSession> owner = std::move(session);
    auto marker = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = marker;
    // An incoming message reaches the receiver on the loop thread while the client holds the session.
    owner->setActionMessageBlock([&ownerMutex, &owner, marker](const std::string& name, const halyard::TGActionObject&) {
        if (name == halyard::kActionMessageRecieveMessage) {
            std::lock_guard lock(ownerMutex);
            owner.reset();
        }
    });
    marker.reset();
    broker.publishTo(kUserId, "u/m/1034_7/1034_8", "last words", 1);
    EXPECT_TRUE(waitUntilEnded(watch));
    std::lock_guard lock(ownerMutex);
    EXPECT_EQ(owner, nullptr);
}

}  // namespace
