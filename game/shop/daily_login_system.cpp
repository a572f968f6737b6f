#include "game/shop/daily_login_system.h"

namespace Galdora {

DailyLoginSystem* DailyLoginSystem::getInstance() {
    static DailyLoginSystem instance;
    return &instance;
}

bool DailyLoginSystem::initDailyRewards(const rapidjson::Value&) {
    return true;
}

bool DailyLoginSystem::initDailyChainRewards(const rapidjson::Value&, double) {
    return true;
}

}  // namespace Galdora
