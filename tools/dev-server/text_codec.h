#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devserver {

// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);
// Standard Base64 with "=" padding.
std::string base64Encode(std::string_view bytes);
// `count` random bytes from the system's generator as lower-case hexadecimal digits.
std::string randomHex(size_t count);
// The text with its ASCII letters in lower case.
std::string lowered(std::string text);

}  // namespace devserver
