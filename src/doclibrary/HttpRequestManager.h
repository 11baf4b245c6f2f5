#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpResponse.h"

namespace net {
class HttpClient;
class Transport;
}

namespace lumesca {

// The document library's own client for the app server's "/Tarnwell/api/terminalClient/wenku/" paths:
// plain form posts with the library's MD5 token, plain JSON replies, no gateway signature or cipher.
// The base address is the configuration's "servers"."docLibrary" when given, else the terminal gateway's.
//
// Every request belongs to the account logged in when it is sent: its reply, success or failure alike, is
// dropped once that account has left, so no callback has to ask who is logged in now.
//
// Main thread only; every callback runs on the main loop.
class HttpRequestManager {
  public:
    // success: the reply judgement below; reply: the parsed body, nothing when it was not JSON.
    using Completion = std::function<void(bool success, const std::optional<nlohmann::json>& reply)>;
    using Failure = std::function<void(const net::HttpError& error)>;

    static constexpr const char* kLibraryPath = "/Tarnwell/api/terminalClient/wenku/";

    static HttpRequestManager& defaultManager();
    // Drops the filter address and the client, so the next use starts afresh.
    static void resetForTesting();
    // The client sends through `transport` from now on (until resetForTesting).
    static void useTransportForTesting(std::shared_ptr<net::Transport> transport);

    // "<md5(site text + salt + seconds)>|<seconds>", lower case, for the clock's current second.
    static std::string getLocalToken();
    static std::string tokenAtSeconds(std::int64_t seconds);

    // Calls back only for a reply judged a success; `failed`, when given, hears of every other end.
    static void requestRestTimes(std::function<void(const nlohmann::json& reply)> completion,
                                 std::function<void()> failed = nullptr);
    // A page of a keyword search (pages from 0) or of the applied category filter (pages from 1). A school
    // type of the caller's own, when not empty, picks the zone and grade word instead of the stored one.
    static void requestSearchResults_isCategory_pn_schoolType_completion(
        const std::optional<std::string>& word, bool isCategory, const std::string& pn,
        const std::optional<std::string>& schoolType, Completion completion);
    static void requestCategoryInfo(Completion completion);
    // Fire and forget.
    static void postOperation_optype(const std::string& docId, const std::string& optype);

    static void POST_params_completion_failure(const std::string& address, const net::FormFields& params,
                                               Completion completion, Failure failure);
    static void GET_completion_failure(const std::string& address, Completion completion, Failure failure);

    // The library's HTTP client, shared with the document downloads.
    static std::shared_ptr<net::HttpClient> sharedClient();

    // The whole address of a path below the library's folder ("search", "download?...").
    static std::string libraryUrl(std::string_view path);

    // The zone and grade word of the school type stored by the latest login, read at each call so that a
    // second login never keeps the first user's values.
    std::string zone() const;
    std::optional<std::string> gradeKey() const;
    const std::optional<std::string>& categorySearchUrl() const { return categorySearchUrl_; }
    void setCategorySearchUrl(std::string address) { categorySearchUrl_ = std::move(address); }

    // "9" for 11-14, "31" for 15 and above, "8" for anything else (a missing or non-numeric value is 0).
    static std::string zoneForSchoolType(const std::optional<nlohmann::json>& schoolType);
    // A reply is a success unless "status"."code" and "ret" are both non-zero; a body that is not JSON is
    // a failure.
    static bool isLibraryReplySuccess(const std::optional<nlohmann::json>& reply);
    // The integer value of a reply field (integerValueOf): numbers as they are, reals cut, texts by their
    // leading number, else 0, as for anything beyond the 64-bit range.
    static std::int64_t integerValue(const nlohmann::json* value);

  private:
    HttpRequestManager();
    void send(const std::string& address, std::optional<net::FormFields> formFields, Completion completion,
              Failure failure);
    net::HttpClient& client();

    std::shared_ptr<net::HttpClient> client_;
    std::optional<std::string> categorySearchUrl_;
};

}  // namespace lumesca
