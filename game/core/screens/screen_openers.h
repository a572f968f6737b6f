#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Galdora {

class LayerExtension;

// One recorded call of a screen opener: its name and its arguments as text.
struct ScreenOpenerCall {
    std::string name;
    std::vector<std::string> arguments;
};

// Where opener calls are reported (tests), and the once-per-opener log of unset openers.
class ScreenOpenerLog {
  public:
    using Recorder = std::function<void(const ScreenOpenerCall&)>;
    // Every later opener call, set or not, reaches recorder; an empty one stops recording.
    static void setRecorder(Recorder recorder);
    static void record(const ScreenOpenerCall& call);
    // Logs that the opener is not set, once per name until reset.
    static void reportUnset(const std::string& name);
    static void reset();
};

namespace screen_opener_detail {
template <typename T>
std::string describe(const T& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<int64_t>(value));
    } else if constexpr (std::is_arithmetic_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<V, std::string>) {
        return std::string(value);
    } else if constexpr (std::is_pointer_v<V>) {
        return value ? "object" : "null";
    } else {
        return "value";
    }
}
}  // namespace screen_opener_detail

// One screen or popup that other screens open. Its own subsystem sets it at start-up; until
// then a call logs once and does nothing, so the screens that open it work before it exists.
template <typename... Args>
class ScreenOpener {
  public:
    using Function = std::function<void(Args...)>;

    explicit ScreenOpener(const char* name) : name_(name) {}

    void set(Function function) { function_ = std::move(function); }
    bool isSet() const { return static_cast<bool>(function_); }
    const char* name() const { return name_; }

    void operator()(Args... args) const {
        ScreenOpenerLog::record({name_, {screen_opener_detail::describe(args)...}});
        if (!function_) {
            ScreenOpenerLog::reportUnset(name_);
            return;
        }
        // A copy: the opened screen may set openers again while it is built.
        Function function = function_;
        function(std::forward<Args>(args)...);
    }

  private:
    const char* name_;
    Function function_;
};

// Every screen or popup that another subsystem's screen opens, grouped by the subsystem that
// builds it. A screen pushed as a popup takes the screen it opens on as its first argument.
// Add an opener here when a screen first needs one; its own subsystem sets it at start-up.
struct ScreenOpeners {
    // Roosters, items and the gym.

    // Fight.

    // World: the town map, campaign, raid, dungeons, tournaments, tutorial.

    // Shop and economy.

    // ChestOpeningPopup in a scene of its own, pushed: the opening reply's "data", the chest
    // type and the id of the chest whose slot empties (-1 for none).
    ScreenOpener<const rapidjson::Value&, int, int> chestOpeningScene{"chestOpeningScene"};

    // Social, clans and account.

    static ScreenOpeners& get();
    // Every opener unset, the unset log and the recorder cleared (tests).
    static void reset();
};

}  // namespace Galdora
