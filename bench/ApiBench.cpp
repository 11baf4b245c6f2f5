// Reply decoding through the API client's decoder against the raw OpenSSL and JSON calls on the same bytes,
// and round trips through the client against the loopback gateway with 10 requests in flight.
//
// The raw decoding side does the least a direct caller can: Base64 with EVP_DecodeBlock, triple-DES with
// one reused EVP context, one parse. Ours also checks the exchange, the content type and the UTF-8 of both
// texts, and keeps an unencrypted reply when decryption fails. The raw round trip sends what the client
// sends (a fresh extend of the session token, the time and a random number, the signature, the Accept
// field) and reads each reply the same raw way, the work any client that uses its replies does.

#include <openssl/evp.h>

#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyDecoder.h"
#include "api/RequestSignature.h"
#include "api/SessionExpiry.h"
#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Bundle.h"
#include "platform/os/RunLoop.h"
#include "support/LoopbackApiServer.h"
#include "support/RatioReporter.h"
#include "support/ScopedConfig.h"

namespace {

using lumesca::ApiFields;
using nlohmann::json;

constexpr int kInFlight = 10;
constexpr int kRoundTripsPerIteration = 100;

// A reply shaped like a message list, about `bytes` long as JSON text.
std::string replyOfSize(std::size_t bytes) {
    json list = json::array();
    std::size_t size = 0;
    for (int i = 0; size < bytes; ++i) {
        list.push_back({{"id", std::to_string(100000 + i)},
                        {"title", "明天上午九点在学校操场集合，请家长准时送孩子到校"},
                        {"sendTime", "2016-05-04 13:07:09"},
                        {"picUrls", "/p/a.jpg,/p/b.jpg"},
                        {"readCount", i % 40}});
        size += list.back().dump().size() + 1;
    }
    return json{{"result", "1"}, {"msg", "ok"}, {"list", list}}.dump();
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

void decodeOurs(benchmark::State& state, const std::string& body) {
    net::HttpResponse response;
    response.status = 200;
    response.headers.set("Content-Type", "application/json;charset=UTF-8");
    response.body = body;
    for (auto _ : state) {
        auto decoded =
            lumesca::ReplyDecoder::decodeEncrypted(response, lumesca::ReplyDecoder::TopLevel::AnyValue);
        if (decoded.error || decoded.value.is_null()) {
            state.SkipWithError("the reply did not decode");
            break;
        }
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

// A reply read the plainest way: Base64 with EVP_DecodeBlock, triple-DES with one reused EVP context, one
// parse. Null when it does not decrypt.
class RawReplyReader {
  public:
    json read(const std::string& body) {
        cipherText_.resize(body.size());
        plain_.resize(body.size() + 16);
        int length = EVP_DecodeBlock(cipherText_.data(), reinterpret_cast<const unsigned char*>(body.data()),
                                     static_cast<int>(body.size()));
        length -= static_cast<int>(body.ends_with("==") ? 2 : body.ends_with("=") ? 1 : 0);
        int written = 0;
        int last = 0;
        EVP_DecryptInit_ex(context_.get(), EVP_des_ede3_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(keys_.responseKey.data()),
                           reinterpret_cast<const unsigned char*>(keys_.iv.data()));
        EVP_DecryptUpdate(context_.get(), plain_.data(), &written, cipherText_.data(), length);
        if (EVP_DecryptFinal_ex(context_.get(), plain_.data() + written, &last) != 1) {
            return nullptr;
        }
        return json::parse(plain_.data(), plain_.data() + written + last);
    }

  private:
    const lumesca::CryptoKeys keys_ = lumesca::Config::shared().crypto();
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context_{EVP_CIPHER_CTX_new()};
    std::vector<unsigned char> cipherText_;
    std::vector<unsigned char> plain_;
};

// The extend field made the plainest way: "token,time,random" in triple-DES with the request key, set once
// on one reused EVP context, and Base64 with EVP_EncodeBlock.
class RawExtendMaker {
  public:
    RawExtendMaker() {
        EVP_EncryptInit_ex(context_.get(), EVP_des_ede3_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(keys_.requestKey.data()), nullptr);
    }

    std::string make(const std::string& token) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
        const std::string plain = token + ',' + stamp + ',' + std::to_string(random_() % 999999);
        cipherText_.resize(plain.size() + 8);
        int written = 0;
        int last = 0;
        EVP_EncryptInit_ex(context_.get(), nullptr, nullptr, nullptr,
                           reinterpret_cast<const unsigned char*>(keys_.iv.data()));
        EVP_EncryptUpdate(context_.get(), cipherText_.data(), &written,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size()));
        EVP_EncryptFinal_ex(context_.get(), cipherText_.data() + written, &last);
        std::string base64(4 * ((written + last + 2) / 3) + 1, '\0');
        const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                           cipherText_.data(), written + last);
        base64.resize(static_cast<std::size_t>(length));
        return base64;
    }

  private:
    const lumesca::CryptoKeys keys_ = lumesca::Config::shared().crypto();
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context_{EVP_CIPHER_CTX_new()};
    std::minstd_rand random_{std::random_device{}()};
    std::vector<unsigned char> cipherText_;
};

void decodeRaw(benchmark::State& state, const std::string& body) {
    RawReplyReader reader;
    for (auto _ : state) {
        auto value = reader.read(body);
        if (value.is_null()) {
            state.SkipWithError("the reply did not decrypt");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

// Keeps `kInFlight` requests going until `total` have come back, each started by `start(done)`.
void roundTrips(const std::function<void(std::function<void()> done)>& start) {
    int started = 0;
    int finished = 0;
    std::function<void()> next;
    next = [&] {
        ++finished;
        if (started < kRoundTripsPerIteration) {
            ++started;
            start(next);
        }
    };
    for (; started < kInFlight; ++started) {
        start(next);
    }
    os::RunLoop::main().runUntil([&] { return finished == kRoundTripsPerIteration; }, 60.0);
}

struct Gateway {
    lumesca::test::LoopbackApiServer server{lumesca::test::LoopbackServer::Scheme::Http};
    std::unique_ptr<lumesca::test::ScopedConfig> config;

    Gateway() {
        server.routeCommandsAt("/Tarnwell/api/terminal");
        server.onCommand("getTopic", [](const lumesca::test::ServerCall&) {
            return lumesca::test::ServerReply::encrypted({{"result", "1"}, {"msg", "ok"}});
        });
        config = std::make_unique<lumesca::test::ScopedConfig>(
            json{{"servers", {{"terminalGateway", server.hostAndPort()}}}});
    }
};

void roundTripOurs(benchmark::State& state) {
    Gateway gateway;
    lumesca::HttpConnctionManager::resetForTesting();
    auto& client = lumesca::HttpConnctionManager::sharedInstance();
    for (auto _ : state) {
        roundTrips([&client](std::function<void()> done) {
            client.getTopic_failedBolck(
                [done](const json&) { done(); },
                [done](const lumesca::ApiOperationPtr&, const lumesca::ApiError&) { done(); });
        });
    }
    state.SetItemsProcessed(state.iterations() * kRoundTripsPerIteration);
    lumesca::HttpConnctionManager::resetForTesting();
}

// Each request given a fresh extend and signed as it is sent, and each reply read, as a client that uses its
// replies must. The session token is held in memory, as a raw client would hold it.
void roundTripRaw(benchmark::State& state) {
    Gateway gateway;
    net::HttpClient client;
    RawReplyReader reader;
    RawExtendMaker extend;
    const std::string token = lumesca::SessionExpiry::currentSessionToken();
    const std::string origin = "ios," + os::Bundle::main().shortVersion();
    const std::string url = lumesca::ApiEndpoints::terminalGateway();
    if (const auto sample = lumesca::DES3Util::decryptTimeError(extend.make(token));
        !sample || !sample->starts_with(token + ",")) {
        state.SkipWithError("the raw extend does not decrypt as the client's does");
        return;
    }
    for (auto _ : state) {
        roundTrips([&](std::function<void()> done) {
            const ApiFields fields{
                {"commandtype", "getTopic"}, {"extend", extend.make(token)}, {"origin", origin}};
            auto request = net::HttpRequest::postForm(url, lumesca::addSigdic(fields));
            request.headers.set("Accept", "application/json");
            client.send(std::move(request), [&reader, done](net::HttpResponse response) {
                benchmark::DoNotOptimize(reader.read(response.body));
                done();
            });
        });
    }
    state.SetItemsProcessed(state.iterations() * kRoundTripsPerIteration);
}

void registerDecoding(const std::string& name, std::size_t bytes) {
    const auto body = std::make_shared<const std::string>(lumesca::test::encryptReply(replyOfSize(bytes)));
    benchmark::RegisterBenchmark(("ReplyDecode/" + name + "/ours").c_str(), [body](benchmark::State& state) {
        decodeOurs(state, *body);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ReplyDecode/" + name + "/raw").c_str(), [body](benchmark::State& state) {
        decodeRaw(state, *body);
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerDecoding("1KB", 1024);
    registerDecoding("64KB", 64 * 1024);
    registerDecoding("1MB", 1024 * 1024);
    benchmark::RegisterBenchmark("RoundTrip10InFlight/ours", roundTripOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("RoundTrip10InFlight/raw", roundTripRaw)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return lumesca::bench::runWithRatios(argc, argv);
}
