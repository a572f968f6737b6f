#include "game/shop/live_ops_system.h"

namespace Galdora {

LiveOpsSystem* LiveOpsSystem::getInstance() {
    static LiveOpsSystem instance;
    return &instance;
}

void LiveOpsSystem::init(const rapidjson::Value&) {}

}  // namespace Galdora
