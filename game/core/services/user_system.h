#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "game/core/data/currency.h"
#include "game/core/services/game_analytics_helper.h"

namespace Galdora {

// Steps of the first-run tutorial; 0 is none, 1 to 32 the tutorial itself.
using TutorialSteps = int;

// The logged-in player: who it is, the wallet, level and experience, the server clock, the
// tutorial step, the fight settings the server chose, and flags through which screens tell
// each other what changed. Filled by the login and base-info replies, updated by later replies,
// emptied at logout. The fields are read and written directly by the screens. Main thread only.
class UserSystem {
  public:
    static UserSystem* getInstance();
    // Drops the session (tests; the game keeps it for the whole process).
    static void destroyInstance();

    // Reads the "player_login" reply's "data" and passes it to the other systems' login
    // readers. A malformed part stops the reading at that step (what was read before stays,
    // later steps do not run) and gives false.
    bool init(const rapidjson::Value& data);
    // The base-info reply's "data": league configuration and online fight end time; sets loaded.
    bool initConfig(const rapidjson::Value& data);
    // The level table from the configuration's "playerLevels" object.
    bool initPlayerLevelXp(const rapidjson::Value& levels);
    // A reply's "playerLevelInfo" [[level, experience], [gem reward, unused]]. False, with
    // nothing changed, when it is absent or malformed.
    bool setPlayerLevelInfo(const rapidjson::Value& data);
    // A reply's "walletChange" and "wallet", and the analytics report of the gem and gold
    // change when report is true. A malformed array changes nothing, reports nothing and gives
    // false; the wallet-changed flag is left to the screens.
    bool updateWallet(const rapidjson::Value& data, EGAItemTypes itemType, EGAItemId itemId,
                      bool report);

    int getCurrency(Currency currency) const;
    // Subtracts (a negative amount adds) and sets the wallet-changed flag.
    void decreaseCurrency(int amount, Currency currency);
    static std::string getIconForCurrency(Currency currency);

    // The server clock, from the device clock and the offset the login reply gave.
    int64_t getNowTime() const;
    // True when the server time equals the device time to the second.
    bool setGameStartTime(int64_t serverTime);

    // Gems to skip the remaining seconds of a chest, a repair or a training: the seconds per
    // gem come from the server configuration, rounded up in single precision.
    int64_t getChestSkipGemCost(int64_t seconds) const;
    int64_t getRepairSkipGemCost(int64_t seconds) const;
    int64_t getTrainSkipGemCost(int64_t seconds) const;

    void startNextEasterCounter();
    int getPlayerLevelXp(int level) const;
    int getMaxPlayerLevel() const;
    int getXpBoosterRemaining() const;

    void setTutorialStep(TutorialSteps step) { tutorialStep = step; }
    bool getIsTutorial() const;
    // During the tutorial: variety 4 and rage on, whatever the server chose.
    int getFightVariety() const;
    bool getIsRage() const;

    // Ends the session and returns to the loading scene. The player's stores are purged once
    // the running scenes have left, so no screen reaches a purged record (at once when there
    // is no loading scene to go to).
    void logout();
    // Purges the per-player systems in their fixed order and empties the player's values.
    void resetUserSystem();

    std::string name;
    std::string accessToken;
    std::string playerIdText;
    int64_t playerId = 0;
    int gold = 0;
    int gems = 0;
    int goldFeathers = 0;
    int silverFeathers = 0;
    int bronzeFeathers = 0;
    int score = 0;
    int crowns = 0;
    int64_t easterEggNextTime = -1;
    // Requests to the resources bar, which reads and clears them each frame: rewrite the
    // amounts (the wallet changed without a reward), and play the collecting effect first (a
    // reward or purchase screen changed the wallet).
    bool walletChanged = false;
    bool resourceCollectRequested = false;
    bool inventoryChanged = false;
    bool purchaseDone = false;
    bool loaded = false;
    // Set once a login reply was read whole (the player id is this session's); cleared at reset.
    bool loggedIn = false;
    bool chatAllowed = true;
    int64_t xpBoosterEnd = 0;
    TutorialSteps tutorialStep = 0;
    bool levelUpPending = false;
    int levelUpGemReward = 0;
    int level = 0;
    int experience = 0;
    std::map<int, int> levelTable;
    int64_t onlineFightEndTime = 0;

  private:
    UserSystem() = default;
    // The wallet's amount of a currency; null for real money and "any".
    static int UserSystem::*walletEntry(Currency currency);
    // The server's wallet order: gems, gold, gold, silver and bronze feathers.
    void setWallet(const std::array<int, 5>& serverWallet);
    int64_t skipGemCost(int configNumber, int64_t seconds) const;

    int _fightVariety = 4;
    bool _rage = true;
    bool _sameClock = true;
    int64_t _clockOffset = 0;
};

}  // namespace Galdora
