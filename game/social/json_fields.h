#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "game/core/data/parser_helper.h"

namespace Galdora {

// The member read into field when it is present with the field's type; otherwise the field
// keeps its default. Never throws: the social rows take what a reply gives.
template <class T>
void readIfPresent(const rapidjson::Value& json, const char* key, T& field) {
    using Read = std::conditional_t<std::is_same_v<T, int64_t>, long long, T>;
    if (const auto value = ParserHelper::tryGetValueByKey<Read>(json, key)) {
        field = static_cast<T>(*value);
    }
}

}  // namespace Galdora
