/*
 * Reads server JSON into friend rows: the three plain records keep their defaults for absent
 * members, while the reference-counted entry is refused when a required member is missing.
 */
#include "game/social/friend_list_data.h"

#include <rapidjson/document.h>

#include "engine/base/ref_ptr.h"
#include "game/core/data/parser_helper.h"
#include "game/social/json_fields.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

}  // namespace

void NewFriendListData::init(const Json& json) {
    readIfPresent(json, "friendId", friendId);
    readIfPresent(json, "friendName", name);
}

void FriendRequestListData::init(const Json& json) {
    readIfPresent(json, "friendId", requesterId);
    readIfPresent(json, "friendName", requesterName);
}

void SearchedListData::init(const Json& json) {
    readIfPresent(json, "id", playerId);
    readIfPresent(json, "name", playerName);
}

FriendListEntry* FriendListEntry::create(const Json& json) {
    return engine::createRef(new FriendListEntry(),
                             [&](FriendListEntry* entry) { return entry->initJSON(json); });
}

bool FriendListEntry::initJSON(const Json& json) {
    const auto id = ParserHelper::tryGetValueByKey<long long>(json, "FriendId");
    const auto score = ParserHelper::tryGetValueByKey<int>(json, "Score");
    const auto name = ParserHelper::tryGetValueByKey<std::string>(json, "UserName");
    // All three are checked before any field is written, so a refused object leaves the entry at
    // its defaults.
    if (!id || !score || !name) {
        return false;
    }
    const Json* online = ParserHelper::findMember(json, "IsOnline");
    _friendId = *id;
    _score = *score;
    _userName = *name;
    // IsOnline is optional: a missing member, a null or the number 1 all count as offline, and
    // none of them makes the entry fail.
    _online = online && online->IsBool() && online->GetBool();
    _ready = true;
    return true;
}

}  // namespace Galdora
