/*
 * Wraps OpenSSL's EVP functions for base64 and MD5, and reports a failure as an empty optional or
 * an empty string.
 */
#include "game/core/data/crypto_helper.h"

#include <openssl/evp.h>

#include <array>

namespace Galdora {

std::string CryptoHelper::base64Encode(std::string_view bytes) {
    // Each started group of 3 bytes takes 4 characters, and EVP_EncodeBlock adds a terminating
    // zero. For 5 bytes that makes 4 * 2 + 1 = 9, and the resize below cuts it to 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return out;
}

std::optional<std::string> CryptoHelper::base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
    if (size < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes: "TQ==" returns 3, and taking off 2
    // leaves the single real byte.
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    if (static_cast<size_t>(size) < padding) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(size) - padding);
    return out;
}

std::string CryptoHelper::md5Hex(std::string_view bytes) {
    static const char* const kHex = "0123456789abcdef";
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    std::string out;
    out.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0xa5 becomes "a5", in lower case.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}

}  // namespace Galdora
