/*
 * Checks how JSON text becomes a document and how typed values are read out of it. For the
 * readers, a returned value and a thrown message are both turned into text, which lets one table
 * hold reads of different types. The remaining tests cover presence and size queries, the limits
 * on depth and length, the ownership of strings and the point where a text view ends. Several of
 * them parse more than once on the same thread, because a parse must leave earlier documents
 * intact and must not pick up anything from an earlier text.
 */
#include "game/core/data/parser_helper.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Galdora::ParserHelper;
using Json = ParserHelper::Json;

// The quotes keep the string "7" apart from the number 7. Without its own branch a bool would
// print as 1 or 0. Floating values take the six decimals of std::to_string, so 0.5 is expected as
// "0.500000".
template <class T>
std::string show(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return "\"" + value + "\"";
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else {
        return std::to_string(value);
    }
}

std::string showJson(const Json& value) {
    if (value.IsArray()) {
        return "array of " + std::to_string(value.Size());
    }
    return value.IsObject() ? "object of " + std::to_string(value.MemberCount()) : "other";
}

// std::function hides the type being read, so that int, string and reference reads fit in one
// vector.
struct ReaderCase {
    const char* json;
    std::function<std::string(const Json&)> read;
    std::string expected;  // the value shown, or "throws: <message>"
};

template <class T>
std::function<std::string(const Json&)> byKey(const char* key) {
    // Only the pointer is captured, not the characters, so the key must outlive the returned
    // function. The string literals in the table do.
    return [key](const Json& json) { return show(ParserHelper::getValueByKey<T>(json, key)); };
}

template <class T>
std::function<std::string(const Json&)> item(unsigned index) {
    return [index](const Json& json) { return show(ParserHelper::getArrayItem<T>(json, index)); };
}

TEST(ParserHelperTest, ReadersReturnTheirValueOrThrowTheirMessage) {
    // Reading as const Json& gives a reference into the document, so it is shown while the
    // document is still alive. Only arrays and objects are accepted this way; the number 5 is a
    // type mismatch.
    const auto jsonByKey = [](const char* key) {
        return [key](const Json& json) {
            return showJson(ParserHelper::getValueByKey<const Json&>(json, key));
        };
    };
    // The fallback -9 occurs in none of the texts, so seeing it proves that the fallback was
    // taken: for a wrong type, for an index past the end and for a document that is not an array.
    const auto tryItem = [](unsigned index) {
        return [index](const Json& json) {
            return show(ParserHelper::tryGetArrayItem<int>(json, index, -9));
        };
    };
    const std::vector<ReaderCase> cases = {
        {R"({"a": 7})", byKey<int>("a"), "7"},
        {R"({"a": 7})", byKey<int>("b"), "throws: json: key bnot found"},
        {R"({"a": "7"})", byKey<int>("a"), "throws: json: member data type mismatch"},
        {R"({"a": 7})", byKey<std::string>("a"), "throws: json: member data type mismatch"},
        {R"({"a": "x\u0000y"})", byKey<std::string>("a"), "\"x\""},
        {R"({"a": true})", byKey<bool>("a"), "true"},
        {R"({"a": 1})", byKey<bool>("a"), "throws: json: member data type mismatch"},
        {R"({"a": 3})", byKey<float>("a"), "3.000000"},
        {R"({"a": 1e300})", byKey<float>("a"), "throws: json: member data type mismatch"},
        {R"({"a": 1e300})", byKey<long long>("a"), "throws: json: member data type mismatch"},
        {R"({"a": 3})", byKey<double>("a"), "3.000000"},
        {R"({"a": 9007199254740993})", byKey<long long>("a"), "9007199254740993"},
        {R"({"a": 9007199254740993})", byKey<int>("a"), "throws: json: member data type mismatch"},
        {R"({"a": -2.7})", byKey<int>("a"), "-2"},
        {R"({"a": 5})", jsonByKey("a"), "throws: json: member data type mismatch"},
        {R"({"a": []})", jsonByKey("a"), "array of 0"},
        {R"({"a": {"b": 1}})", jsonByKey("a"), "object of 1"},
        {R"({"a": null})", byKey<int>("a"), "throws: json: member data type mismatch"},
        {R"([1])", byKey<int>("a"), "throws: json: key anot found"},
        {R"({})", item<int>(0), "throws: json: argument is not an array"},
        {R"([1, 2])", item<int>(2), "throws: json: index out of range"},
        {R"([1, "x"])", item<int>(1), "throws: json: member data type mismatch"},
        {R"([1, "x"])", item<std::string>(1), "\"x\""},
        {R"([false])", item<bool>(0), "false"},
        {R"([0.5])", item<double>(0), "0.500000"},
        {R"([4, "x"])", tryItem(0), "4"},
        {R"([4, "x"])", tryItem(1), "-9"},
        {R"([4, "x"])", tryItem(5), "-9"},
        {R"({"a": 4})", tryItem(0), "-9"},
        {R"("text")",
         [](const Json& json) { return show(ParserHelper::getValue<std::string>(json)); },
         "\"text\""},
        {R"(true)", [](const Json& json) { return show(ParserHelper::getValue<double>(json)); },
         "throws: json: member data type mismatch"},
    };
    for (const auto& c : cases) {
        rapidjson::Document document;
        ASSERT_TRUE(ParserHelper::parseDocument(c.json, document)) << c.json;
        std::string actual;
        // Only std::invalid_argument is turned into text. An exception of another type leaves the
        // loop and fails the test, so the table fixes the exception type as well as its message.
        try {
            actual = c.read(document);
        } catch (const std::invalid_argument& error) {
            actual = std::string("throws: ") + error.what();
        }
        EXPECT_EQ(actual, c.expected) << c.json;
    }
}

TEST(ParserHelperTest, SizeAndPresence) {
    const struct {
        const char* json;
        unsigned size;
        bool aValid;
    } cases[] = {
        {R"([1, 2, 3])", 3, false}, {R"({"a": null})", 0, false}, {R"({"a": 0})", 0, true},
        {R"("text")", 0, false},    {R"(null)", 0, false},        {R"({"b": 1})", 0, false},
    };
    // Both queries must answer for a document of the wrong kind instead of throwing: size 0 for
    // anything but an array, and not valid for a member of a text, a null or an array. A member
    // that is present but null counts as not valid, whereas 0 is a value like any other.
    for (const auto& c : cases) {
        rapidjson::Document document;
        ASSERT_TRUE(ParserHelper::parseDocument(c.json, document));
        EXPECT_EQ(ParserHelper::getArraySize(document), c.size) << c.json;
        EXPECT_EQ(ParserHelper::memberValid(document, "a"), c.aValid) << c.json;
    }
}

TEST(ParserHelperTest, OutsideInputIsParsedWithinLimits) {
    rapidjson::Document document;
    // Gives depth opening brackets followed by as many closing ones, which is valid JSON with
    // exactly that many levels.
    const auto nested = [](size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // The limit is inclusive: exactly kMaxDocumentDepth levels parse, and one more is refused.
    EXPECT_TRUE(ParserHelper::parseDocument(nested(ParserHelper::kMaxDocumentDepth), document));
    EXPECT_TRUE(document.IsArray());
    EXPECT_FALSE(
        ParserHelper::parseDocument(nested(ParserHelper::kMaxDocumentDepth + 1), document));
    EXPECT_FALSE(ParserHelper::parseDocument(nested(1000000), document))
        << "deep nesting is refused before it exhausts the stack";
    std::string objects = "1";
    // The condition is <=, so the loop wraps the number kMaxDocumentDepth + 1 times, one level
    // more than allowed.
    for (size_t i = 0; i <= ParserHelper::kMaxDocumentDepth; ++i) {
        objects = R"({"a": )" + objects + "}";
    }
    EXPECT_FALSE(ParserHelper::parseDocument(objects, document)) << "objects count as levels";
    EXPECT_FALSE(ParserHelper::parseDocument(R"({"a": 1)", document));
    EXPECT_FALSE(ParserHelper::parseDocument("", document));
    // The text has 19 characters against a limit of 10. The one on the next line has exactly 8
    // against a limit of 8, so a text as long as its limit is accepted.
    EXPECT_FALSE(ParserHelper::parseDocument(R"({"a": "0123456789"})", document, 10));
    EXPECT_TRUE(ParserHelper::parseDocument(R"({"a": 1})", document, 8));
}

// What a parse leaves must not depend on the text or on the next parse: values copied out of a
// document, and documents read after later parses, keep every string and key.
TEST(ParserHelperTest, DocumentsOwnTheirStrings) {
    // RapidJSON keeps very short strings inside the value itself and longer ones in separate
    // memory. "ab" and these 300 characters cover both ways, and the long text serves as a key
    // too.
    const std::string longText(300, 'x');
    rapidjson::Document first;
    {
        std::string text =
            R"({"short": "ab", "long": ")" + longText + R"(", ")" + longText + R"(": [1, "c"]})";
        ASSERT_TRUE(ParserHelper::parseDocument(text, first));
        // Overwrites the source before it goes out of scope, so a document that still pointed into
        // it would show question marks.
        text.assign(text.size(), '?');
    }
    // A second parse on the same thread, long enough to overwrite everything the first used.
    rapidjson::Document second;
    ASSERT_TRUE(
        ParserHelper::parseDocument(R"({"other": ")" + std::string(5000, 'y') + R"("})", second));
    rapidjson::Document copy;
    // By default CopyFrom duplicates strings the source owns but copies only the pointer of
    // strings it merely refers to. After first is emptied and its memory released below, such a
    // pointer would no longer lead to the text.
    copy.CopyFrom(first, copy.GetAllocator());
    first.SetNull();
    first.GetAllocator().Clear();
    EXPECT_EQ(ParserHelper::getValueByKey<std::string>(copy, "short"), "ab");
    EXPECT_EQ(ParserHelper::getValueByKey<std::string>(copy, "long"), longText);
    EXPECT_EQ(ParserHelper::getArrayItem<std::string>(
                  ParserHelper::getValueByKey<const Json&>(copy, longText), 1),
              "c");
    EXPECT_EQ(ParserHelper::getValueByKey<std::string>(second, "other"), std::string(5000, 'y'));
}

TEST(ParserHelperTest, TextEndsWhereItsViewEnds) {
    struct {
        // The rows with a zero byte need an explicit length, because a view built from a plain
        // literal ends at its first zero. A zero after the closing brace ends a complete text;
        // inside a string it leaves the text unfinished.
        std::string_view text;
        bool parses;
        const char* why;
    } cases[] = {
        {std::string_view(R"({"a": "b"}garbage)", 10), true, "only the view is read"},
        {std::string_view(R"({"a": "b"})", 9), false, "a view cut short is incomplete"},
        {"\xEF\xBB\xBF{\"a\": 1}", true, "a byte order mark is skipped"},
        {std::string_view("{\"a\": 1}\0junk", 13), true, "a zero byte ends the text"},
        {std::string_view("{\"a\": \"x\0y\"}", 12), false, "a zero byte inside a string"},
    };
    for (const auto& c : cases) {
        rapidjson::Document document;
        EXPECT_EQ(ParserHelper::parseDocument(c.text, document), c.parses) << c.why;
    }
    // A text larger than the working copy the thread keeps, then a small one.
    rapidjson::Document document;
    // About 3 MiB of spaces around a single 1. The small text that follows goes into the same
    // document and must give 2, with nothing left from the large one.
    const std::string large = "[" + std::string(3u << 20, ' ') + "1]";
    EXPECT_TRUE(ParserHelper::parseDocument(large, document));
    EXPECT_TRUE(ParserHelper::parseDocument("[2]", document));
    EXPECT_EQ(ParserHelper::getArrayItem<int>(document, 0), 2);
}

}  // namespace
