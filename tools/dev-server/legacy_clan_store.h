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
// Each change that other members must hear of leaves socket messages to push (takePushes).
class LegacyClanStore {
  public:
    // One socket message ("clan_message") for one player.
    struct Push {
        std::string player;
        // {"type": n, "content": {...}}
        std::string message;
    };

    static constexpr size_t kMemberLimit = 40;
    // A clan war lasts an hour from the moment it is asked for; the next may start 10 min after.
    static constexpr int64_t kWarSeconds = 3600;
    static constexpr int64_t kCoolDownSeconds = 600;

    LegacyClanStore();

    // The reply of an older clan API ("clan_search", "clan_info", "clan_myclan", "clan_create",
    // "clan_edit", "clan_join", "clan_leave", "clan_action", and the war's "clan_war",
    // "clan_leaveQueue", "clan_map", "user_rooster", and "fight_begin" of "FightType" 5, an
    // attack of the war), or nullopt for another API or another fight.
    // extraPath: what follows the API's address ("/501"); body: the request's JSON (null for
    // a GET); player: the session's player id text.
    std::optional<std::string> answer(const std::string& api, const std::string& extraPath,
                                      const rapidjson::Value& body, const std::string& player);
    // Records a "gdfight_clan_commit" of an attack this store began: its result goes into the
    // war map. False for any other fight (or one already committed).
    bool commitFight(const rapidjson::Value& body, const std::string& player);
    // The socket messages of the changes so far, oldest first; the store forgets them.
    std::vector<Push> takePushes();
    // Unix seconds of the store's clock (the process clock unless a test sets it).
    void setClock(int64_t (*now)()) { _now = now; }

  private:
    enum Role : int { kLeader = 1, kCoLeader = 2, kPlainMember = 4 };
    struct Member {
        std::string player;
        int64_t rooster = 0;
        int role = kPlainMember;
        int level = 1;
        int score = 0;
    };
    // One attack of a war, begun by the player with the attacker against the defender; a fight
    // never committed counts as lost.
    struct WarFight {
        int64_t fightId = 0;
        std::string player;
        int64_t attacker = 0;
        int64_t defender = 0;
        bool won = false;
        bool committed = false;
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
        // The clan's war: its opponent (0: none), start, end, and when the next may start.
        int64_t opponent = 0;
        int64_t warStart = 0;
        int64_t warEnd = 0;
        int64_t coolDown = 0;
        // The attacks of the clan's roosters in the current war.
        std::vector<WarFight> fights;
    };

    std::string search(const std::string& text) const;
    std::string info(const std::string& extraPath, const std::string& player) const;
    std::string myClan(const std::string& extraPath, const std::string& player) const;
    std::string create(const rapidjson::Value& body, const std::string& player);
    std::string edit(const rapidjson::Value& body, const std::string& player);
    std::string join(const rapidjson::Value& body, const std::string& player);
    std::string leave(const std::string& player);
    std::string action(const rapidjson::Value& body, const std::string& player);

    std::string startWar(const std::string& player);
    std::string warMap(const std::string& extraPath, const std::string& player);
    std::string opponentRooster(const std::string& extraPath, const std::string& player);
    std::string beginFight(const rapidjson::Value& body, const std::string& player);
    // 1 no war, 3 a war under way; a war whose end has passed is over.
    int warStatus(const Clan& clan) const;

    Clan* clanOf(const std::string& player);
    const Clan* find(int64_t id) const;
    std::string record(const Clan& clan, const std::string& player) const;
    // Attacks the rooster made in the clan's current war, and the times the attacking clan beat
    // the (opponent) rooster.
    static int fightsOf(const Clan& clan, int64_t rooster);
    static int beatenCount(const Clan& attackers, int64_t rooster);
    // Queues the message of the type for every member of the clan but `except`.
    void pushToMembers(const Clan& clan, int type, const std::string& content,
                       const std::string& except = "");

    std::vector<Clan> _clans;
    int64_t (*_now)() = nullptr;
    int64_t _nextId = 3000000001;
    int64_t _nextFightId = 8000000000001;
    std::vector<Push> _pushes;
};

}  // namespace devserver
