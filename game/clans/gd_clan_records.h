#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The records of the clan family: a clan's detail with its members and war times, one member,
// one open card-donation request, a short clan row, one clan-war fight, and the holder through
// which screens keep a detail that the clan system may invalidate.
//
// Reading rule of every record: a key is read only when present; a number only from a JSON
// number (its integer value), a text only from a JSON string, a flag is true only for JSON
// true. A number read through a key and default table ends as the JSON value or the table's
// default, never the previous value. Ids of players and clans are 64-bit; times are server
// seconds compared with UserSystem::getNowTime.

namespace Galdora {

enum class GDClanUserRole : int { leader = 0, coLeader = 1, soldier = 2 };

// Which cached clan a detail is: the player's own, the war opponent, or one being viewed.
enum class GDClanDataFlag : int { none = 0, ownClan = 1, warOpponent = 2, viewedClan = 3 };

class GDClanDonationData;

// The side of a clan and of its badge.
enum class GDClanType : int { blue = 0, red = 1, neutral = 2 };
// The side of a faction stored in a record: 0 blue, 1 red, anything else no side yet.
inline GDClanType clanTypeOf(int faction) {
    return faction == 0 ? GDClanType::blue : faction == 1 ? GDClanType::red : GDClanType::neutral;
}

// One member of a clan.
class GDClanUserData {
  public:
    void reset();
    // The member form of a clan reply ("id", role default 0); true when the id is above 0.
    bool initData(const rapidjson::Value& json);
    // The form of a join message's "content" ("playerId", role default 2).
    bool initDataSocket(const rapidjson::Value& json);
    // The logged-in player with that role, score 0.
    void setUserData(GDClanUserRole role);
    // The player as the founding leader who takes part in wars.
    bool setUserDataOnCreateClan();
    // The member's donation request is still open.
    bool isDonateValid() const;
    GDClanDonationData getDonationData() const;

    int64_t id = -1;
    int score = 0;
    int deltaScore = 0;
    int level = 0;
    std::string name;
    GDClanUserRole role = GDClanUserRole::soldier;
    int donateShopItemId = -1;
    int64_t donateExpireDate = 0;
    // Cards received for the request, and cards the local player gave to it.
    int donateCount = 0;
    int yourDonateCount = 0;
    // War-fight state of the member (4 and 5: no more fights).
    int history = 0;
    bool warInclude = false;

  private:
    bool read(const rapidjson::Value& json, const char* idKey, GDClanUserRole defaultRole);
};

// One open card-donation request of a member.
class GDClanDonationData {
  public:
    void reset();
    void init(int64_t requesterId, const std::string& name, int shopItemId, int64_t expire,
              int count, int yourDonateCount);
    // A donation socket message: the requester ("responsePlayerId", else "playerId") must be a
    // member of the cached own clan, and "shopItemId", "expireDate" and "count" present.
    // False at the first failed step, with what was read so far kept.
    bool init(const rapidjson::Value& json);

    int64_t requesterId = -1;
    std::string name;
    int shopItemId = -1;
    int64_t expire = 0;
    int count = 0;
    int yourDonateCount = 0;
};

// What every clan detail has: identity, joining rules, side, region and flag.
class GDClanDetailBase {
  public:
    virtual ~GDClanDetailBase() = default;
    // The values a new clan starts from: faction 2 (no side), flag 1, permission 0, the
    // edition's default region, and the lowest minimum level the configuration allows.
    virtual void reset();
    // "CLAN_CITY_%d" of the region, localized.
    std::string getClanCity() const;

    int64_t id = -1;
    int minLevel = 0;
    // 0 lets a player who joins become a member at once.
    int permission = 0;
    std::string name;
    std::string signature;
    int faction = 2;
    int region = 0;
    int flag = 1;
};

// A clan with its level, members and war times.
class GDClanDetail : public GDClanDetailBase {
  public:
    // Index into the war times.
    enum GDClanWarTime { preparationEnd = 0, warEnd = 1, cooldownEnd = 2 };

    void reset() override;
    // Reads a clan reply (after reset() when full); true when the id is above 0. A null value
    // changes nothing.
    bool initData(const rapidjson::Value& json, bool full);
    // The members of the array that read; false, with the members kept, for a non-array.
    bool resetMembers(const rapidjson::Value& json);
    void setClanDataFlag(GDClanDataFlag flag) { dataFlag = flag; }

    int64_t getWarTime(GDClanWarTime index) const;
    // Overwrites the times both lists have; the list never grows or shrinks.
    void setWarTime(const std::vector<int64_t>& times);
    // 1 preparation, 2 war, 3 cooldown, 0 no war: now up to and including a phase's end time
    // is still that phase, and a missing time counts as 0.
    int getClanWarStatus() const;

    const std::vector<GDClanUserData>& getUserData() const { return members; }
    // The member at i, or a reset member.
    GDClanUserData getUserData(unsigned i) const;
    // The first member with the id, or a reset member (id -1).
    GDClanUserData getUserDataById(int64_t id) const;
    bool isHasMember(int64_t id) const;
    // Replaces the member with the same id, or appends it.
    void addClanMember(const GDClanUserData& member);
    void removeUserById(int64_t id);
    // Appends the logged-in player with the role; the second as the founding leader.
    void setUserDataToMembers(GDClanUserRole role);
    void setUserDataToMembersCreateClan();
    // Leaders, then co-leaders, then soldiers, each in list order; other roles left out.
    std::vector<GDClanUserData> getSortedUserDataRole() const;
    // The role-sorted list by score, highest first; equal scores keep the role order.
    std::vector<GDClanUserData> getSortedUserDataScore() const;

    // The donation request of every member who has one (expired ones too), in member order.
    std::vector<GDClanDonationData> getDonationData() const;
    // The requester's request: with accumulate, cards add up while the old request is open;
    // otherwise (or after it expired) the count is replaced and the player's gifts zeroed.
    void setDonationData(const GDClanDonationData& donation, bool accumulate);
    void setUserDonateShopItemId(int64_t id, int shopItemId);
    void setUserDonateExpireDate(int64_t id, int64_t expire);
    void setUserDonateCount(int64_t id, int count);
    // Adds n cards to the member's request; a negative n adds one.
    void setUserDonationPlus(int64_t id, int n);
    void setYourDonateCountPlus(int64_t id, int n);

    int getClanScorePerWar() const;
    int getClanDeltaScorePerWar() const;

    int xp = 0;
    int level = 0;
    int score = 0;
    GDClanDataFlag dataFlag = GDClanDataFlag::none;
    std::vector<int64_t> warTimes;
    std::vector<GDClanUserData> members;

  private:
    GDClanUserData* findMember(int64_t id);
};

// A short clan row of the lists.
class GDClanInfo {
  public:
    void reset();
    // True when the id is above 0.
    bool init(const rapidjson::Value& json);

    int64_t id = -1;
    std::string name;
    int score = 0;
    int memberCount = 0;
    int flag = 1;
    int faction = 0;
    int permission = 0;
};

// One fight of the current clan war.
class GDClanWarFightState {
  public:
    enum Status { firstWon = 1, firstLost = 2, noResult = 3 };

    void reset();
    // An element of "fights"; true when both ids are above 0.
    bool init(const rapidjson::Value& json);
    // A war-map socket message ("playerId", "oppnentPlayerId", "win").
    bool initSocket(const rapidjson::Value& json);

    int64_t firstPlayerId = 0;
    int64_t secondPlayerId = 0;
    int status = noResult;
};

// Owns one copy of a record and whether it is still there. The clan system keeps its holders
// until it is purged, so a screen may keep a holder's address and ask isValid() later.
template <class T>
class ProtectedData {
  public:
    explicit ProtectedData(const T& record) : _data(std::make_unique<T>(record)) {}

    bool setData(const T& record) {
        _data = std::make_unique<T>(record);
        return true;
    }
    void releaseData() { _data.reset(); }
    bool isValid() const { return _data != nullptr; }
    // The record, or null once released.
    T* getData() const { return _data.get(); }

  private:
    std::unique_ptr<T> _data;
};

}  // namespace Galdora
