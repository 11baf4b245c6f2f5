#pragma once

#include <optional>
#include <string_view>

#include "foundation/Bytes.h"

// The cipher and digest engines behind the crypto helpers, on OpenSSL's EVP interface.
namespace lumesca::cipher {

enum class Direction { Encrypt, Decrypt };

// Triple-DES (three-key) in CBC mode with PKCS7 padding. Nothing when the key is not 24 bytes, the IV not
// 8 bytes, or the cipher fails (a decryption whose padding does not check out).
std::optional<Bytes> tripleDesCbc(Direction direction, ByteView input, std::string_view key,
                                  std::string_view iv);

// Single DES in ECB mode without padding, run as triple-DES with the 8-byte key three times, which gives the
// same bytes without OpenSSL's legacy provider. Nothing when the key is not 8 bytes or the input not a
// whole number of blocks.
std::optional<Bytes> desEcb(Direction direction, ByteView input, std::string_view key);

// The 16 bytes of the MD5 digest.
Bytes md5(ByteView input);

}  // namespace lumesca::cipher
