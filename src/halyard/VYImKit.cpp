#include "halyard/VYImKit.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "halyard/IMLog.h"
#include "halyard/MD5HexString.h"
#include "halyard/MQHttpRquestManager.h"
#include "halyard/MTDatabase.h"
#include "halyard/MosquittoClient.h"
#include "halyard/OstraUtil.h"
#include "platform/os/Clock.h"
#include "platform/os/Device.h"

namespace halyard {
namespace {

constexpr const char* kImKitPasswordField = "userpwd";

// The login form as the log may show it: the hash works as a password, so only its length appears.
std::string imKitDescribeLoginFields(const net::FormFields& fields) {
    std::string text = "{";
    for (const auto& [name, value] : fields) {
        text += fmt::format("{}{}: \"{}\"", text.size() > 1 ? ", " : "", name,
                            name == kImKitPasswordField ? fmt::format("<{} characters>", value.size()) : value);
    }
    return text + "}";
}

std::int32_t imKitUnixSeconds() { return static_cast<std::int32_t>(os::now()); }

}  // namespace

struct VYImKit::Token {};

// A login reply that names a whole session, or the result to pass on.
struct VYImKit::LoginReply {
    std::int32_t result = kLoginFailed;
    std::string sessionid;
    std::int32_t userid = 0;
    std::string identification;
    std::string prefix;

    static LoginReply read(const nlohmann::json* reply) {
        LoginReply login;
        if (!reply || !reply->is_object() || !reply->contains("result") || (*reply)["result"].is_null()) {
            return login;
        }
        login.result = OstraUtil::GetDicInt_Key(*reply, "result");
        if (login.result != 0) {
            return login;
        }
        login.sessionid = OstraUtil::GetDicString_Key(*reply, "sessionid");
        login.userid = OstraUtil::GetDicInt_Key(*reply, "userid");
        login.identification = OstraUtil::GetDicString_Key(*reply, "identification");
        login.prefix = OstraUtil::GetDicString_Key(*reply, "prefix");
        // A session without a user, an id or a broker password would open another user's store and
        // connect as nobody: it is no login.
        if (login.userid <= 0 || login.identification.empty() || login.sessionid.empty()) {
            IMLog("Login reply lacks the user id, identification or session id");
            login.result = kLoginFailed;
        }
        return login;
    }
};

std::shared_ptr<VYImKit> VYImKit::init(std::shared_ptr<TGSession> session) {
    auto kit = std::make_shared<VYImKit>(Token{}, std::move(session));
    kit->install();
    kit->setAutoLoudSpeakerMode(true);
    return kit;
}

VYImKit::VYImKit(const Token&, std::shared_ptr<TGSession> session) : session_(std::move(session)) {}

void VYImKit::install() {
    std::weak_ptr<VYImKit> weak = weak_from_this();
    session_->setActionMessageBlock([weak](const std::string& name, const TGActionObject& object) {
        if (auto self = weak.lock()) {
            self->actionMessage_Object(name, object);
        }
    });
}

std::shared_ptr<VYImKit> VYImKitShared() {
    static const std::shared_ptr<VYImKit> shared = VYImKit::init(TGSession::instance());
    return shared;
}

os::DispatchQueue& VYImKit::sendFileDispatchQueue() {
    // Its tasks hand messages to the database queue: made first, that queue is destroyed after this one at
    // exit (statics go in the reverse order of their making), so what this one's last tasks hand over still
    // runs.
    static os::DispatchQueue queue = [] {
        MTDatabase::prepareDatabaseQueue();
        return os::DispatchQueue(kSendFileQueueLabel);
    }();
    return queue;
}

bool VYImKit::isCurrentQueueSendFileQueue() { return sendFileDispatchQueue().isCurrent(); }

void VYImKit::dispatchOnSendFileQueue(os::Task work) {
    if (isCurrentQueueSendFileQueue()) {
        work();
    } else {
        sendFileDispatchQueue().async(std::move(work));
    }
}

std::string VYImKit::loginUrl() const { return fmt::format("http://{}/ClientAPI/checkuserpwd", httpServerAddress()); }
std::string VYImKit::logoutUrl() const {
    return fmt::format("http://{}/ClientAPI/cancellationuserinfo", httpServerAddress());
}
std::string VYImKit::uploadUrl() const { return fmt::format("http://{}/ClientAPI/uploadfile", httpServerAddress()); }
std::string VYImKit::getTimeUrl() const { return fmt::format("http://{}/ClientAPI/gettime", httpServerAddress()); }

void VYImKit::setHttpServerAddress(std::string hostAndPort) {
    {
        std::lock_guard lock(userMutex_);
        httpServerAddress_ = std::move(hostAndPort);
    }
    requestTimeDifference();
}

void VYImKit::requestTimeDifference() {
    {
        std::lock_guard lock(userMutex_);
        startTime_ = imKitUnixSeconds();
    }
    auto self = shared_from_this();
    MQHttpRquestManager::getInstance().doRequestRawHttp_maxRetryCount_postData_finish_progress(
        getTimeUrl(), kClientCallAttempts, {},
        [self](const std::string&, const nlohmann::json* reply) {
            if (!reply || !reply->is_object()) {
                return;
            }
            IMLog("{}", reply->dump());
            const std::int32_t serverTime = OstraUtil::GetDicInt_Key(*reply, "time");
            if (serverTime <= 0) {
                return;
            }
            const std::int32_t now = imKitUnixSeconds();
            if (std::abs(static_cast<std::int64_t>(self->startTime()) - now) < kClockRoundTripLimitSeconds) {
                self->session_->setTimeDifference(serverTime - now);
            }
        },
        nullptr);
}

std::int32_t VYImKit::getStandardTime() const { return session_->GetStandardTime(); }

void VYImKit::login_password_tokenID_badge_complition(const std::string& account, const std::string& password,
                                                      const std::optional<std::string>& tokenID, bool badge,
                                                      ResultCompletion completion) {
    if (account.empty() || password.empty()) {
        if (completion) {
            os::dispatch_main([completion = std::move(completion)] { completion(kLoginFailed); });
        }
        return;
    }
    {
        std::lock_guard lock(userMutex_);
        // The manager logs the same account in again while its end is known: that stays so until it leaves.
        if (account != account_) {
            sendingStopped_ = false;
        }
        account_ = account;
        password_ = OstraUtil::makePwd_Salt(MD5HexString(password), account);
        token_ = tokenID.value_or("");
        badge_ = badge;
        // A repeat the earlier login had scheduled is dropped with it, and this login starts its own.
        ++loginGeneration_;
        reloginPending_ = false;
        reloginDelay_ = kFirstReloginDelaySeconds;
    }
    startLogin(std::move(completion), false);
}

void VYImKit::startLogin(ResultCompletion completion, bool relogin) {
    net::FormFields fields;
    std::uint64_t login = 0;
    {
        std::lock_guard lock(userMutex_);
        login = loginGeneration_;
        fields = {{"account", account_},
                  {kImKitPasswordField, password_},
                  {"deviceno", os::Device::current().vendorIdentifier()},
                  {"devicetype", "0"},
                  {"devicetoken", token_},
                  {"nobadge", badge_ ? "0" : "1"}};
    }
    IMLog("parm:{}", imKitDescribeLoginFields(fields));
    auto self = shared_from_this();
    MQHttpRquestManager::getInstance().doRequestRawHttp_maxRetryCount_postData_finish_progress(
        loginUrl(), kClientCallAttempts, std::move(fields),
        forLogin(login, [self, relogin, login, completion = std::move(completion)](const std::string&,
                                                                                 const nlohmann::json* reply) {
            self->applyLoginReply(reply, relogin, login, completion);
        }),
        nullptr);
}

bool VYImKit::isCurrentLogin(std::uint64_t login) const {
    std::lock_guard lock(userMutex_);
    return login == loginGeneration_;
}

std::uint64_t VYImKit::currentLogin() const {
    std::lock_guard lock(userMutex_);
    return loginGeneration_;
}

MQHttpRquestManager::Finish VYImKit::forLogin(std::uint64_t login, MQHttpRquestManager::Finish finish) const {
    return [weak = weak_from_this(), login, finish = std::move(finish)](const std::string& url,
                                                                        const nlohmann::json* reply) {
        const auto self = weak.lock();
        if (!self || !self->isCurrentLogin(login)) {
            IMLog("Reply of an earlier login dropped: {}", url);
            return;
        }
        finish(url, reply);
    };
}

void VYImKit::applyLoginReply(const nlohmann::json* reply, bool relogin, std::uint64_t asked,
                              const ResultCompletion& completion) {
    LoginReply login = LoginReply::read(reply);
    std::string userIdf = login.identification;
    if (!login.prefix.empty() && userIdf.starts_with(login.prefix)) {
        userIdf.erase(0, login.prefix.size());
    }
    {
        // Checked again and taken under one lock: a logout either drops this reply or finds its user and
        // queues its teardown behind this task on the send-file queue.
        std::lock_guard lock(userMutex_);
        if (asked != loginGeneration_) {
            // The user logged out or another login started since the reply passed forLogin: applied, it
            // would open the earlier user's store and connect the phone as that user.
            IMLog("Login reply of an earlier login dropped");
            return;
        }
        if (relogin) {
            reloginPending_ = false;
        }
        if (login.result == 0) {
            userid_ = login.userid;
            prefix_ = login.prefix;
            userIdf_ = std::move(userIdf);
        }
    }
    if (login.result == 0) {
        MTDatabase::initDatabaseWithName(storeNameOf(login.userid));
        session_->setUserId(login.identification);
        session_->setSessionId(login.sessionid);
        // After a refusal the session waits for this go, and connects anew with the new session id.
        session_->go();
    }
    if (completion) {
        os::dispatch_main([completion, result = login.result] { completion(result); });
    }
}

void VYImKit::connectHost_Port_ConnectDelegate(std::string host, std::int32_t port,
                                               std::weak_ptr<HalyardConnectDelegate> delegate) {
    session_->setHost_Port(std::move(host), port);
    std::lock_guard lock(userMutex_);
    connectListener_ = std::move(delegate);
}

void VYImKit::actionMessage_Object(const std::string& name, const TGActionObject& object) {
    if (name == kActionMessageRecieveMessage) {
        if (const auto* payload = std::get_if<std::span<const std::uint8_t>>(&object)) {
            receiveMessage(*payload);
        }
        return;
    }
    const auto* code = std::get_if<std::int32_t>(&object);
    if (!code) {
        return;
    }
    if (name == kActionMessageDidConnect) {
        if (*code == kConnackNotAuthorised) {
            scheduleRelogin();
            return;
        }
        if (*code == 0) {
            {
                std::lock_guard lock(userMutex_);
                reloginDelay_ = kFirstReloginDelaySeconds;
            }
            dispatchOnSendFileQueue([self = shared_from_this()] { self->publishUnacknowledged(); });
        }
        notifyConnectListener(
            [code = *code](HalyardConnectDelegate& listener) { listener.didConnect(code); });
    } else if (name == kActionMessageDidDisConnect) {
        notifyConnectListener(
            [code = *code](HalyardConnectDelegate& listener) { listener.didDisConnect(code); });
    }
}

std::weak_ptr<HalyardConnectDelegate> VYImKit::connectListener() const {
    std::lock_guard lock(userMutex_);
    return connectListener_;
}

void VYImKit::notifyConnectListener(std::function<void(HalyardConnectDelegate&)> call) const {
    os::dispatch_main([listener = connectListener(), call = std::move(call)] {
        if (auto alive = listener.lock()) {
            call(*alive);
        }
    });
}

void VYImKit::scheduleRelogin() {
    double delay = 0;
    std::uint64_t login = 0;
    {
        std::lock_guard lock(userMutex_);
        // While one repeat is on its way, further refusals of the stale session say nothing new.
        if (reloginPending_ || userid_ == 0) {
            return;
        }
        reloginPending_ = true;
        delay = reloginDelay_;
        reloginDelay_ = std::min(reloginDelay_ * 2, kMaxReloginDelaySeconds);
        login = loginGeneration_;
    }
    IMLog("Broker refused the session; logging in again in {} s", delay);
    // The listener counts chat as logging in from now: its own retries wait for this login's end, and
    // retry it when it fails, which the kit does not.
    notifyConnectListener([](HalyardConnectDelegate& listener) { listener.willLoginAgain(); });
    auto self = shared_from_this();
    sendFileDispatchQueue().asyncAfter(delay, [self, login] {
        // A logout or another login meanwhile ended the session that was refused.
        if (!self->isCurrentLogin(login)) {
            return;
        }
        std::weak_ptr<VYImKit> weak = self;
        self->startLogin(
            // Completions run on the main loop, where the listener is told.
            [weak](std::int32_t result) {
                const auto kit = weak.lock();
                if (const auto listener = kit ? kit->connectListener().lock() : nullptr) {
                    listener->didLoginAgain(result);
                }
            },
            true);
    });
}

void VYImKit::logout(ResultCompletion completion) {
    std::int32_t userid = 0;
    {
        std::lock_guard lock(userMutex_);
        // A login still on its way belongs to the user who leaves.
        ++loginGeneration_;
        userid = std::exchange(userid_, 0);
        // It stamps every outgoing message: whatever is sent before the next login must not go out as this
        // user.
        prefix_.clear();
        userIdf_.clear();
        reloginPending_ = false;
        reloginDelay_ = kFirstReloginDelaySeconds;
        sendingStopped_ = false;
    }
    if (userid == 0) {
        if (completion) {
            os::dispatch_main([completion = std::move(completion)] { completion(0); });
        }
        return;
    }
    // The phone leaves now, not when the server answers: until then it would stay connected as this user,
    // and the answer would end the next user's session.
    auto self = shared_from_this();
    dispatchOnSendFileQueue([self] { self->endSession(); });
    MQHttpRquestManager::getInstance().doRequestRawHttp_maxRetryCount_postData_finish_progress(
        logoutUrl(), kClientCallAttempts, {{"userid", std::to_string(userid)}},
        [completion = std::move(completion)](const std::string&, const nlohmann::json*) {
            if (completion) {
                os::dispatch_main([completion] { completion(0); });
            }
        },
        nullptr);
}

void VYImKit::endSession() {
    for (const auto& [messageId, request] : requestDict_) {
        MQHttpRquestManager::getInstance().cancelRequestByToken(request);
    }
    requestDict_.clear();
    // What TGSession::DestroyAll does for the process's session, for whichever session this kit drives.
    session_->clear();
    MosquittoClient::destroy();
    sendMessage_.clear();
    delayedSendMessage_.clear();
    marks_.forgetUnacknowledged();
}

void VYImKit::stopSendingForEndingAccount() {
    {
        std::lock_guard lock(userMutex_);
        if (userid_ == 0 || sendingStopped_) {
            return;
        }
        IMLog("The account's end is known: nothing more is published for it");
        sendingStopped_ = true;
    }
    // Nor by the layers below: the copies the session and its client still carry are taken back, so none
    // is repeated when the link comes back and no late acknowledgement marks one sent; each fails.
    session_->withdrawAllRpcs();
    // What it left unacknowledged waits for a tap after the next login, as at a logout.
    dispatchOnSendFileQueue([self = shared_from_this()] { self->marks_.forgetUnacknowledged(); });
}

bool VYImKit::isSendingStopped() const {
    std::lock_guard lock(userMutex_);
    return sendingStopped_;
}

std::string VYImKit::storeNameOf(std::int32_t userid) {
    return fmt::format("MQTTIM{}", userid);
}

bool VYImKit::badge() const {
    std::lock_guard lock(userMutex_);
    return badge_;
}
std::int32_t VYImKit::userid() const {
    std::lock_guard lock(userMutex_);
    return userid_;
}
std::int32_t VYImKit::startTime() const {
    std::lock_guard lock(userMutex_);
    return startTime_;
}
std::string VYImKit::httpServerAddress() const {
    std::lock_guard lock(userMutex_);
    return httpServerAddress_;
}
std::string VYImKit::account() const {
    std::lock_guard lock(userMutex_);
    return account_;
}
std::string VYImKit::password() const {
    std::lock_guard lock(userMutex_);
    return password_;
}
std::string VYImKit::token() const {
    std::lock_guard lock(userMutex_);
    return token_;
}
std::string VYImKit::prefix() const {
    std::lock_guard lock(userMutex_);
    return prefix_;
}
std::string VYImKit::userIdf() const {
    std::lock_guard lock(userMutex_);
    return userIdf_;
}

}  // namespace halyard
