#pragma once

#include <rapidjson/fwd.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/clans/gd_clan_records.h"
#include "game/roosters/shop_item_base.h"

namespace Galdora {

// The player's clan state: the own clan id, role and join-pending state, the cached clan
// details (own clan, war opponent, viewed clan) in holders, the faction standings, the war
// queue, the claimable rewards, the card rarities that may be asked for as donations, the clan
// XP bonus, the totems and fights of the current war, and the clan level and donation tables of
// the server configuration. One instance per process; main thread only.
class GDClanSystem {
  public:
    using Holder = ProtectedData<GDClanDetail>;
    // Numbered as the elements of "totemOwnership": the own member holding the own totem, the
    // opponent member holding the opponent's totem, the opponent member whose totem is shown
    // greyed, the own totem count, the opponent's totem count.
    using Totems = std::array<int64_t, 5>;

    static GDClanSystem* getInstance();
    // Drops the instance (tests).
    static void destroyInstance();

    // Frees every holder and returns every value to its start (logout).
    void purge();

    // A clan reply read whole into the holder of the flag (the same holder when one is valid,
    // so a screen that kept it sees the new record); false, with nothing changed, when it has
    // no id above 0.
    bool setClanDetail(const rapidjson::Value& json, GDClanDataFlag flag);
    // The own clan's id, the player's role in it and whether the player is still waiting.
    void setUserDataFromMyClanDetail(const GDClanDetail& detail);
    bool resetClanDetailMembers(const rapidjson::Value& json, GDClanDataFlag flag);
    // "fights" read into the fight list; false, with the list kept, when it is no array.
    bool resetClanWarFightList(const rapidjson::Value& json);
    // The own clan updated in place; false when it is not cached.
    bool setMyClanDetail(const rapidjson::Value& json);
    // "warTimes" over the own clan's war times; false when it is no array.
    bool setMyClanWarTime(const rapidjson::Value& json);
    // Releases the record of the flag's holder; the holder stays, invalid.
    void removeClanDetail(GDClanDataFlag flag);
    bool isValidClanDetail(GDClanDataFlag flag) const;
    // The first valid holder of the flag, or null.
    Holder* getClanDetail(GDClanDataFlag flag) const;

    // "clanLevels" {"<level>": xp}.
    bool initClanLevelXp(const rapidjson::Value& json);
    // The XP of a level; 0 when the table has none.
    int getClanLevelXp(int level) const;
    // The highest level of the table; 0 for an empty table.
    int getClanMaxLevel() const { return _clanLevelXp.empty() ? 0 : _clanLevelXp.rbegin()->first; }
    // The "data" of "gdclan_mapinfo"; false, with nothing read, without "factionsInfo".
    bool initClanMapInfo(const rapidjson::Value& json);
    // "clanDonation" {"<rarity>": [numbers]} of the configuration; false when it has none.
    bool initClanDonationDetail(const rapidjson::Value& config);
    // Element index of the first row of the rarity that has it; 0 otherwise.
    int getClanDonationDetail(CardRarity rarity, int index) const;

    // The own clan id (or the clan of a pending request); a cached own clan of another id is
    // released.
    void setClanId(int64_t id);
    int64_t getClanId() const { return _clanId; }
    void leaveClan();
    bool joinClan(const rapidjson::Value& json);
    // The founded clan, with the player as its leader when the reply lists no members.
    void createClan(const rapidjson::Value& json);
    // The player's member record in the own clan takes part in wars.
    bool getUserWarInclude() const;

    GDClanUserRole getRole() const { return _role; }
    void setRole(GDClanUserRole role) { _role = role; }
    bool isJoinPending() const { return _joinPending; }
    int getBlueFactionWin() const { return _blueFactionWin; }
    int getRedFactionWin() const { return _redFactionWin; }
    int64_t getFactionTime() const { return _factionTime; }
    void setBlueFactionWin(int wins) { _blueFactionWin = wins; }
    void setRedFactionWin(int wins) { _redFactionWin = wins; }
    void setFactionTime(int64_t time) { _factionTime = time; }
    // The own clan waits in the war queue.
    bool getWarStatus() const { return _warStatus; }
    void setWarStatus(bool waiting) { _warStatus = waiting; }
    // Clan XP bonus in percent.
    int getXpRatio() const { return _xpRatio; }
    // Element 0 the war reward, 1 the faction reward; a value above 0 is claimable.
    const std::vector<int>& getRewards() const { return _rewards; }
    // Sets rewards[index] when it exists; the rewards' size.
    size_t resetRewardById(int index, int value);

    // The "data" of "gdclan_war_map"; false without "opponentClan".
    bool setWarMapData(const rapidjson::Value& json);
    // "totemOwnership" when it is an array of at least four numbers (the fifth optional).
    void setTotemOwnership(const rapidjson::Value& json);
    // A war fight's end from the socket: totems and the fight list.
    bool setWarMapDataSocket(const rapidjson::Value& json);
    bool addClanWarFightList(const rapidjson::Value& json);
    std::vector<GDClanWarFightState> getClanWarFightList() const { return _fights; }
    const Totems& getTotems() const { return _totems; }

    // The player may control a member of that role: a leader co-leaders and soldiers, a
    // co-leader soldiers.
    bool isShowControlPanel(GDClanUserRole memberRole) const;
    bool isMessageButtonOn() const { return _role == GDClanUserRole::leader; }
    // -1 without an own clan; the player's request expiry in it (0 when not a member).
    int64_t getDonationExpiryTime() const;
    int getMemberHistoryById(int64_t id) const;
    // The player may fight that opponent next: not after the war's last fight (history 4 or 5),
    // not after two losses, and not against an opponent already beaten.
    bool isNextFightValid(int64_t opponentId) const;
    std::vector<CardRarity> getDonateType() const { return _donateType; }

  private:
    GDClanSystem();
    // The own clan's record, or null.
    GDClanDetail* ownClan() const;

    int64_t _clanId = -1;
    GDClanUserRole _role = GDClanUserRole::soldier;
    bool _joinPending = false;
    int _blueFactionWin = 0;
    int _redFactionWin = 0;
    int64_t _factionTime = 0;
    std::vector<std::unique_ptr<Holder>> _clanDetails;
    std::vector<GDClanWarFightState> _fights;
    std::map<int, int> _clanLevelXp;
    // Rarity -> numbers, in configuration order.
    std::vector<std::pair<int, std::vector<int>>> _donationDetail;
    Totems _totems{};
    bool _warStatus = false;
    std::vector<int> _rewards;
    std::vector<CardRarity> _donateType;
    int _xpRatio = 0;
};

}  // namespace Galdora
