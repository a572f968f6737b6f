/*
 * Carries a finished store operation through the engine's event system under one fixed name, so
 * listeners tell a purchase from a consumption by the type field.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/events/event.h"

namespace Galdora {

enum class InAppPurchaseEventType : int { PurchaseCompleted = 0, ConsumptionCompleted = 1 };

// The host's store finished a purchase or the consumption of one.
class InAppPurchaseEvent : public engine::EventCustom {
  public:
    static constexpr const char* kName = "in_app_purchase_event";

    // Takes the strings by value and moves them on, so a caller passing temporaries pays no
    // copies.
    InAppPurchaseEvent(std::string sku, std::string orderId, std::string token,
                       InAppPurchaseEventType type)
        : engine::EventCustom(kName),
          sku(std::move(sku)),
          orderId(std::move(orderId)),
          token(std::move(token)),
          type(type) {}

    std::string sku;
    std::string orderId;
    std::string token;
    InAppPurchaseEventType type;
};

}  // namespace Galdora
