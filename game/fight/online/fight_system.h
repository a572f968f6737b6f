#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/core/data/custom_socket_event.h"
#include "game/fight/online/fight_event.h"
#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

class FightLink;
class FightSession;

// Carries the events of the running online fight between the two phones. It owns the
// FightSession, numbers and queues the events the session produces, sends the head of that
// queue again every 0.4 s until the other phone echoes it back, hears the other phone's events,
// applies each one once and echoes it. A phone applies its own event only when the echo comes
// back, so both phones apply every event in the order of its sender's queue.
//
// Only events of the running fight from its two players are taken: the message's "FightId"
// must be the session's, its sender the local player or the opponent (the host when this phone
// is the client; otherwise the first other sender of this fight, unless set beforehand).
class FightSystem {
  public:
    static constexpr const char* kSendEvent = "send_to_fight";
    static constexpr const char* kInboundKey = "fight_system_update_inbound";
    // Events waiting to be applied, at most; a fight's turn holds a handful.
    static constexpr size_t kMaxInbound = 64;
    static constexpr const char* kOutboundKey = "fight_system_update_outbound";
    static constexpr float kInboundInterval = 0.1f;
    static constexpr float kOutboundInterval = 0.4f;

    // The game's one instance, on the phone's own link; made on first use.
    static FightSystem* getInstance();
    // Finalizes and drops the instance (tests and logout).
    static void destroyInstance();

    // A fight system on its own link (tests run two phones in one process).
    explicit FightSystem(std::unique_ptr<FightLink> link);
    ~FightSystem();
    FightSystem(const FightSystem&) = delete;
    FightSystem& operator=(const FightSystem&) = delete;

    // Takes the fight (an earlier one is dropped), clears stopped and the lists, tells the
    // fight whether this phone hosts, starts hearing the socket and schedules the two updates.
    void initiateFight(std::unique_ptr<FightSession> fight, int64_t hostUserId);
    // The fight entry's hand-over: a session for the begin reply's "data" ("firstRooster",
    // "secondRooster" as the local team, "opponentFirstRooster", "opponentSecondRooster"),
    // the races of the player's two roosters, then initiateFight. False, with nothing changed,
    // when a team cannot be built.
    bool initiateFromBeginReply(const rapidjson::Value& data, int64_t fightId, int64_t hostUserId);
    // The fight's fighters free their drawings and it is dropped; stops hearing the socket,
    // unschedules the updates and empties the lists.
    void finalizeFight();

    bool isHost() const;
    // Numbers the event (positive on the host, negative on the client), signs it with the
    // local player and appends it to the outbound queue.
    void queueOutboundEvent(FightEvent event);
    // Sends the event in its envelope under "send_to_fight".
    void emitEvent(const FightEvent& event);
    // A socket message: a type-14 message of the running fight is queued inbound.
    void receiveSocketMessage(SocketEventType type, const std::string& text);
    // Applies at most one inbound event.
    void updateInbound(float dt);
    // Sends the head of the outbound queue.
    void updateOutbound(float dt);
    // Applies one event to the fight; true when the fight took it (or already had).
    bool handleEvent(const FightEvent& event, bool ownEvent);

    FightSession* getFight() const { return _fight.get(); }
    // The socket's fight messages reach this system.
    bool isListening() const;
    FightLink& getLink() const { return *_link; }
    int64_t getLocalUserId() const;
    bool isSocketRegistered() const;
    int64_t getHostUserId() const { return _hostUserId; }
    // The opponent's player id; 0 until known.
    int64_t getOpponentUserId() const { return _opponentUserId; }
    void setOpponentUserId(int64_t userId) { _opponentUserId = userId; }
    // Set once the commit has been answered: socket messages are ignored, no second commit.
    bool getStopped() const { return _stopped; }
    void setStopped(bool stopped) { _stopped = stopped; }
    Race getFirstRoosterRace() const { return _firstRoosterRace; }
    void setFirstRoosterRace(Race race) { _firstRoosterRace = race; }
    Race getSecondRoosterRace() const { return _secondRoosterRace; }
    void setSecondRoosterRace(Race race) { _secondRoosterRace = race; }
    int getEventCounter() const { return _eventCounter; }
    const std::deque<FightEvent>& getInbound() const { return _inbound; }
    const std::deque<FightEvent>& getOutbound() const { return _outbound; }
    const std::vector<int>& getHandledEventIds() const { return _handledEventIds; }

  private:
    void removeInbound(int eventId);
    void removeOutbound(int eventId);
    void markHandled(int eventId);
    bool isHandled(int eventId) const;

    std::unique_ptr<FightLink> _link;
    std::unique_ptr<FightSession> _fight;
    int _eventCounter = 0;
    int64_t _hostUserId = 0;
    int64_t _opponentUserId = 0;
    std::deque<FightEvent> _inbound;
    std::deque<FightEvent> _outbound;
    std::vector<int> _handledEventIds;
    Race _firstRoosterRace = 0;
    Race _secondRoosterRace = 0;
    bool _stopped = false;
};

}  // namespace Galdora
