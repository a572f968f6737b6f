#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace devserver {

// The queue of the online fight: pairs the players who ask for a fight, in the order they
// asked. The player who waited is the host. A player who asks again leaves whatever queue
// place or match it held (its phone gave up on that match) and is queued anew; the caller
// serialises the calls.
class Matchmaker {
  public:
    // The reply's fight id while the player waits for an opponent.
    static constexpr int64_t kSearching = -1;

    struct Match {
        int64_t fightId = 0;
        std::string host;
        std::string guest;
    };
    struct Queued {
        // kSearching, or the fight the player was paired into.
        int64_t fightId = kSearching;
        // The pairing to announce to both players.
        std::optional<Match> match;
    };

    // The player (id text) asks for a fight; `nextFightId` is the id a new pairing takes.
    Queued request(const std::string& player, int64_t nextFightId);
    // The player leaves the queue (a match already announced stands).
    void cancel(const std::string& player);
    // The pairing of the fight; nullopt for a fight this queue did not pair or that a player
    // left by asking again.
    std::optional<Match> matchOf(int64_t fightId) const;

  private:
    void leave(const std::string& player);

    std::deque<std::string> _waiting;
    std::map<int64_t, Match> _matches;
    // Player -> the fight of its standing match.
    std::map<std::string, int64_t> _matchOf;
};

}  // namespace devserver
