#pragma once

#include <rapidjson/document.h>

#include <string>

namespace Galdora {

// An announcement of the game server for players whose best rooster is within a level range,
// shown once per player on this phone.
class ServerMessage {
  public:
    ServerMessage() = default;
    explicit ServerMessage(const rapidjson::Value& json) { init(json); }
    virtual ~ServerMessage() = default;

    // Takes each member that is present with the right type; the others keep their defaults.
    bool init(const rapidjson::Value& json);

    // Whether the message is still to be shown to the logged-in player now. False outside the
    // level range. When it was shown before, the show counter is raised and the answer is
    // false; when not, true, and the caller raises the counter once it has shown it
    // (markShown).
    bool showMessage() const;
    void markShown() const;

    // "ServerMessage_<player>_<id>" with the low 32 bits of the player id as a signed number.
    std::string getCounterKey() const;

    int id = -1;
    int startLevel = -999999;
    int endLevel = 999999;
    bool enabled = false;
    std::string content;
    std::string title;
    std::string link;
    std::string image;
};

}  // namespace Galdora
