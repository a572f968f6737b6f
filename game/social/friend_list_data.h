#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

#include "engine/base/ref.h"

namespace Galdora {

// One friend of the friends list ("user_friends"): "friendId" read only when a number,
// "friendName" only when a string.
struct NewFriendListData {
    std::string name;
    int64_t friendId = -1;
    void init(const rapidjson::Value& json);
};

// One friend request waiting for the player ("social_friend_pending").
struct FriendRequestListData {
    int64_t requesterId = -1;
    std::string requesterName;
    void init(const rapidjson::Value& json);
};

// One player found by a search ("search_friend").
struct SearchedListData {
    int64_t playerId = 0;
    std::string playerName;
    void init(const rapidjson::Value& json);
};

// The friend an add-friend reply names: its "FriendId", "Score" and "UserName" are required,
// "IsOnline" is true only for JSON true.
class FriendListEntry : public engine::Ref {
  public:
    // Null when the object lacks a required member or has one of the wrong type.
    static FriendListEntry* create(const rapidjson::Value& json);
    virtual bool initJSON(const rapidjson::Value& json);

    const std::string& getUserName() const { return _userName; }
    int getScore() const { return _score; }
    int64_t getFriendId() const { return _friendId; }
    bool isOnline() const { return _online; }

  private:
    FriendListEntry() = default;
    std::string _userName;
    int _score = 0;
    int64_t _friendId = 0;
    bool _online = false;
    bool _ready = false;
};

}  // namespace Galdora
