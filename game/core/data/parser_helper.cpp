#include "game/core/data/parser_helper.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "game/core/data/outside_number.h"

namespace Galdora {

namespace {

const char* const kTypeMismatch = "json: member data type mismatch";
const char* const kNotAnArray = "json: argument is not an array";
const char* const kOutOfRange = "json: index out of range";
// The largest working copy of a parsed text kept for the thread's next parse.
constexpr size_t kKeptScratchBytes = 2u << 20;

using Json = rapidjson::Value;

// The number's integer value when it fits Integer.
template <class Integer>
std::optional<Integer> parserHelperIntegerValue(const Json& value) {
    return OutsideNumber::integer<Integer>(value);
}

template <class T>
std::optional<T> convert(const Json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.IsBool()) {
            return value.GetBool();
        }
        return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        return parserHelperIntegerValue<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_same_v<T, float>) {
            return OutsideNumber::finiteFloat(value);
        } else if (value.IsNumber()) {
            return value.GetDouble();
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        if (value.IsString()) {
            return std::string_view(value.GetString());  // up to the first zero character
        }
        return std::nullopt;
    } else {
        static_assert(std::is_same_v<T, std::string>);
        if (auto text = convert<std::string_view>(value)) {
            return std::string(*text);
        }
        return std::nullopt;
    }
}

// Reads value as T or throws the type mismatch.
template <class T>
T read(const Json& value) {
    if constexpr (std::is_same_v<T, const Json&>) {
        if (!value.IsObject() && !value.IsArray()) {
            throw std::invalid_argument(kTypeMismatch);
        }
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Built once in place, not moved out of an optional.
        return std::string(read<std::string_view>(value));
    } else {
        auto result = convert<T>(value);
        if (!result) {
            throw std::invalid_argument(kTypeMismatch);
        }
        return *std::move(result);
    }
}

}  // namespace

const Json* ParserHelper::findMember(const Json& object, std::string_view key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    // Keys are mostly one to three letters: the length and the first letter settle nearly
    // every member without a call to memcmp.
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        const Json& name = member->name;
        if (name.GetStringLength() != key.size()) {
            continue;
        }
        const char* text = name.GetString();
        if (key.empty() || (text[0] == key[0] && std::memcmp(text, key.data(), key.size()) == 0)) {
            return &member->value;
        }
    }
    return nullptr;
}

namespace {

// The document's own handler, refusing values nested deeper than kMaxDocumentDepth. The reader
// recurses once per level (faster than its iterative mode), so this bound is what keeps outside
// input from exhausting the stack.
class DepthLimitedHandler {
  public:
    using Ch = char;
    explicit DepthLimitedHandler(rapidjson::Document& document) : _document(document) {}

    bool Null() { return _document.Null(); }
    bool Bool(bool b) { return _document.Bool(b); }
    bool Int(int i) { return _document.Int(i); }
    bool Uint(unsigned i) { return _document.Uint(i); }
    bool Int64(int64_t i) { return _document.Int64(i); }
    bool Uint64(uint64_t i) { return _document.Uint64(i); }
    bool Double(double d) { return _document.Double(d); }
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool copy) {
        return _document.RawNumber(text, length, copy);
    }
    // Copied: the text parsed in place does not outlive the parse.
    bool String(const Ch* text, rapidjson::SizeType length, bool) {
        return _document.String(text, length, true);
    }
    bool Key(const Ch* text, rapidjson::SizeType length, bool) {
        return _document.Key(text, length, true);
    }
    bool StartObject() { return enter() && _document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --_depth;
        return _document.EndObject(members);
    }
    bool StartArray() { return enter() && _document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --_depth;
        return _document.EndArray(elements);
    }

  private:
    bool enter() { return ++_depth <= ParserHelper::kMaxDocumentDepth; }

    rapidjson::Document& _document;
    size_t _depth = 0;
};

}  // namespace

bool ParserHelper::parseDocument(std::string_view text, rapidjson::Document& document,
                                 size_t maxBytes) {
    if (text.size() > maxBytes) {
        return false;
    }
    // A byte order mark is skipped, byte by byte as rapidjson's own UTF-8 stream does.
    for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
        if (!text.empty() && static_cast<unsigned char>(text.front()) == mark) {
            text.remove_prefix(1);
        }
    }
    // The reader decodes strings in place in a zero-terminated working copy, which spares it
    // the end check at every character; the document still keeps copies of its own (the
    // handler asks for them). The copy's memory is kept for the thread's next parse, as a
    // fresh buffer for a large reply costs more to fault in than to fill.
    thread_local std::string scratch;
    scratch.assign(text);
    bool parsed = false;
    auto parse = [&](rapidjson::Document& handler) {
        DepthLimitedHandler limited(handler);
        rapidjson::InsituStringStream input(scratch.data());
        rapidjson::Reader reader;
        parsed = !reader.Parse<rapidjson::kParseInsituFlag>(input, limited).IsError();
        return parsed;
    };
    document.Populate(parse);
    if (scratch.capacity() > kKeptScratchBytes) {
        std::string().swap(scratch);
    }
    return parsed;
}

std::optional<std::string> ParserHelper::compactText(const Json& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!value.Accept(writer)) {
        return std::nullopt;
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

template <class T>
T ParserHelper::getValueByKey(const Json& object, const std::string& key) {
    return read<T>(getMember(object, key));
}

const ParserHelper::Json& ParserHelper::getMember(const Json& object, const std::string& key) {
    const Json* member = findMember(object, key);
    if (!member) {
        throw std::invalid_argument("json: key " + key + "not found");
    }
    return *member;
}

const ParserHelper::Json& ParserHelper::getArray(const Json& value) {
    if (!value.IsArray()) {
        throw std::invalid_argument(kNotAnArray);
    }
    return value;
}

const ParserHelper::Json& ParserHelper::getObject(const Json& value) {
    if (!value.IsObject()) {
        throw std::invalid_argument(kTypeMismatch);
    }
    return value;
}

template <class T>
T ParserHelper::getValue(const Json& value) {
    return read<T>(value);
}

template <class T>
T ParserHelper::getArrayItem(const Json& array, unsigned index) {
    if (getArray(array).Size() <= index) {
        throw std::invalid_argument(kOutOfRange);
    }
    return read<T>(array[index]);
}

template <class T>
T ParserHelper::tryGetArrayItem(const Json& array, unsigned index, T defaultValue) {
    if (!array.IsArray() || index >= array.Size()) {
        return defaultValue;
    }
    return parserHelperIntegerValue<T>(array[index]).value_or(defaultValue);
}

template <class T>
std::optional<T> ParserHelper::tryGetValueByKey(const Json& object, const std::string& key) {
    const Json* member = findMember(object, key);
    return member ? convert<T>(*member) : std::nullopt;
}

unsigned ParserHelper::getArraySize(const Json& value) {
    return value.IsArray() ? value.Size() : 0;
}

bool ParserHelper::memberValid(const Json& object, const std::string& key) {
    const Json* member = findMember(object, key);
    return member && !member->IsNull();
}

#define GALDORA_PARSER_READERS(T)                                               \
    template T ParserHelper::getValueByKey<T>(const Json&, const std::string&); \
    template T ParserHelper::getArrayItem<T>(const Json&, unsigned);
GALDORA_PARSER_READERS(const ParserHelper::Json&)
GALDORA_PARSER_READERS(int)
GALDORA_PARSER_READERS(long long)
GALDORA_PARSER_READERS(bool)
GALDORA_PARSER_READERS(float)
GALDORA_PARSER_READERS(double)
GALDORA_PARSER_READERS(std::string)
GALDORA_PARSER_READERS(std::string_view)
#undef GALDORA_PARSER_READERS

template const ParserHelper::Json& ParserHelper::getValue<const ParserHelper::Json&>(const Json&);
template int ParserHelper::getValue<int>(const Json&);
template long long ParserHelper::getValue<long long>(const Json&);
template bool ParserHelper::getValue<bool>(const Json&);
template float ParserHelper::getValue<float>(const Json&);
template double ParserHelper::getValue<double>(const Json&);
template std::string ParserHelper::getValue<std::string>(const Json&);
template std::string_view ParserHelper::getValue<std::string_view>(const Json&);
template int ParserHelper::tryGetArrayItem<int>(const Json&, unsigned, int);
template long long ParserHelper::tryGetArrayItem<long long>(const Json&, unsigned, long long);
template std::optional<int> ParserHelper::tryGetValueByKey<int>(const Json&, const std::string&);
template std::optional<bool> ParserHelper::tryGetValueByKey<bool>(const Json&, const std::string&);
template std::optional<long long> ParserHelper::tryGetValueByKey<long long>(const Json&,
                                                                            const std::string&);
template std::optional<double> ParserHelper::tryGetValueByKey<double>(const Json&,
                                                                      const std::string&);
template std::optional<float> ParserHelper::tryGetValueByKey<float>(const Json&,
                                                                    const std::string&);
template std::optional<std::string> ParserHelper::tryGetValueByKey<std::string>(const Json&,
                                                                                const std::string&);

}  // namespace Galdora
