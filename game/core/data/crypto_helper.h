#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Galdora {

// Digests and encodings of the request signature and the error log, over OpenSSL.
class CryptoHelper {
  public:
    // Standard Base64 (RFC 4648 alphabet) with "=" padding.
    static std::string base64Encode(std::string_view bytes);
    // Strict Base64 with padding; nullopt for anything else.
    static std::optional<std::string> base64Decode(std::string_view text);
    // The MD5 digest as 32 lower-case hexadecimal digits.
    static std::string md5Hex(std::string_view bytes);
};

}  // namespace Galdora
