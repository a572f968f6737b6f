#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace devserver {

// The queue of the online fight: pairs the players who ask for a fight, in the order they
// asked. The player who waited is the host. A player who asks again leaves whatever queue
// place or match it held (its phone gave up on that match) and is queued anew; the caller
// serialises the calls.
class Matchmaker {
  public:
    // The reply's fight id while the player waits for an opponent.
    static constexpr int64_t kSearching = -1;

    // A player's two roosters, in the order it chose them.
    using Team = std::pair<int64_t, int64_t>;
    struct Match {
        int64_t fightId = 0;
        std::string host;
        std::string guest;
        Team hostTeam;
        Team guestTeam;
        // The players whose commit of this fight was taken.
        std::set<std::string> committed;
    };
    enum class Commit { Taken, NotAPlayer, AlreadyCommitted };
    struct Queued {
        // kSearching, or the fight the player was paired into.
        int64_t fightId = kSearching;
        // The pairing to announce to both players.
        std::optional<Match> match;
    };

    // The player (id text) asks for a fight with its team; `nextFightId` is the id a new
    // pairing takes.
    Queued request(const std::string& player, Team team, int64_t nextFightId);
    // The player leaves the queue (a match already announced stands).
    void cancel(const std::string& player);
    // The pairing of the fight; nullopt for a fight this queue did not pair or that a player
    // left by asking again.
    std::optional<Match> matchOf(int64_t fightId) const;
    // The player commits the result of the fight: taken once per player of its pairing.
    Commit commit(int64_t fightId, const std::string& player);

  private:
    void leave(const std::string& player);

    // Players waiting, oldest first, with their teams.
    std::deque<std::pair<std::string, Team>> _waiting;
    std::map<int64_t, Match> _matches;
    // Player -> the fight of its standing match.
    std::map<std::string, int64_t> _matchOf;
};

}  // namespace devserver
