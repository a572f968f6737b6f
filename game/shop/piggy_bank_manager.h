#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>

namespace Galdora {

// One level of the piggy bank: its gem cap and how long it breaks.
struct PiggyBankConfig {
    int gemCap = 0;
    int breakMinutes = 0;
    int level = 0;
};

// The gem savings box: it fills while the player fights, breaks for a while once full (the
// time the player may buy it and keep its gems, raising its level) and then loses its gems
// unbought. State from the login reply, levels from the base-info reply. Main thread only.
class PiggyBankManager {
  public:
    static constexpr const char* kTimerKey = "piggy_bank_manager_one_sec_update";
    // Set while a break started and neither a purchase nor the offer popup has answered it.
    static constexpr const char* kBrokenKey = "piggy_bank_broken";
    static constexpr const char* kReminderName = "piggybank_broken_reminder";
    // The reminder comes this long before the break ends.
    static constexpr int64_t kReminderLead = 12 * 3600;

    static PiggyBankManager* getInstance();
    // Drops the manager and its timer (tests).
    static void destroyInstance();
    ~PiggyBankManager();

    // The login data's "piggyBank" [level, gems, break end]; starts the tick. False, with the
    // bank left as it was and not loaded, when it does not read.
    bool initFromServer(const rapidjson::Value& userData);
    // The base-info data's "piggyBankInfo" {"<level>": [gem cap, break minutes]}. False, with no
    // levels and not loaded, when it does not read.
    bool initConfig(const rapidjson::Value& data);
    // Both the state and the levels were read.
    bool getPiggyBankValid() const { return _dataLoaded && _configLoaded; }

    // The current level's cap, 0 without configuration.
    int getCurrentLevelCap() const;
    // The current level's break time in seconds, 0 without configuration.
    int64_t getCurrentLevelBreakTime() const;
    bool isBreaking() const { return _breakEnd != 0; }

    // Adds gems while the bank is loaded and not breaking; reaching the cap starts the break.
    void addGemToPiggyBank(int gems);
    // The break starts now: it ends after the level's break time, the offer is due once, and
    // the reminder is scheduled 12 hours before the end when that lies ahead.
    void startBreaking();
    // The break ran out: the gems are lost, the level stays.
    void breakPiggyBank();
    // The player started paying for the bank, or the store reported its purchase during a
    // break: the purchase counts as made during the break (or not, when it started outside
    // one), even when its consumption comes after the break ended.
    void piggyBankPurchaseStarted();
    // The bank was bought: empty and not breaking, one level up when bought during a break
    // (still breaking, or paid for during the break) and the next level is configured.
    void piggyBankPurchased();

    // True once after a break started; otherwise, while not breaking, whether a break is still
    // unanswered. Reading it uses up the once.
    bool getShowPiggyBankPopup();
    // Not breaking, and a break is still unanswered.
    bool getShowPiggyBankBrokenPopup() const;
    // A fight ended; remembered while the bank is breaking.
    void countFight();
    bool getFoughtWhileBreaking() const { return _foughtWhileBreaking; }

    int getLevel() const { return _level; }
    int getGems() const { return _gems; }
    int64_t getBreakEnd() const { return _breakEnd; }
    // The gems the next rooster level-up presentation adds (a fight reply's "piggyBankGem"[1]).
    int getPendingLevelUpGems() const { return _pendingLevelUpGems; }
    void setPendingLevelUpGems(int gems) { _pendingLevelUpGems = gems; }

    // Breaks the bank when its break time is over.
    void oneSecondUpdate(float);
    // Empties everything but the pending level-up gems and stops the tick; at logout.
    void purge();

  private:
    PiggyBankManager() = default;
    const PiggyBankConfig* currentConfig() const;

    int _level = 0;
    int _gems = 0;
    int64_t _breakEnd = 0;
    std::map<int, PiggyBankConfig> _levels;
    bool _dataLoaded = false;
    bool _configLoaded = false;
    bool _showOfferOnce = false;
    bool _foughtWhileBreaking = false;
    bool _paidDuringBreak = false;
    int _pendingLevelUpGems = 0;
};

}  // namespace Galdora
