#include "SessionFixture.h"

#include <chrono>

#include "halyard/MosquittoClient.h"

namespace lumesca::test {

void SessionFixture::SetUp() {
    HalyardFixture::SetUp();
    session = halyard::TGSession::make();
    session->setActionMessageBlock([this](const std::string& name, const halyard::TGActionObject& object) {
        Action action{name};
        if (const auto* code = std::get_if<std::int32_t>(&object)) {
            action.code = *code;
        } else {
            const auto payload = std::get<std::span<const std::uint8_t>>(object);
            action.payload.assign(payload.begin(), payload.end());
        }
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    });
    session->networkDispatchQueue().sync([] {});
}

void SessionFixture::TearDown() {
    if (session) {  // a test may have ended the session itself
        session->clear();
        // Runs what the client's loop thread queued while clear() stopped it, so the session ends here and
        // not on a thread of its own while the next test sets up.
        session->networkDispatchQueue().sync([] {});
        session.reset();
    }
    HalyardFixture::TearDown();
}

void SessionFixture::tick(double seconds) {
    clock().advance(seconds);
    settle();
}

void SessionFixture::settle() {
    auto& queue = session->networkDispatchQueue();
    settleQueue(queue);
    ASSERT_TRUE(broker.settle()) << "the broker did not get through its input";
    std::shared_ptr<halyard::MosquittoClient> client;
    onNetworkQueue([&client](halyard::TGSession& self) { client = self.mqttClient(); });
    if (client) {
        // A pass begun after the broker answered reads the answer and queues what it means for the session.
        ASSERT_TRUE(settleClientLoop(*client)) << "the client's loop made no pass";
    }
    settleQueue(queue);
}

bool SessionFixture::driveUntil(const std::function<bool()>& done, double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    settle();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        // The clock moves only once the link is quiet, so the session's clock-driven retries never overtake
        // a broker or a loop thread slowed by a busy machine.
        tick(0.5);
    }
    return true;
}

std::size_t SessionFixture::progress() const {
    std::lock_guard lock(mutex_);
    std::size_t count = actions_.size();
    for (const auto& [token, results] : outcomes_) {
        count += results.size();
    }
    return count;
}

bool SessionFixture::driveBehindTheBroker(const std::function<bool()>& done, double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    settle();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        const std::size_t before = progress();
        settle();
        if (progress() != before) {
            continue;  // the broker is still answering: the clock waits for it
        }
        tick(0.5);
    }
    return true;
}

void SessionFixture::connect() {
    session->setHost("127.0.0.1");
    session->setPort(broker.port());
    session->setUserId(kUserId);
    session->setSessionId(kSessionId);
    session->go();
    const bool connected = driveUntil([&] {
        const auto connects = actionsNamed(halyard::kActionMessageDidConnect);
        return !connects.empty() && connects.back().code == 0 && !session->isWaitingForFirstData();
    });
    ASSERT_TRUE(connected);
}

std::int32_t SessionFixture::send(const std::string& payload, const std::string& topic) {
    auto request = std::make_shared<halyard::OstraRequest>();
    request->topic = topic;
    request->data.assign(payload.begin(), payload.end());
    return session->performRpc_completionBlock(
        request, [this](std::int32_t token, std::int64_t, const std::optional<halyard::TGRPCError>& error) {
            std::lock_guard lock(mutex_);
            outcomes_[token].push_back(!error.has_value());
        });
}

std::vector<SessionFixture::Action> SessionFixture::actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
}

std::vector<SessionFixture::Action> SessionFixture::actionsNamed(const std::string& name) const {
    std::vector<Action> named;
    for (auto& action : actions()) {
        if (action.name == name) {
            named.push_back(action);
        }
    }
    return named;
}

std::map<std::int32_t, std::vector<bool>> SessionFixture::outcomes() const {
    std::lock_guard lock(mutex_);
    return outcomes_;
}

std::size_t SessionFixture::outcomeCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [token, results] : outcomes_) {
        count += results.size();
    }
    return count;
}

void SessionFixture::onNetworkQueue(const std::function<void(halyard::TGSession&)>& task) {
    auto& self = *session;
    session->networkDispatchQueue().sync([&] { task(self); });
}

}  // namespace lumesca::test
