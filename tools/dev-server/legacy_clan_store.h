#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The older clans, kept in memory: two clans to find and join (the Red Combs, id 501, whose
// war log the reply table holds, and the Blue Spurs, 502, who admit by request), and every
// clan the players found. Replies are {"msg", "Data"}, as the older clan screens read them.
class LegacyClanStore {
  public:
    static constexpr size_t kMemberLimit = 40;

    LegacyClanStore();

    // The reply of an older clan API ("clan_search", "clan_info", "clan_myclan", "clan_create",
    // "clan_edit", "clan_join", "clan_leave", "clan_action"), or nullopt for another API.
    // extraPath: what follows the API's address ("/501"); body: the request's JSON (null for
    // a GET); player: the session's player id text.
    std::optional<std::string> answer(const std::string& api, const std::string& extraPath,
                                      const rapidjson::Value& body, const std::string& player);

  private:
    enum Role : int { kLeader = 1, kCoLeader = 2, kPlainMember = 4 };
    struct Member {
        std::string player;
        int64_t rooster = 0;
        int role = kPlainMember;
        int level = 1;
        int score = 0;
    };
    struct Clan {
        int64_t id = 0;
        std::string name;
        std::string signature;
        int icon = 1;
        int permission = 1;
        int minLevel = 0;
        int race = 0;
        int city = 0;
        int wins = 0;
        std::vector<Member> members;
        std::vector<Member> pending;
    };

    std::string search(const std::string& text) const;
    std::string info(const std::string& extraPath, const std::string& player) const;
    std::string myClan(const std::string& extraPath, const std::string& player) const;
    std::string create(const rapidjson::Value& body, const std::string& player);
    std::string edit(const rapidjson::Value& body, const std::string& player);
    std::string join(const rapidjson::Value& body, const std::string& player);
    std::string leave(const std::string& player);
    std::string action(const rapidjson::Value& body, const std::string& player);

    Clan* clanOf(const std::string& player);
    const Clan* find(int64_t id) const;
    std::string record(const Clan& clan, const std::string& player) const;

    std::vector<Clan> _clans;
    int64_t _nextId = 3000000001;
};

}  // namespace devserver
