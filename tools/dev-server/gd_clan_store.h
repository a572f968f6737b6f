#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The clan a player is a member of, as the store knows it.
struct ClanOfPlayer {
    int64_t clanId = 0;
    std::string clanName;
    // 0 leader, 1 co-leader, 2 soldier.
    int role = 2;
    // The player's name in the store.
    std::string playerName;
};

// The clans of the current clan screens, kept in memory while the server runs, from the data
// folder's "gd_clans.json" (clans, the players the store knows by name, the faction standings).
// Replies are {"msg", "data"} as the clan screens read them. Every change of a clan comes with
// the socket messages its members are told (types 3 to 13), which the caller hands to the
// socket stand-in; the player who asked gets the reply, not the message.
// Not locked: the caller serialises calls (the dev server holds its lock).
class GDClanStore {
  public:
    static constexpr const char* kFileName = "gd_clans.json";
    static constexpr size_t kMemberLimit = 40;
    static constexpr size_t kPendingLimit = 100;
    // A war: preparation, the war itself, then the cooldown before the next. The data file's
    // "warPreparationSeconds" may set another preparation (0 to an hour; a test's war begins
    // at once).
    static constexpr int64_t kPreparationSeconds = 600;
    static constexpr int64_t kMaxPreparationSeconds = 3600;
    // A won war fight adds this to the member's score.
    static constexpr int kWarWinScore = 25;
    static constexpr int64_t kWarSeconds = 3600;
    static constexpr int64_t kCoolDownSeconds = 3600;
    // A card donation request stays open this long.
    static constexpr int64_t kDonationSeconds = 8 * 3600;

    // One socket message for one registered player: "clan_message" with that JSON object.
    struct Push {
        std::string playerId;
        std::string message;
    };
    struct Answer {
        std::string reply;
        std::vector<Push> pushes;
        // The reply's "msg", for the log.
        std::string msg = "OK";
    };

    // An empty store (no clans) when the folder has no "gd_clans.json"; nullopt, with `error`
    // set, when the file is not JSON or a clan in it does not read.
    static std::optional<GDClanStore> loadFromDirectory(const std::string& directory,
                                                        std::string& error);

    // The reply of a clan API of the current clans ("gdclan_detail", "gdclan_mapinfo",
    // "gdclan_leaderboard_score", "gdclan_search", "gdclan_create", "gdclan_edit",
    // "gdclan_join", "gdclan_leave", "gdclan_accept", "gdclan_reject", "gdclan_pending",
    // "gdclan_changerole", "gdclan_war", "gdclan_queue_cancel", "gdclan_war_map",
    // "gdclan_war_claim_reward", "gdclan_faction_claim_reward", "gdclan_donate_request",
    // "gdclan_donate_response", "user_report"), or nullopt for another API.
    // clanIdQuery: the request's "clanId" query parameter ("gdclan_detail"); body: the request's
    // JSON (null for a GET); player: the session's player id text.
    std::optional<Answer> answer(const std::string& api, const std::string& clanIdQuery,
                                 const rapidjson::Value& body, const std::string& player);

    // A clan war fight the player begins (the "gdfight_clan_begin" body, {"roosterId",
    // "opponentId"}) under the fight id the server gave it. It counts only in the war phase of
    // the player's clan, against a war member of the opponent the player may still attack;
    // false (nothing kept) otherwise.
    bool beginWarFight(const std::string& player, const rapidjson::Value& body, int64_t fightId);
    // A committed war fight: the member's war score after it, the score it won, and the
    // messages to the members.
    struct FightResult {
        int memberScore = 0;
        int scoreWon = 0;
        std::vector<Push> pushes;
    };
    // The result of a fight begun so ("gdfight_clan_commit", {"fightId", "winner", ...}) goes
    // into the war map of both clans, once; a win adds kWarWinScore to the member's score and
    // its war score (its "deltaScore"); the
    // other members of both clans are told with a type-11 message. nullopt for another fight
    // or a second commit.
    std::optional<FightResult> commitWarFight(const std::string& player,
                                              const rapidjson::Value& body);
    // The member's score in its clan (0 without a clan), for a clan fight that did not count.
    int memberScore(const std::string& player);

    // The clan the player is a member of; nullopt without one (also while a join request
    // waits: such a player hears nothing of the clan).
    std::optional<ClanOfPlayer> clanOf(const std::string& player) const;
    // The login's clan id: the member's clan, else the clan its join request waits for, else -1.
    int64_t loginClanId(const std::string& player) const;
    // The name the store gives the player ("Player <id>" for one the data does not name).
    std::string playerName(const std::string& player) const;

  private:
    struct Member {
        int64_t id = 0;
        std::string name;
        int level = 1;
        int score = 0;
        int role = 2;
        // The score its fights won in the current war.
        int warScore = 0;
        bool warInclude = true;
        // The member's open card donation request: item, expiry, cards received, and how
        // many each member gave to it.
        int donateShopItemId = -1;
        int64_t donateExpireDate = 0;
        int donateCount = 0;
        std::map<int64_t, int> givenBy;
    };
    // One fight of a war: an attacker of the clan against a member of its opponent.
    struct WarFight {
        int64_t attacker = 0;
        int64_t defender = 0;
        // 1 the attacker won, 2 the attacker lost (the fight records' "status").
        int status = 0;
    };
    struct Clan {
        int64_t id = 0;
        std::string name;
        std::string signature;
        int faction = 2;
        int region = 120;
        int flag = 1;
        int permission = 0;
        int minLevel = 0;
        int level = 1;
        int xp = 0;
        std::vector<Member> members;
        std::vector<Member> pending;
        // Preparation end, war end, cooldown end; empty before the first war.
        std::vector<int64_t> warTimes;
        int64_t opponent = 0;
        // The fights its members made in the current war.
        std::vector<WarFight> warFights;
        bool warRewarded = false;
        bool queued = false;
        // Always waits in the war queue (a clan of the data for others to fight).
        bool alwaysQueued = false;
    };
    struct PlayerInfo {
        std::string name;
        int level = 1;
        // Claimable rewards: the war reward, the faction reward (a chest value; 0 none).
        int rewards[2] = {0, 0};
    };

    Clan* clanOfMember(int64_t player);
    const Clan* clanOfRequest(int64_t player) const;
    Clan* find(int64_t id);
    Member* memberOf(Clan& clan, int64_t player);
    PlayerInfo& info(int64_t player);
    // A war whose cooldown has passed is over: the clan is free again.
    void endPastWar(Clan& clan);

    // The clan in the form the clan records read, as `viewer` sees it (the cards it gave).
    std::string detail(const Clan& clan, int64_t viewer) const;
    std::string members(const Clan& clan, int64_t viewer) const;
    std::string records(const std::string& typed) const;
    // A member who joins, in the form the socket message carries it.
    static std::string joinContent(const Member& member);
    // The socket message of the type with the "content" object, to every member of the clan
    // but `except`, and to `also` (0: nobody) when it is not a member.
    void tell(std::vector<Push>& pushes, const Clan& clan, int type, const std::string& content,
              int64_t except, int64_t also = 0) const;

    Answer clanDetail(const std::string& clanIdQuery, int64_t player);
    Answer mapInfo(int64_t player);
    Answer createOrEdit(bool create, const rapidjson::Value& body, int64_t player);
    Answer join(const rapidjson::Value& body, int64_t player);
    Answer leave(const rapidjson::Value& body, int64_t player);
    Answer answerRequest(bool accept, const rapidjson::Value& body, int64_t player);
    Answer pendingRequests(int64_t player);
    Answer changeRole(const rapidjson::Value& body, int64_t player);
    Answer startWar(int64_t player);
    Answer cancelQueue(int64_t player);
    Answer warMap(int64_t player);
    Answer claim(int index, int64_t player);
    Answer donationRequest(const rapidjson::Value& body, int64_t player);
    Answer donation(const rapidjson::Value& body, int64_t player);

    std::vector<Clan> _clans;
    // Clan war fights begun and not committed yet, by fight id.
    std::map<int64_t, WarFight> _openFights;
    std::map<int64_t, PlayerInfo> _players;
    // Wins of the blue and red factions and the end of the faction period.
    int64_t _factions[3] = {0, 0, 0};
    int64_t _nextId = 8000;
    int64_t _preparationSeconds = kPreparationSeconds;
};

}  // namespace devserver
