/*
 * Keeps one lazily created service object that stores its settings and, once started, the events
 * handed to it.
 */
#include "game/core/services/attribution_service.h"

#include <memory>

namespace Galdora {

namespace {
std::unique_ptr<AttributionService>& attributionServiceInstanceSlot() {
    static std::unique_ptr<AttributionService> instance;
    return instance;
}
}  // namespace

AttributionService* AttributionService::getInstance() {
    auto& instance = attributionServiceInstanceSlot();
    if (!instance) {
        instance.reset(new AttributionService());
    }
    return instance.get();
}

void AttributionService::destroyInstance() {
    // Pointers obtained from getInstance dangle after this; the next getInstance builds a new
    // object that is neither configured nor started.
    attributionServiceInstanceSlot().reset();
}

void AttributionService::configure(const std::string& appToken, const std::string& environment) {
    _appToken = appToken;
    _environment = environment;
}

void AttributionService::trackEvent(const AttributionEvent& event) {
    if (_started) {
        _events.push_back(event);
    }
}

}  // namespace Galdora
