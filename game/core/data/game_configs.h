#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Galdora {

// A configuration number.
using ConfigType = int;

// One value of the server configuration: empty, a boolean, an integer, a float, a double, a
// text, a list of values or a map from text to value. Readers convert: the empty value reads
// as 0, 0.0, false, "" and an empty list or map; numbers and booleans convert among themselves
// (to an integer by truncation toward zero, saturating at the int range; to a float
// saturating at the float range); a text, a list or a
// map reads as 0 or false as a number, and a number as "" as a text.
class ConfigValue {
  public:
    using List = std::vector<ConfigValue>;
    using Map = std::map<std::string, ConfigValue>;
    enum class Type { Empty, Boolean, Integer, Float, Double, Text, List, Map };

    ConfigValue() = default;
    explicit ConfigValue(bool value) : _value(value) {}
    explicit ConfigValue(int value) : _value(value) {}
    explicit ConfigValue(float value) : _value(value) {}
    explicit ConfigValue(double value) : _value(value) {}
    explicit ConfigValue(std::string value) : _value(std::move(value)) {}
    explicit ConfigValue(const char* value) : _value(std::string(value)) {}
    explicit ConfigValue(List value);
    explicit ConfigValue(Map value);

    Type getType() const { return static_cast<Type>(_value.index()); }
    bool isEmpty() const { return getType() == Type::Empty; }
    int asInt() const;
    // The number clamped to the finite float range.
    float asFloat() const;
    double asDouble() const;
    bool asBool() const { return asDouble() != 0.0; }
    std::string asString() const;
    const List& asList() const;
    const Map& asMap() const;

    // Same type and same contents.
    bool operator==(const ConfigValue& other) const;
    // Compact JSON-like text, for dumps and test messages: null, true, 7, 1.5f, 1.5, "t",
    // [..], {"k": ..}.
    std::string describe() const;

  private:
    std::variant<std::monostate, bool, int, float, double, std::string, std::shared_ptr<const List>,
                 std::shared_ptr<const Map>>
        _value;
};

// The numbered server configuration, refilled from the "config" object of every base-info
// reply and read by number by every subsystem.
//
// Numbers 48 to 88 are feature switches derived from 47, 39 to 45 the links of the current
// language from 38, and 92 the store page of the build's market; the others are stored.
class GameConfigs {
  public:
    static GameConfigs* getInstance();
    // Drops the table (tests; the game keeps it for the whole process).
    static void destroyInstance();

    // Stores only 92, the store pages of the build settings.
    void initDefault();
    // Reads data["config"] in the fixed order. The new table replaces the current one only
    // when every required key was read; otherwise the current table stays as it was, the
    // reason is kept in getLastReadFailure() and the result is false. Readers of other systems
    // called during the reading have run by then.
    bool initFromServer(const rapidjson::Value& data);
    // The array under key as a list of doubles (an object gives an empty list).
    static ConfigValue::List readArrayData(const std::string& key, const rapidjson::Value& object);

    // The value of number n. A closed feature switch (an entry false in 47) shows the
    // localized "GAME_ACCESS" error on each read, except 63, 68, 69, 70, 75, 76 and 79.
    ConfigValue getConfig(ConfigType n) const;
    // The same value without the error, for code that only needs to know.
    ConfigValue getConfigQuietly(ConfigType n) const;

    // What stopped the last failed initFromServer; empty after a success.
    const std::string& getLastReadFailure() const { return _lastReadFailure; }

  private:
    GameConfigs() = default;

    std::unordered_map<ConfigType, ConfigValue> _configs;
    std::string _lastReadFailure;
};

}  // namespace Galdora
