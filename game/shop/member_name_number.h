#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>

namespace Galdora {

// A JSON member name that stands for a number ("3" for quest kind 3, "2" for piggy-bank level
// 2): its leading decimal digits with an optional sign; 0 for a name without leading digits
// and for a number beyond 32 bits.
inline int memberNameNumber(const rapidjson::Value& name) {
    const char* text = name.GetString();
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text || number < INT32_MIN || number > INT32_MAX) {
        return 0;
    }
    return static_cast<int>(number);
}

}  // namespace Galdora
