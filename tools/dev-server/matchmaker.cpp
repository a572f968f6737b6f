#include "matchmaker.h"

#include <algorithm>

namespace devserver {

Matchmaker::Queued Matchmaker::request(const std::string& player, int64_t nextFightId) {
    leave(player);
    if (_waiting.empty()) {
        _waiting.push_back(player);
        return {};
    }
    Match match{nextFightId, _waiting.front(), player};
    _waiting.pop_front();
    _matches[match.fightId] = match;
    _matchOf[match.host] = match.fightId;
    _matchOf[match.guest] = match.fightId;
    return {match.fightId, match};
}

void Matchmaker::cancel(const std::string& player) {
    _waiting.erase(std::remove(_waiting.begin(), _waiting.end(), player), _waiting.end());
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
        _matchOf.erase(match->second.host == player ? match->second.guest : match->second.host);
        _matches.erase(match);
    }
    _matchOf.erase(standing);
}

}  // namespace devserver
