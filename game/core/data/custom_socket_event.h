#pragma once

#include <rapidjson/document.h>

#include <string>
#include <utility>

#include "engine/events/event.h"

namespace Galdora {

// The integer "type" of a socket message. The server may send values that have no name here;
// they reach the listeners all the same.
enum class SocketEventType : int {
    ChatMessage = 1,
    // A join request of the player to a legacy clan was accepted.
    JoinRequestAccepted = 2,
    ClanWarDatesChanged = 3,
    ClanJoinAccepted = 4,
    // A member left the clan (the player too).
    ClanMemberLeft = 5,
    ClanMemberJoined = 7,
    // Card donations: a member asks for cards, or cards were given to a request.
    ClanDonationRequest = 8,
    ClanDonationGift = 9,
    ClanMapChanged = 10,
    // A fight of the clan war ended.
    ClanWarFightEnded = 11,
    KickedFromClan = 12,
    ClanRoleChanged = 13,
    // Online fight: matching and relay, and the start of a fight.
    FightMessage = 14,
    FightStart = 15,
    // Posted by the game itself after the player joined a clan.
    JoinedClan = 30,
    Pong = 100,
};

// One message of the socket server, as the JSON text it arrived as (a message sent as a JSON
// string is carried decoded) and its type.
class CustomSocketEvent : public engine::EventCustom {
  public:
    static constexpr const char* kName = "socket_event";

    CustomSocketEvent(std::string message, SocketEventType type)
        : engine::EventCustom(kName), message(std::move(message)), type(type) {}

    // Parses the message into document, which is emptied to an object first. False, with the
    // document flagged as failed, when the text does not parse; never throws.
    bool getMessageParsed(rapidjson::Document& document) const;

    std::string message;
    SocketEventType type;
};

}  // namespace Galdora
