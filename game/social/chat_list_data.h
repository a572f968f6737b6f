#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

namespace Galdora {

// One line of the global chat (a type-1 message with "mt" 0), as the chat panel shows it.
class GlobalChatListData {
  public:
    GlobalChatListData();
    // False, with the record not to be shown, unless the line is global and its "msg" has the
    // text, the sender's name and the sender's id (decimal text).
    bool init(const rapidjson::Value& line);

    const std::string& getUserName() const { return _userName; }
    const std::string& getMessage() const { return _message; }
    int64_t getUserId() const { return _userId; }
    // Send time in server seconds; -1 when the line carries none.
    int64_t getTime() const { return _time; }
    // The clan of an invitation line: -1 and empty for a plain line.
    int64_t getClanId() const { return _clanId; }
    const std::string& getClanName() const { return _clanName; }

  private:
    std::string _userName = "Mr userName";
    std::string _message = "Its my message please read this and ...";
    int64_t _userId = 0;
    int64_t _time = 0;
    int64_t _clanId = -1;
    std::string _clanName;
};

// One line or notice of the clan chat: a type-1 line with "mt" 1, or a stored notice (2 join,
// 3 war confirmed, 5 leave) whose text is localized with the member's name.
class ChatListData {
  public:
    ChatListData() = default;
    // False unless the message has "msg" and, when it has a numeric "mt", that is 1.
    bool init(const rapidjson::Value& message);

    int getType() const { return _type; }
    const std::string& getFrom() const { return _from; }
    const std::string& getMessage() const { return _message; }
    int getLeagueId() const { return _leagueId; }
    // Send time in server seconds; -1 when the message carries none.
    int64_t getTime() const { return _time; }

  private:
    int _type = 1;
    std::string _from;
    std::string _message;
    int _leagueId = 0;
    int64_t _time = 0;
};

// One join request to the player's clan, as the clan tab of the chat lists it.
class GDClanJoinRequestListData {
  public:
    GDClanJoinRequestListData() = default;
    void reset();
    // True when the request names a player (id above 0).
    bool init(const rapidjson::Value& object);

    int64_t getId() const { return _id; }
    const std::string& getName() const { return _name; }
    int getScore() const { return _score; }
    int getLevel() const { return _level; }

  private:
    int64_t _id = -1;
    std::string _name;
    int _score = 0;
    int _level = 0;
};

// One join request to a legacy clan, as the older clan chat lists it.
class ClanJoinRequestListData {
  public:
    ClanJoinRequestListData() = default;
    // False unless "RoosterName" and "UserName" are texts.
    bool init(const rapidjson::Value& object);

    int getRoosterScore() const { return _roosterScore; }
    int64_t getRoosterId() const { return _roosterId; }
    const std::string& getRoosterName() const { return _roosterName; }
    const std::string& getUserName() const { return _userName; }
    int getRoosterLevel() const { return _roosterLevel; }

  private:
    int _roosterScore = 0;
    int64_t _roosterId = 0;
    std::string _roosterName;
    std::string _userName;
    int _roosterLevel = 0;
};

}  // namespace Galdora
