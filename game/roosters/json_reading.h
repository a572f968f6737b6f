#pragma once

#include <rapidjson/document.h>

#include <array>
#include <stdexcept>
#include <string>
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

// Every element of an array read as T.
template <class T>
std::vector<T> readArrayItems(const rapidjson::Value& array) {
    std::vector<T> items;
    const unsigned size = ParserHelper::getArray(array).Size();
    items.reserve(size);
    for (unsigned i = 0; i < size; ++i) {
        items.push_back(ParserHelper::getArrayItem<T>(array, i));
    }
    return items;
}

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
