#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Galdora {

// One event of the attribution service: its six-character token, with a revenue when the
// event reports a purchase.
struct AttributionEvent {
    struct Revenue {
        double amount = 0;
        std::string currency;
        bool operator==(const Revenue&) const = default;
    };
    std::string token;
    std::optional<Revenue> revenue;
    bool operator==(const AttributionEvent&) const = default;
};

// The attribution service behind its published calls: configure with the app token and an
// environment, event buffering, start, events, pause and resume. This stand-in sends nothing;
// it keeps what it was told for tests to read. Events tracked before start are not delivered.
class AttributionService {
  public:
    static constexpr const char* kProductionEnvironment = "production";

    static AttributionService* getInstance();
    static void destroyInstance();

    void configure(const std::string& appToken, const std::string& environment);
    void setEventBufferingEnabled(bool enabled) { _eventBuffering = enabled; }
    void start() { _started = true; }
    void trackEvent(const AttributionEvent& event);
    void onPause() { _paused = true; }
    void onResume() { _paused = false; }

    const std::string& getAppToken() const { return _appToken; }
    const std::string& getEnvironment() const { return _environment; }
    bool isEventBufferingEnabled() const { return _eventBuffering; }
    bool isStarted() const { return _started; }
    bool isPaused() const { return _paused; }
    // Delivered events, in order.
    const std::vector<AttributionEvent>& getEvents() const { return _events; }

  private:
    AttributionService() = default;

    std::string _appToken;
    std::string _environment;
    bool _eventBuffering = false;
    bool _started = false;
    bool _paused = false;
    std::vector<AttributionEvent> _events;
};

}  // namespace Galdora
