#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/data/custom_socket_event.h"
#include "game/fight/online/fight_link.h"

namespace Galdora {

// How one phone agrees on an online fight with the other once the server paired them: the
// match message names the fight and the host; the phone then sends its begin check every
// 0.8 s (the host's carries the ring background it drew) until it hears the other phone's,
// answers with one more check and is done. After GameConfigs 137 seconds without hearing one
// it asks to be queued again.
//
// It holds no screen: the matchmaking popup feeds it the socket's fight messages and its frame
// time, and gives it the phone's link to send on and the queue request to repeat.
class OnlineFightMatch {
  public:
    static constexpr float kBeginCheckSeconds = 0.8f;
    // GameConfigs numbers: the number of ring backgrounds, and the seconds a begin check
    // waits for the other phone's before the player is queued again.
    static constexpr int kBackgroundCountConfig = 135;
    static constexpr int kRequeueConfig = 137;
    static constexpr const char* kSendEvent = "send_to_fight";

    // What both phones agreed on.
    struct Agreement {
        int64_t fightId = 0;
        int64_t hostUserId = 0;
        int backgroundType = 0;
        bool operator==(const Agreement&) const = default;
    };

    // The link names the local player and sends the checks; it must outlive the match.
    // requeue sends the queue request again and must call queued().
    OnlineFightMatch(FightLink& link, std::function<void()> requeue);

    // The queue request went out: no begin check runs and no background is chosen.
    void queued();
    // A fight message of the socket: type 14 may be the match message, type 15 the other
    // phone's begin check. The agreement once the other phone's check confirmed the match;
    // then one more check has been sent. Anything else is ignored.
    std::optional<Agreement> hear(SocketEventType type, const std::string& message);
    // The frame's time while the begin check runs.
    void update(float dt);

    // The begin check this phone sends: {"FightId", "PayLoad": {"BeginSender", and
    // "BackgroundType" from the host only}}. The host draws its background first if it has
    // none yet.
    std::string beginCheck();

    bool isMatched() const { return _matched; }
    bool isValidating() const { return _validating; }
    bool isHost() const { return _hostUserId == _link.getLocalUserId(); }
    int64_t getFightId() const { return _fightId; }
    int64_t getHostUserId() const { return _hostUserId; }
    int getBackgroundType() const { return _backgroundType; }

  private:
    void sendBeginCheck();

    FightLink& _link;
    std::function<void()> _requeue;
    bool _matched = false;
    bool _validating = false;
    int64_t _fightId = 0;
    int64_t _hostUserId = 0;
    int _backgroundType = 0;
    // Seconds since the last begin check, and since validating began or was last requeued.
    float _validationTimer = 0;
    float _requeueTimer = 0;
};

}  // namespace Galdora
