#pragma once

#include <rapidjson/document.h>

namespace Galdora {

// The player's chests and the one-time offer chest. A stand-in that keeps nothing until the
// shop subsystem brings the chests; the purchase confirmation calls it.
class ChestSystem {
  public:
    static ChestSystem* getInstance();

    // Opens the chest of a bought offer package at once, with the confirmation's "data".
    void openOfferChestImmediately(const rapidjson::Value& data, int chestType);
    // Drops the one-time offer after the offer package was bought.
    void resetOffer();

  private:
    ChestSystem() = default;
};

}  // namespace Galdora
