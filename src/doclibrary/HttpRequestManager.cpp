/*
 * Builds the library's requests, sends them through one shared HTTP client and judges the replies.
 * The public request methods assemble an address and form fields, then pass through the POST or
 * GET helper into `send`, which filters out replies for a departed account, splits transport
 * failures from parsed bodies and calls back. The manager's lasting state is the lazily made
 * client and the address of the applied category filter, which must be set before a category page
 * is requested.
 */
#include "doclibrary/HttpRequestManager.h"

#include <utility>

#include "account/LoginManager.h"
#include "city/BWGradeList.h"
#include "foundation/AccountScope.h"
#include "foundation/Config.h"
#include "foundation/DataGetters.h"
#include "foundation/IntegerText.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Log.h"
#include "foundation/ServerEndpoints.h"
#include "foundation/StringMD5.h"
#include "foundation/ValueText.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/os/Clock.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {
namespace {

std::optional<nlohmann::json> libraryParsedBody(const std::string& body) {
    // With exceptions switched off, bad input comes back as a discarded value instead of a throw.
    // An empty body is bad input too and gives nothing.
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<nlohmann::json> libraryStoredSchoolType() {
    return os::UserDefaults::standard()->object(KEY_SCHOOLTYPE);
}

std::string libraryBaseAddress() {
    if (const auto own = Config::shared().server("docLibrary")) {
        // Only the host, and the port if given, come from the library's own entry; the scheme and
        // the fallback port are still the terminal gateway's.
        const ServerEndpoint endpoint{std::string(schemeOf(ServerRole::TerminalGateway)), own->host,
                                      own->port.value_or(defaultPort(ServerRole::TerminalGateway))};
        return endpoint.baseUrl();
    }
    return serverBaseUrl(ServerRole::TerminalGateway);
}

}  // namespace

HttpRequestManager::HttpRequestManager() = default;

HttpRequestManager& HttpRequestManager::defaultManager() {
    static HttpRequestManager instance;  // made once, safely, on the first call
    return instance;
}

void HttpRequestManager::resetForTesting() {
    auto& manager = defaultManager();
    // Requests already sent may still call back; only the next `sharedClient` call builds a new
    // client.
    manager.client_.reset();
    manager.categorySearchUrl_.reset();
}

void HttpRequestManager::useTransportForTesting(std::shared_ptr<net::Transport> transport) {
    defaultManager().client_ = std::make_shared<net::HttpClient>(std::move(transport));
}

net::HttpClient& HttpRequestManager::client() {
    return *sharedClient();
}

std::shared_ptr<net::HttpClient> HttpRequestManager::sharedClient() {
    auto& manager = defaultManager();
    // Made on first use, so a transport set beforehand through `useTransportForTesting` is kept
    // rather than replaced.
    if (!manager.client_) {
        manager.client_ = std::make_shared<net::HttpClient>();
    }
    return manager.client_;
}

std::string HttpRequestManager::tokenAtSeconds(std::int64_t seconds) {
    const std::string secondsText = std::to_string(seconds);
    // The seconds go into the hash and also follow it in plain text, so both must come from the
    // same value; reading the clock twice could make them differ.
    const std::string digest =
        MD5Hash(Config::shared().serviceWebsite() + Config::shared().crypto().docLibrarySalt + secondsText);
    std::string token = digest + "|" + secondsText;
    // Only the letters A to Z change. The digits and the "|" pass through, so lowering the whole
    // token affects just the digest.
    for (char& character : token) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return token;
}

std::string HttpRequestManager::getLocalToken() {
    return tokenAtSeconds(static_cast<std::int64_t>(os::now()));
}

std::string HttpRequestManager::libraryUrl(std::string_view path) {
    return libraryBaseAddress() + kLibraryPath + std::string(path);
}

std::int64_t HttpRequestManager::integerValue(const nlohmann::json* value) {
    return value ? integerValueOf(*value, 0) : 0;
}

bool HttpRequestManager::isLibraryReplySuccess(const std::optional<nlohmann::json>& reply) {
    if (!reply) {
        return false;
    }
    // Valid JSON that is not an object, such as an array, has no code to inspect and counts as a
    // success.
    if (!reply->is_object()) {
        return true;
    }
    const nlohmann::json* code = nullptr;
    // The type check comes before the inner lookup, so a "status" that is a plain number or text
    // is treated as having no code.
    if (const auto status = reply->find("status"); status != reply->end() && status->is_object()) {
        if (const auto found = status->find("code"); found != status->end()) {
            code = &*found;
        }
    }
    const auto ret = reply->find("ret");
    const nlohmann::json* retValue = ret != reply->end() ? &*ret : nullptr;
    // A missing field reads as 0 and so as success. {"status":{"code":5},"ret":0} and {"ret":3}
    // both succeed, while {"status":{"code":5},"ret":3} fails.
    return integerValue(code) == 0 || integerValue(retValue) == 0;
}

std::string HttpRequestManager::zoneForSchoolType(const std::optional<nlohmann::json>& schoolType) {
    // The value goes through its text form, so the number 12 and the text "12" give the same zone,
    // "9". A stored 15 gives "31" and a 3 gives "8".
    const std::int64_t value =
        schoolType && !schoolType->is_null() ? saturatingInt32Value(textForm(*schoolType)) : 0;
    if (value >= 11 && value <= 14) {
        return "9";
    }
    if (value >= 15) {
        return "31";
    }
    return "8";
}

std::string HttpRequestManager::zone() const {
    return zoneForSchoolType(libraryStoredSchoolType());
}

std::optional<std::string> HttpRequestManager::gradeKey() const {
    return BWGradeList::gradeNameForValue(libraryStoredSchoolType());
}

// The common path of every request: form fields make it a POST, their absence a GET. At most one
// of the two callbacks runs, and neither does when the account has changed. A body that is not
// JSON still goes to `completion`, with false and no reply; `failure` hears only of unsuccessful
// responses.
void HttpRequestManager::send(const std::string& address, std::optional<net::FormFields> formFields,
                              Completion completion, Failure failure) {
    auto request = formFields ? net::HttpRequest::postForm(address, *formFields) : net::HttpRequest::get(address);
    client().send(std::move(request), [completion = std::move(completion), failure = std::move(failure),
                                       owner = RequestOwner::now(), address](const net::HttpResponse& response) {
        if (!owner.stillWanted()) {
            // The address is cut at "?" so that query values stay out of the log.
            LOG_DEBUG("library reply dropped: the account that asked has left ({})", address.substr(0, address.find('?')));
            return;
        }
        if (!response.succeeded()) {
            if (failure) {
                // An unsuccessful response without an error of its own gets one made from its
                // status: 500 becomes "HTTP status 500" with the kind Other.
                failure(response.error ? *response.error
                                       : net::HttpError{net::HttpErrorKind::Other,
                                                        "HTTP status " + std::to_string(response.status)});
            }
            return;
        }
        if (completion) {
            const auto reply = libraryParsedBody(response.body);
            completion(isLibraryReplySuccess(reply), reply);
        }
    });
}

void HttpRequestManager::POST_params_completion_failure(const std::string& address,
                                                        const net::FormFields& params, Completion completion,
                                                        Failure failure) {
    defaultManager().send(address, params, std::move(completion), std::move(failure));
}

void HttpRequestManager::GET_completion_failure(const std::string& address, Completion completion,
                                                Failure failure) {
    defaultManager().send(address, std::nullopt, std::move(completion), std::move(failure));
}

void HttpRequestManager::requestRestTimes(std::function<void(const nlohmann::json& reply)> completion,
                                          std::function<void()> failed) {
    // Both the reply handler and the failure handler need `failed`, which can be moved only once,
    // so they share one copy. The pointer is never null, but the function inside may be empty and
    // is tested before each call.
    auto shared = std::make_shared<std::function<void()>>(std::move(failed));
    POST_params_completion_failure(
        libraryUrl("gethasdownloadtimes"), {{"token", getLocalToken()}, {"extend", LoginUserUtil::extend()}},
        [completion = std::move(completion), shared](bool success, const std::optional<nlohmann::json>& reply) {
            if (success && reply) {
                if (completion) {
                    completion(*reply);
                }
            } else if (*shared) {
                (*shared)();
            }
        },
        [shared](const net::HttpError&) {
            if (*shared) {
                (*shared)();
            }
        });
}

// Both kinds of search end in the same POST and differ only in address and fields. The category
// address carries the filter chosen earlier, so only page and zone are added here; the keyword
// search sends its word with a fresh token.
void HttpRequestManager::requestSearchResults_isCategory_pn_schoolType_completion(
    const std::optional<std::string>& word, bool isCategory, const std::string& pn,
    const std::optional<std::string>& schoolType, Completion completion) {
    auto& manager = defaultManager();
    // An empty school type counts as not given, so the stored one applies.
    const bool supplied = schoolType && !schoolType->empty();
    std::string address;
    net::FormFields fields;
    if (isCategory) {
        if (!manager.categorySearchUrl_) {
            LOG_WARN("a category search page was asked for before any filter was applied");
            if (completion) {
                // This answer comes before the method returns, unlike the replies of sent
                // requests. Callers must have their state ready before calling.
                completion(false, std::nullopt);
            }
            return;
        }
        address = *manager.categorySearchUrl_;
        fields = {{"pn", pn}, {"zone", supplied ? zoneForSchoolType(nlohmann::json(*schoolType)) : manager.zone()}};
    } else {
        address = libraryUrl("search");
        const auto gradeWord = supplied ? BWGradeList::gradeNameForKey(*schoolType) : manager.gradeKey();
        // The grade word stands in only when no word was passed. An empty but present word is sent
        // as it is, and if there is no grade word either the field is empty.
        fields = {{"word", word.value_or(gradeWord.value_or(std::string()))}, {"token", getLocalToken()}, {"pn", pn}};
    }
    auto shared = std::make_shared<Completion>(std::move(completion));
    POST_params_completion_failure(
        address, fields,
        [shared](bool success, const std::optional<nlohmann::json>& reply) {
            if (*shared) {
                (*shared)(success, reply);
            }
        },
        [shared](const net::HttpError& error) {
            LOG_DEBUG("搜索失败{}", error.message);
            if (*shared) {
                (*shared)(false, std::nullopt);
            }
        });
}

void HttpRequestManager::requestCategoryInfo(Completion completion) {
    // Shared by the two handlers for the same reason as in `requestRestTimes`: each may be the one
    // to report the end.
    auto shared = std::make_shared<Completion>(std::move(completion));
    POST_params_completion_failure(
        libraryUrl("getclass"), {{"token", getLocalToken()}, {"zone", defaultManager().zone()}},
        [shared](bool success, const std::optional<nlohmann::json>& reply) {
            if (*shared) {
                (*shared)(success, reply);
            }
        },
        [shared](const net::HttpError& error) {
            if (*shared) {
                (*shared)(false, std::nullopt);
            }
            LOG_DEBUG("分类请求错误{}", error.message);
        });
}

// Both callbacks are null, which `send` tests for, so neither a refusal nor a transport failure is
// reported to the caller.
void HttpRequestManager::postOperation_optype(const std::string& docId, const std::string& optype) {
    POST_params_completion_failure(
        libraryUrl("operation"),
        {{"doc_id", docId}, {"token", getLocalToken()}, {"optype", optype}, {"extend", LoginUserUtil::extend()}},
        nullptr, nullptr);
}

}  // namespace lumesca
