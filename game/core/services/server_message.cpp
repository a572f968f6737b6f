/*
 * Fills an announcement from JSON and decides from the level range and a stored counter whether to
 * show it. The counter key contains the message id, so init must come before showMessage and
 * markShown. After showMessage answers true, the caller's markShown is what makes later calls
 * answer false.
 */
#include "game/core/services/server_message.h"

#include <algorithm>
#include <climits>

#include "engine/storage/key_value_store.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

template <class T>
void take(const rapidjson::Value& json, const char* key, T& field) {
    if (auto value = ParserHelper::tryGetValueByKey<T>(json, key)) {
        field = *std::move(value);
    }
}

int storedCounter(const std::string& key) {
    return engine::KeyValueStore::getInstance()->getIntegerForKey(key, 0);
}

}  // namespace

bool ServerMessage::init(const rapidjson::Value& json) {
    take(json, "id", id);
    take(json, "startLevel", startLevel);
    take(json, "endLevel", endLevel);
    if (json.IsObject()) {
        // Only a JSON true enables the message; 1, "true" or a missing member gives false.
        const auto enable = json.FindMember("isEnable");
        enabled = enable != json.MemberEnd() && enable->value.IsTrue();
    }
    take(json, "content", content);
    take(json, "title", title);
    take(json, "link", link);
    take(json, "image", image);
    return true;
}

std::string ServerMessage::getCounterKey() const {
    // Player id 3000000000 becomes -1294967296 in the key. Changing this conversion would orphan
    // stored counters and show old messages again.
    const auto player = static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(UserSystem::getInstance()->playerId)));
    return "ServerMessage_" + std::to_string(player) + "_" + std::to_string(id);
}

bool ServerMessage::showMessage() const {
    const int level = ServiceHooks::get().maxRoosterLevel();
    // Both ends are inclusive: a range of 5 to 10 admits levels 5 and 10.
    if (level < startLevel || level > endLevel) {
        return false;
    }
    if (storedCounter(getCounterKey()) == 0) {
        return true;
    }
    markShown();
    return false;
}

void ServerMessage::markShown() const {
    const std::string key = getCounterKey();
    // The cap lets the sum reach INT_MAX but never overflow.
    const int counter = std::min(storedCounter(key), INT_MAX - 1);
    engine::KeyValueStore::getInstance()->setIntegerForKey(key, counter + 1);
}

}  // namespace Galdora
