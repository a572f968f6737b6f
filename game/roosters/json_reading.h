#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/core/data/parser_helper.h"

namespace Galdora {

// Readers shared by the catalogue and rooster parsers, on top of ParserHelper (they throw the
// same errors).

// A present member is read as T into out (wrong type throws); an absent one leaves out alone.
template <class T>
void readOptional(const rapidjson::Value& object, const char* key, T& out) {
    if (const rapidjson::Value* member = ParserHelper::findMember(object, key)) {
        out = ParserHelper::getValue<T>(*member);
    }
}

// The same for a member already found (null when absent).
template <class T>
void readOptional(const rapidjson::Value* member, T& out) {
    if (member) {
        out = ParserHelper::getValue<T>(*member);
    }
}

// A member already found, or the error of ParserHelper::getMember for key when it is absent.
inline const rapidjson::Value& requiredMember(const rapidjson::Value* member, const char* key) {
    if (!member) {
        throw std::invalid_argument(std::string("json: key ") + key + "not found");
    }
    return *member;
}

// Every element of an array read as T.
template <class T>
std::vector<T> readArrayItems(const rapidjson::Value& array) {
    std::vector<T> items;
    items.reserve(ParserHelper::getArray(array).Size());
    for (const rapidjson::Value& item : array.GetArray()) {
        if constexpr (std::is_same_v<T, std::string>) {
            // Each string built once, in its place in the list.
            items.emplace_back(ParserHelper::getValue<std::string_view>(item));
        } else {
            items.push_back(ParserHelper::getValue<T>(item));
        }
    }
    return items;
}

// The first kLists string arrays of an array of arrays, kept in one allocation: list k is the
// names from starts[k] up to starts[k + 1].
template <size_t kLists>
class StringLists {
  public:
    // Reads them (throws like ParserHelper when a list is missing, not an array or holds
    // anything but strings); replaces what was read before.
    void read(const rapidjson::Value& lists) {
        size_t total = 0;
        for (unsigned k = 0; k < kLists; ++k) {
            total += ParserHelper::getArray(list(lists, k)).Size();
        }
        _names.clear();
        _names.reserve(total);
        for (unsigned k = 0; k < kLists; ++k) {
            _starts[k] = _names.size();
            for (const rapidjson::Value& name : list(lists, k).GetArray()) {
                _names.emplace_back(ParserHelper::getValue<std::string_view>(name));
            }
        }
        _starts[kLists] = _names.size();
    }

    std::span<const std::string> operator[](size_t k) const {
        return std::span<const std::string>(_names).subspan(_starts[k],
                                                            _starts[k + 1] - _starts[k]);
    }

  private:
    static const rapidjson::Value& list(const rapidjson::Value& lists, unsigned k) {
        return ParserHelper::getArrayItem<const rapidjson::Value&>(lists, k);
    }

    std::vector<std::string> _names;
    std::array<size_t, kLists + 1> _starts{};
};

// Up to six entries of an array into a table indexed by currency number 1 to 6.
template <class T>
void readPerCurrency(const rapidjson::Value& array, std::array<T, 7>& out) {
    const unsigned size = ParserHelper::getArray(array).Size();
    for (unsigned i = 0; i < size && i < 6; ++i) {
        out[i + 1] = ParserHelper::getArrayItem<T>(array, i);
    }
}

// Runs a reader that throws ParserHelper's errors; false when it threw.
template <class Reader>
bool readsWithoutError(Reader&& reader) {
    try {
        reader();
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

}  // namespace Galdora
