#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Galdora {

enum class ResourceFlowType : int { Source = 1, Sink = 2 };
enum class ProgressionStatus : int { Start = 1, Complete = 2, Fail = 3 };

// A change of an in-game currency: gained (source) or spent (sink, negative amounts as given).
struct ResourceEvent {
    ResourceFlowType flowType = ResourceFlowType::Source;
    std::string currency;
    float amount = 0;
    std::string itemType;
    std::string itemId;
    bool operator==(const ResourceEvent&) const = default;
};

// A named step of the player, "part:part:part", with an optional value.
struct DesignEvent {
    std::string eventId;
    std::optional<float> value;
    bool operator==(const DesignEvent&) const = default;
};

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01;
    std::string progression02;
    std::string progression03;
    std::optional<int> score;
    bool operator==(const ProgressionEvent&) const = default;
};

// A real-money purchase; amount in the currency's smallest unit.
struct BusinessEvent {
    std::string currency;
    int amount = 0;
    std::string itemType;
    std::string itemId;
    std::string cartType;
    bool operator==(const BusinessEvent&) const = default;
};

// The game analytics service behind its published calls: initialisation with the game key and
// the secret key, then design, progression, resource and business events. This stand-in sends
// nothing; it keeps the events for tests to read. Events before initialize are not delivered.
class AnalyticsService {
  public:
    static AnalyticsService* getInstance();
    static void destroyInstance();

    void initialize(const std::string& gameKey, const std::string& secretKey);
    bool isInitialized() const { return _initialized; }
    const std::string& getGameKey() const { return _gameKey; }

    void addResourceEvent(const ResourceEvent& event);
    void addDesignEvent(const DesignEvent& event);
    void addProgressionEvent(const ProgressionEvent& event);
    void addBusinessEvent(const BusinessEvent& event);

    const std::vector<ResourceEvent>& getResourceEvents() const { return _resourceEvents; }
    const std::vector<DesignEvent>& getDesignEvents() const { return _designEvents; }
    const std::vector<ProgressionEvent>& getProgressionEvents() const { return _progressionEvents; }
    const std::vector<BusinessEvent>& getBusinessEvents() const { return _businessEvents; }

  private:
    AnalyticsService() = default;

    template <class Event>
    void record(std::vector<Event>& events, const Event& event) {
        if (_initialized) {
            events.push_back(event);
        }
    }

    bool _initialized = false;
    std::string _gameKey;
    std::vector<ResourceEvent> _resourceEvents;
    std::vector<DesignEvent> _designEvents;
    std::vector<ProgressionEvent> _progressionEvents;
    std::vector<BusinessEvent> _businessEvents;
};

}  // namespace Galdora
