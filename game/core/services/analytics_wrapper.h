#pragma once

#include <map>
#include <string>

namespace Galdora {

// The game's event names on the attribution service. Each edition (the options' flavour) has
// its own table from name to event token; a name outside the current table sends nothing.
// The tokens and the app token are build settings: "attributionAppToken<flavour>" and
// "attributionEvent<flavour>.<name>" among the analytics tokens.
class AnalyticsWrapper {
  public:
    // Name -> token of the current edition; filled by initialize, only read afterwards.
    static inline std::map<std::string, std::string> eventTokenTable;

    // Once at start-up, after the options: fills the table, starts the game analytics service
    // and configures and starts the attribution service (production, event buffering on).
    static void initialize();
    static void trackEvent(const std::string& name);
    // As trackEvent, with the revenue of a purchase.
    static void trackRevenueEvent(const std::string& name, const std::string& currency,
                                  double amount);
    static void onPause();
    static void onResume();

    // The build-setting names of the tokens.
    static std::string appTokenSetting(int flavour);
    static std::string eventTokenSetting(int flavour, const std::string& name);

    // Empties the table (tests).
    static void reset() { eventTokenTable.clear(); }

  private:
    // The token of the name in the current table; empty when it has none.
    static std::string tokenFor(const std::string& name);
};

}  // namespace Galdora
