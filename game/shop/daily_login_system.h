#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Galdora {

// What a daily or chain reward gives: the first of its fields above 0 in the order item, chest,
// gem, gold, gold feather, silver feather, bronze feather; 7 when none is.
enum class DailyRewardType : int {
    Item = 0,
    Chest = 1,
    Gem = 2,
    Gold = 3,
    GoldFeather = 4,
    SilverFeather = 5,
    BronzeFeather = 6,
    Nothing = 7,
};

// The daily-login rewards (one a day from a fixed list) and the chain reward that fills over
// several claims and grows with every chain step: the lists from the base-info reply, the
// player's place in them from the login reply. Main thread only.
class DailyLoginSystem {
  public:
    // One reward of either list.
    struct DailyRewardBase {
        // Every field back to 0, then each member whose value is a number sets the field of
        // its name; other members are ignored.
        void initData(const rapidjson::Value& value);
        // False for a key that names no field.
        bool setValueByKey(const std::string& key, int value);
        DailyRewardType getRewardType() const;
        // The item id, the chest type or the amount; 0 for nothing.
        int getReward() const;
        // The reward's icon; false when it has none (a chest, nothing, an unknown item).
        bool getRewardFileName(std::string& out) const;
        // Amounts grow to ceil((1 + factor) x amount) in single precision; ids stay.
        void setFactorMultiplier(float factor);
        // Gems, gold and the feathers are shown as a number.
        bool isNumberContainer() const;

        int itemId = 0;
        // A ChestType.
        int chest = 0;
        // For a chain reward: the claims that complete it.
        int iteration = 0;
        int gem = 0;
        int gold = 0;
        int goldFeather = 0;
        int silverFeather = 0;
        int bronzeFeather = 0;
    };

    static DailyLoginSystem* getInstance();
    // Drops the system (tests).
    static void destroyInstance();

    // The base-info "secretShop" lists: one reward per member of the object, in order; a null
    // or non-object value leaves the list empty. Always true.
    bool initDailyRewards(const rapidjson::Value& rewards);
    bool initDailyChainRewards(const rapidjson::Value& chainInfos, float chainFactor);
    // The login data's "dailyInteractions" [[position, nextClaimTime], [chainMultiplier,
    // chainIteration]]; parts that are missing keep their values, and without a usable list
    // nothing changes.
    void setDailyLoginInfo(const rapidjson::Value& userData);

    int getRewardSize() const { return static_cast<int>(_dailyRewards.size()); }
    // The caller keeps the index in range.
    const DailyRewardBase& getReward(int index) const;
    int getChainRewardSize() const { return static_cast<int>(_chainRewards.size()); }
    const DailyRewardBase& getChainReward(int index) const;
    float getFactor() const { return _chainFactor; }

    int getDailyLoginPosition() const { return _dailyLoginPosition; }
    int64_t getNextClaimTime() const { return _nextClaimTime; }
    void setNextClaimTime(int64_t time) { _nextClaimTime = time; }
    int getChainMultiplier() const { return _chainMultiplier; }
    int getChainIteration() const { return _chainIteration; }
    // A daily reward can be claimed: the next claim time lies before the server's now.
    bool canClaim() const;

    void addDailyLoginPosition(int n) { _dailyLoginPosition += n; }
    void addChainMultiplier(int n) { _chainMultiplier += n; }
    void addChainIteration(int n) { _chainIteration += n; }
    void decreaseDailyLoginPosition(int n) { _dailyLoginPosition -= n; }
    void decreaseChainMultiplier(int n) { _chainMultiplier -= n; }
    void decreaseChainIteration(int n) { _chainIteration -= n; }

    // Every number 0 and both lists empty; at logout.
    void purge();

  private:
    DailyLoginSystem() = default;
    static void readRewards(const rapidjson::Value& rewards, std::vector<DailyRewardBase>& out);

    int _dailyLoginPosition = 0;
    int64_t _nextClaimTime = 0;
    int _chainMultiplier = 0;
    int _chainIteration = 0;
    std::vector<DailyRewardBase> _dailyRewards;
    std::vector<DailyRewardBase> _chainRewards;
    float _chainFactor = 0;
};

}  // namespace Galdora
