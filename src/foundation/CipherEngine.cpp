#include "foundation/CipherEngine.h"

#include <climits>
#include <memory>
#include <string>

#include <openssl/evp.h>

#include "platform/os/Digest.h"

namespace lumesca::cipher {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

struct CipherDeleter {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
using FetchedCipher = std::unique_ptr<EVP_CIPHER, CipherDeleter>;

// OpenSSL looks a cipher given by its built-in handle up in the provider tables again at every
// initialisation, a few per cent of a small reply's decoding; fetched once, the lookup is not repeated. A
// fetched cipher is read-only and safe to share between threads. Should the fetch fail, the built-in handle
// still works, only slower.
const EVP_CIPHER* tripleDesCbcCipher() {
    static const FetchedCipher fetched{EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr)};
    return fetched ? fetched.get() : EVP_des_ede3_cbc();
}

const EVP_CIPHER* tripleDesEcbCipher() {
    static const FetchedCipher fetched{EVP_CIPHER_fetch(nullptr, "DES-EDE3-ECB", nullptr)};
    return fetched ? fetched.get() : EVP_des_ede3_ecb();
}

std::optional<Bytes> runCipher(const EVP_CIPHER* algorithm, Direction direction, ByteView input, ByteView key,
                               const std::uint8_t* iv, bool padding) {
    constexpr std::size_t kBlock = 8;
    if (input.size() > static_cast<std::size_t>(INT_MAX) - kBlock) {
        return std::nullopt;
    }
    const CipherContext context(EVP_CIPHER_CTX_new());
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (!context || EVP_CipherInit_ex(context.get(), algorithm, nullptr, key.data(), iv, encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0) != 1) {
        return std::nullopt;
    }
    Bytes output(input.size() + kBlock);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

}  // namespace

std::optional<Bytes> tripleDesCbc(Direction direction, ByteView input, std::string_view key,
                                  std::string_view iv) {
    if (key.size() != 24 || iv.size() != 8) {
        return std::nullopt;
    }
    return runCipher(tripleDesCbcCipher(), direction, input, bytesOf(key), bytesOf(iv).data(), true);
}

std::optional<Bytes> desEcb(Direction direction, ByteView input, std::string_view key) {
    if (key.size() != 8 || input.size() % 8 != 0) {
        return std::nullopt;
    }
    const std::string tripled = std::string(key) + std::string(key) + std::string(key);
    return runCipher(tripleDesEcbCipher(), direction, input, bytesOf(tripled), nullptr, false);
}

Bytes md5(ByteView input) {
    const os::MD5Digest digest = os::md5(textOf(input));
    return Bytes(digest.begin(), digest.end());
}

}  // namespace lumesca::cipher
