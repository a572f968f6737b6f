/*
 * Creates the analytics service on first use and files each event in the list for its type. Events
 * pass through record, which drops them until initialize has run, so initialize must come first.
 */
#include "game/core/services/analytics_service.h"

#include <memory>

namespace Galdora {

namespace {
std::unique_ptr<AnalyticsService>& analyticsServiceInstanceSlot() {
    static std::unique_ptr<AnalyticsService> instance;
    return instance;
}
}  // namespace

AnalyticsService* AnalyticsService::getInstance() {
    auto& instance = analyticsServiceInstanceSlot();
    if (!instance) {
        instance.reset(new AnalyticsService());
    }
    return instance.get();
}

// The next getInstance builds a new, uninitialized service with empty event lists; pointers handed
// out before this call dangle.
void AnalyticsService::destroyInstance() {
    analyticsServiceInstanceSlot().reset();
}

void AnalyticsService::initialize(const std::string& gameKey, const std::string&) {
    // The secret key signs what the real service sends; it is never kept or shown here.
    _gameKey = gameKey;
    _initialized = true;
}

void AnalyticsService::addResourceEvent(const ResourceEvent& event) {
    record(_resourceEvents, event);
}

void AnalyticsService::addDesignEvent(const DesignEvent& event) {
    record(_designEvents, event);
}

void AnalyticsService::addProgressionEvent(const ProgressionEvent& event) {
    record(_progressionEvents, event);
}

void AnalyticsService::addBusinessEvent(const BusinessEvent& event) {
    record(_businessEvents, event);
}

}  // namespace Galdora
