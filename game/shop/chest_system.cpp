#include "game/shop/chest_system.h"

namespace Galdora {

ChestSystem* ChestSystem::getInstance() {
    static ChestSystem instance;
    return &instance;
}

void ChestSystem::openOfferChestImmediately(const rapidjson::Value&, int) {}

void ChestSystem::resetOffer() {}

}  // namespace Galdora
