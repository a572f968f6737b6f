#include "game/shop/piggy_bank_manager.h"

namespace Galdora {

PiggyBankManager* PiggyBankManager::getInstance() {
    static PiggyBankManager instance;
    return &instance;
}

void PiggyBankManager::initConfig(const rapidjson::Value&) {}

}  // namespace Galdora
