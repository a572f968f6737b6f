/*
 * Keeps a queue of waiting players and the matches made from it. A request first drops what the
 * player held, then either queues the player or pairs it with the one who has waited longest. A
 * player therefore waits or has a standing match, not both.
 */
#include "matchmaker.h"

#include <algorithm>

namespace devserver {

Matchmaker::Queued Matchmaker::request(const std::string& player, Team team, int64_t nextFightId) {
    // Must come first, or a player asking twice could be paired with itself.
    leave(player);
    if (_waiting.empty()) {
        _waiting.emplace_back(player, team);
        // The default result carries kSearching and no match.
        return {};
    }
    Match match;
    match.fightId = nextFightId;
    match.host = _waiting.front().first;
    match.hostTeam = _waiting.front().second;
    match.guest = player;
    match.guestTeam = team;
    _waiting.pop_front();
    _matches[match.fightId] = match;
    _matchOf[match.host] = match.fightId;
    _matchOf[match.guest] = match.fightId;
    return {match.fightId, match};
}

void Matchmaker::cancel(const std::string& player) {
    _waiting.erase(std::remove_if(_waiting.begin(), _waiting.end(),
                                  [&](const auto& waiting) { return waiting.first == player; }),
                   _waiting.end());
}

Matchmaker::Commit Matchmaker::commit(int64_t fightId, const std::string& player) {
    const auto found = _matches.find(fightId);
    if (found == _matches.end() ||
        (found->second.host != player && found->second.guest != player)) {
        return Commit::NotAPlayer;
    }
    // Inserting into the set fails for a player already in it, which marks the repeat.
    return found->second.committed.insert(player).second ? Commit::Taken : Commit::AlreadyCommitted;
}

std::optional<Matchmaker::Match> Matchmaker::matchOf(int64_t fightId) const {
    const auto found = _matches.find(fightId);
    if (found == _matches.end()) {
        return std::nullopt;
    }
    return found->second;
}

void Matchmaker::leave(const std::string& player) {
    cancel(player);
    const auto standing = _matchOf.find(player);
    if (standing == _matchOf.end()) {
        return;
    }
    const auto match = _matches.find(standing->second);
    if (match != _matches.end()) {
        // The opponent's entry goes too, and before the match that names it is erased.
        _matchOf.erase(match->second.host == player ? match->second.guest : match->second.host);
        _matches.erase(match);
    }
    _matchOf.erase(standing);
}

}  // namespace devserver
