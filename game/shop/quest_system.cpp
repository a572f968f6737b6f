#include "game/shop/quest_system.h"

namespace Galdora {

QuestSystem* QuestSystem::getInstance() {
    static QuestSystem instance;
    return &instance;
}

bool QuestSystem::initBaseQuests(const rapidjson::Value& data) {
    return data.IsObject() && data.HasMember("quests");
}

}  // namespace Galdora
