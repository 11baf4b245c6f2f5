#include "chat/IMServerManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "api/SessionExpiry.h"
#include "chat/ChatDeletions.h"
#include "foundation/AccountScope.h"
#include "foundation/DES3Util.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"
#include "halyard/MTDatabase.h"
#include "halyard/MosquittoClient.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYImKit.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Application.h"

namespace lumesca {
namespace {

std::shared_ptr<IMServerManager>& imServerManagerInstance() {
    static std::shared_ptr<IMServerManager> instance;
    return instance;
}

IMServerManagerInterface& imServerManagerInterface() { return IMServerManager::sharedInstance(); }

const char* imServerManagerReachabilityText(const net::NetworkState& state) {
    switch (state.status) {
        case net::NetworkStatus::WiFi: return "ReachableViaWiFi";
        case net::NetworkStatus::Cellular: return "ReachableViaWWAN";
        case net::NetworkStatus::None: break;
    }
    return "NotReachable";
}

}  // namespace

IMServerManager& IMServerManager::sharedInstance() {
    auto& instance = imServerManagerInstance();
    if (!instance) {
        instance = std::make_shared<IMServerManager>(halyard::VYImKitShared());
        instance->start();
    }
    return *instance;
}

void IMServerManager::install() { IMServerManagerInterface::installSharedInstance(&imServerManagerInterface); }

void IMServerManager::resetSharedInstanceForTesting(std::shared_ptr<halyard::VYImKit> kit) {
    auto& instance = imServerManagerInstance();
    instance.reset();
    install();
    if (kit) {
        instance = std::make_shared<IMServerManager>(std::move(kit));
        instance->start();
    }
}

std::string IMServerManager::chatAccountOf(const std::string& userId) {
    return fmt::format("{}_{}", kAppCode, userId);
}

IMServerManager::IMServerManager(std::shared_ptr<halyard::VYImKit> kit) : kit_(std::move(kit)) {}

IMServerManager::~IMServerManager() = default;

void IMServerManager::start() {
    auto& reachability = net::Reachability::shared();
    LOG_INFO("-- current status: {}", imServerManagerReachabilityText(reachability.state()));
    handHttpServerAddressToKit();
    std::weak_ptr<IMServerManager> weak = weak_from_this();
    reachabilityObserver_ = reachability.addObserver([weak](const net::NetworkState& state) {
        if (auto self = weak.lock()) {
            self->reachabilityChanged(state);
        }
    });
    // Starting the monitor reports the network as it is now.
    isReachable_ = reachability.isReachable();
    // Listening from the start, not from the connection's acceptance: a broker hands over what waited for
    // the user right behind its CONNACK, and the kit files it while the acceptance may still be waiting on a
    // busy main loop. A message the kit files while nobody listens never becomes a row of the app.
    kit_->addMessageListener(shared_from_this());
    foregroundObserver_ = os::NotificationCenter::defaultCenter().observe(
        ui::kApplicationWillEnterForegroundNotification, [weak](const os::Notification&) {
            if (auto self = weak.lock()) {
                self->applicationWillEnterForeground();
            }
        });
    // Between the notice that ends the account and the person's 好, its chat is still logged in: nothing
    // more goes out for it from the notice on.
    for (const char* ending : {SessionExpiry::kNotificationName, kAccountUsedElsewhereNotification}) {
        accountEndingObservers_.push_back(os::NotificationCenter::defaultCenter().observe(
            ending, [weak](const os::Notification&) {
                if (auto self = weak.lock(); self && self->isChatWanted()) {
                    self->kit_->stopSendingForEndingAccount();
                }
            }));
    }
    chatLogin_ = AccountLeftovers::shared().whenAccountEnds(AccountLeftover::ChatLogin, weak,
                                                            &IMServerManager::logoutFromIMServer);
    chatStore_ = AccountLeftovers::shared().whenAccountEnds(AccountLeftover::ChatStore, weak,
                                                            &IMServerManager::closeChatStore);
}

bool IMServerManager::isChatWanted() const { return chatAccount_ && chatAccount_->isCurrent(); }

bool IMServerManager::needsLogin() const { return isChatWanted() && !isLogined_ && !isTryLogin_; }

bool IMServerManager::isChatDisconnected() const {
    return isChatWanted() && !(isLogined_ && isBrokerConnected_);
}

void IMServerManager::tellConnectionChange() {
    const bool disconnected = isChatDisconnected();
    if (disconnected != toldDisconnected_) {
        toldDisconnected_ = disconnected;
        os::NotificationCenter::defaultCenter().post(kChatConnectionChangedNotification);
    }
}

void IMServerManager::setBrokerConnected(bool connected) {
    isBrokerConnected_ = connected;
    tellConnectionChange();
}

void IMServerManager::scheduleLoginRetry() {
    if (!isChatWanted() || (loginRetry_ && loginRetry_->isValid())) {
        return;
    }
    const double delay = loginRetryDelay_;
    loginRetryDelay_ = std::min(loginRetryDelay_ * 2, kMaxLoginRetrySeconds);
    LOG_INFO("chat is not connected: logging in again in {} s", delay);
    std::weak_ptr<IMServerManager> weak = weak_from_this();
    loginRetry_ = os::Timer::scheduled(delay, false, [weak](os::Timer&) {
        if (auto self = weak.lock(); self && self->needsLogin()) {
            self->loginIM();
        }
    });
}

void IMServerManager::cancelLoginRetry() {
    if (loginRetry_) {
        loginRetry_->invalidate();
        loginRetry_.reset();
    }
}

void IMServerManager::handHttpServerAddressToKit() {
    if (const auto endpoint = serverEndpoint(ServerRole::ChatHttp)) {
        kit_->setHttpServerAddress(fmt::format("{}:{}", endpoint->host, endpoint->port));
    } else {
        LOG_ERROR("no chat HTTP server configured");
    }
}

void IMServerManager::reachabilityChanged(const net::NetworkState& state) {
    if (state.status == net::NetworkStatus::None) {
        isReachable_ = false;
        return;
    }
    isReachable_ = true;
    handHttpServerAddressToKit();
    if (needsLogin()) {
        loginIM();
    }
}

void IMServerManager::applicationWillEnterForeground() {
    if (isReachable_ && needsLogin()) {
        loginIM();
    }
}

void IMServerManager::loginIM() {
    LOG_INFO("chat kit {}", halyard::MosquittoClient::version());
    const std::string userId = LoginUserUtil::userId();
    if (userId.empty()) {
        LOG_INFO("nobody is logged in: no chat login");
        return;
    }
    cancelLoginRetry();
    isTryLogin_ = true;
    chatAccount_ = AccountScope::current();
    tellConnectionChange();
    const std::string account = chatAccountOf(userId);
    const std::string password = DES3Util::encrypt(account);
    const std::string deviceToken = LoginUserUtil::deviceToken();
    std::weak_ptr<IMServerManager> weak = weak_from_this();
    // The kit completes only the login it has not left since: a teacher's login that fails after the switch
    // does not mark the parent's chat as logged out.
    kit_->login_password_tokenID_badge_complition(
        account, password, deviceToken.empty() ? std::nullopt : std::optional(deviceToken), false,
        [weak](std::int32_t result) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            LOG_INFO("loginIM result = {}", result);
            self->loginEnded(result);
            const auto broker = serverEndpoint(ServerRole::ChatBroker);
            if (!broker) {
                LOG_ERROR("no chat broker configured");
                return;
            }
            self->kit_->connectHost_Port_ConnectDelegate(broker->host, broker->port, self);
        });
}

void IMServerManager::loginEnded(std::int32_t result) {
    isTryLogin_ = false;
    isLogined_ = result == 0;
    if (isLogined_) {
        // The kit has opened the account's store behind this answer: what an ended run left half done is
        // finished from it before anything new comes.
        finishChatDeletions();
        settleSends();
        takeUntakenMessages();
    } else {
        scheduleLoginRetry();
    }
    tellConnectionChange();
}

void IMServerManager::willLoginAgain() {
    if (!isChatWanted()) {
        return;
    }
    LOG_INFO("the chat kit logs in again: the broker refused its session");
    cancelLoginRetry();
    isLogined_ = false;
    isTryLogin_ = true;
    setBrokerConnected(false);
}

void IMServerManager::didLoginAgain(int result) {
    if (!isChatWanted()) {
        return;
    }
    LOG_INFO("the chat kit's repeated login: {}", result);
    loginEnded(result);
}

void IMServerManager::closeChatStore() {
    conversation_.reset();
    halyard::MTDatabase::destroy();
}

void IMServerManager::logoutFromIMServer() {
    LOG_INFO("正在关闭im...");
    // Nothing is sent, nor logged in again, for the account that leaves; its login still on its way is
    // dropped by the kit.
    isLogined_ = false;
    isTryLogin_ = false;
    chatAccount_.reset();
    cancelLoginRetry();
    loginRetryDelay_ = kFirstLoginRetrySeconds;
    setBrokerConnected(false);
    // Still the leaving account's records: the next account's login has not begun.
    failPendingSends();
    kit_->logout([](std::int32_t result) {
        if (result == 0) {
            LOG_INFO("退出成功");
        }
    });
}

void IMServerManager::didConnect(int code) {
    if (code == 0) {
        halyard::VYChatManagerShared().getConversations_onCompleate(
            kConversationsOnConnect, [](std::vector<halyard::VYConversationPtr> conversations) {
                LOG_INFO("got {} conversations", conversations.size());
            });
        isLogined_ = true;
        cancelLoginRetry();
        loginRetryDelay_ = kFirstLoginRetrySeconds;
        setBrokerConnected(true);
        return;
    }
    setBrokerConnected(false);
    if (code == kLostConnection) {
        // Without a network the next reachability change logs in again. A login already on its way is
        // not started twice.
        if (isReachable_ && !isTryLogin_ && isChatWanted()) {
            isLogined_ = false;
            loginIM();
        }
        return;
    }
    if (code == kConnackRefusedElsewhere) {
        // Told only while the account that logged in to chat is the one open: a refusal of a chat login
        // that an account ended before it landed says nothing about whoever is logged in now.
        const bool forTheOpenAccount = isChatWanted();
        logoutFromIMServer();
        if (forTheOpenAccount) {
            os::NotificationCenter::defaultCenter().post(kAccountUsedElsewhereNotification);
        }
    }
    isLogined_ = false;
    // The session does not try a refused connection again by itself: a new login does.
    scheduleLoginRetry();
    tellConnectionChange();
}

// The session connects again by itself, and tells the acceptance through didConnect.
void IMServerManager::didDisConnect(int /*code*/) { setBrokerConnected(false); }

void IMServerManager::setIMDelegate(const std::shared_ptr<IMServerManagerDelegate>& delegate) {
    delegate_ = delegate;
    delegateIdentity_ = delegate.get();
}

void IMServerManager::releaseIMDelegate(const IMServerManagerDelegate* delegate) {
    // A screen releases while it is destroyed, when its weak reference has already expired.
    if (delegate == delegateIdentity_) {
        delegate_.reset();
        delegateIdentity_ = nullptr;
    }
}

void IMServerManager::createCoversation_withChatType(const std::string& chatId, int chatType) {
    conversation_ = halyard::VYChatManagerShared().getConversation_ChatType(chatId, chatType);
}

bool IMServerManager::deleteCoversation_withChatType(const std::string& chatId, int chatType) {
    if (!ChatDeletions::deleteChat(chatId, chatType)) {
        return false;
    }
    LOG_INFO("deleteCoversation:{}", chatId);
    finishChatDeletions();
    return true;
}

bool IMServerManager::deleteMessage(std::uint64_t messageId) {
    pendingSends_.erase(messageId);
    sendsOfEndedAccounts_.erase(messageId);
    // The chat the kit files it under, else the one on show.
    const halyard::VYMessagePtr kept = halyard::VYChatManagerShared().getMessageByMid(messageId);
    const std::optional<std::string> chatId =
        kept ? kept->conversationId() : conversation_ ? std::optional(conversation_->conversationId) : std::nullopt;
    const int chatType = kept ? kept->chatType : conversation_ ? conversation_->chatType : 0;
    if (!chatId || !ChatDeletions::deleteMessage(*chatId, chatType, messageId)) {
        return false;
    }
    LOG_INFO("deleteMessage:{}", messageId);
    finishChatDeletions();
    return true;
}

void IMServerManager::finishChatDeletions() {
    // Only into the store of the account logged in to chat now: until its chat login is answered the kit
    // holds no store of hers, and the login finishes them then.
    if (isLogined_ && isChatWanted()) {
        ChatDeletions::finishInKit(*kit_);
    }
}

}  // namespace lumesca
