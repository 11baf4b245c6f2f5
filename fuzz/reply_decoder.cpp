// Any bytes as a gateway reply. The first byte picks the reply's status and content type, whether the
// command takes containers only, and whether the rest is sent as it is or encrypted with the response key as
// the gateway does (so the fuzzer reaches the JSON and the status rules behind the decryption too). The body
// goes through the whole decoding road (UTF-8 check, Base64, triple-DES, JSON within the nesting bound) and
// what comes out through the status rules, as a command's completion reads it; the plain GETs (in the
// character set the reply declares) and the multipart replies read the same body.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api/ReplyDecoder.h"
#include "api/ReplyStatus.h"
#include "foundation/Bytes.h"
#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "foundation/Utf8.h"
#include "platform/net/HttpResponse.h"
#include "platform/os/Base64.h"
#include "support/FuzzChoice.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"

namespace {

// The GBK one sends the plain GETs' reading through a character-set conversion.
constexpr std::array<std::string_view, 4> kReplyFuzzContentTypes{"application/json; charset=GBK",
                                                                 "Text/HTML; charset=UTF-8", "image/png", ""};
constexpr std::array<int, 4> kReplyFuzzStatuses{200, 204, 302, 500};

void replyFuzzReadStatus(const nlohmann::json& value) {
    lumesca::isReplySuccess(value);
    lumesca::replyRefusalText(value);
}

// The body as the gateway sends it: encrypted with the response key, in Base64.
std::string replyFuzzEncryptedBody(std::string_view plainText) {
    const auto keys = lumesca::Config::shared().crypto();
    const auto bytes = lumesca::cipher::tripleDesCbc(lumesca::cipher::Direction::Encrypt,
                                                     lumesca::bytesOf(plainText), keys.responseKey, keys.iv);
    return bytes ? os::base64Encode(lumesca::textOf(*bytes)) : std::string();
}

}  // namespace

LUMESCA_FUZZ_ENTRY(reply_decoder)(const std::uint8_t* data, std::size_t size) {
    quietAppFuzzLogs();
    const auto input = splitFuzzChoice(data, size);
    if (!input) {
        return 0;
    }
    const std::uint8_t choice = input->choice;
    const std::string_view rest = input->bytes;
    const std::string body = (choice & 0x20) != 0 ? replyFuzzEncryptedBody(rest) : std::string(rest);

    net::HttpResponse response;
    response.status = kReplyFuzzStatuses[choice & 3];
    if (const std::string_view contentType = kReplyFuzzContentTypes[(choice >> 2) & 3];
        !contentType.empty()) {
        response.headers.set("Content-Type", std::string(contentType));
    }
    response.body = body;
    const auto topLevel = (choice & 0x10) != 0 ? lumesca::ReplyDecoder::TopLevel::ContainersOnly
                                               : lumesca::ReplyDecoder::TopLevel::AnyValue;

    const auto decoded = lumesca::ReplyDecoder::decodeEncrypted(response, topLevel);
    if (decoded.error && !decoded.value.is_null()) {
        __builtin_trap();  // a failed reply hands its callback nothing
    }
    replyFuzzReadStatus(decoded.value);
    replyFuzzReadStatus(lumesca::ReplyDecoder::decodePlain(response).value);
    replyFuzzReadStatus(lumesca::ReplyDecoder::decryptStrictly(body));

    // Base64 is strict: what it accepts encodes back to the same text.
    if (const auto bytes = os::base64Decode(rest); bytes && os::base64Encode(*bytes) != rest) {
        __builtin_trap();
    }
    lumesca::DES3Util::decryptTimeError(rest);
    lumesca::DES3Util::decryptWithAds(rest);
    // What the client encrypts with the request key decrypts back with it, UTF-8 text whole, other bytes
    // as nothing.
    const auto roundTrip = lumesca::DES3Util::decryptTimeError(lumesca::DES3Util::encrypt(rest));
    if (lumesca::isValidUtf8(rest) ? roundTrip != std::string(rest) : roundTrip.has_value()) {
        __builtin_trap();
    }
    return 0;
}
