#pragma once

#include <optional>
#include <string>

namespace Galdora {

// Item types of resource events; other values report "NONE".
enum class EGAItemTypes : int {
    hardCURRENCY = 0,
    softCURRENCY = 1,
    chestPURCHASE = 2,
    reward = 3,
    gemREWARD = 4,
    goldREWARD = 5,
    roosterPURCHASE = 6,
    roosterCustomize = 7,
    skipTIME = 8,
    itemPURCHASE = 9,
    consumablePURCHASE = 10,
    upgradeITEM = 11,
    goldLOOT = 12,
    REPAIR = 13,
    gymUPGRADE = 14,
    trainingSESSION = 15,
    dailyLOGIN = 16,
    promotionREWARD = 17,
    cards = 20,
};

// Item ids of resource events; 44, 45 and other values report "NONE".
enum class EGAItemId : int {
    gemConvert = 0,
    magical,
    shop1,
    shop2,
    userLevelUp,
    dailyLogin,
    league1,
    league2,
    league3,
    league4,
    league5,
    league6,
    newRooster,
    customizeRooster,
    chestOpening,
    trainingTime,
    questReward,
    singleCard,
    bulkCard,
    campaignDone,
    campaignWin,
    healthPotion,
    spiderNet,
    batrang,
    arenaWin,
    thunderMask,
    ironFist,
    flashLightening,
    jokerCards,
    cardUpgrade1,
    cardUpgrade2,
    cardUpgrade3,
    cardUpgrade4,
    cardUpgrade5,
    cardUpgrade6,
    cardUpgrade7,
    cardUpgrade8,
    cardUpgrade9,
    itemRepair,
    gymTraining,
    attackTraining,
    defenceTraining,
    chanceTraining,
    training = 43,
    commonCard = 46,
    rareCard = 47,
    epicCard = 48,
    legendaryCard = 49,
};

// Changes of the economy (gems, gold, cards) as resource events of the game analytics service.
class GameAnalyticsHelper {
  public:
    static GameAnalyticsHelper* getInstance();

    // One event per change that is not 0, gems then gold then cards: a gain is a source, a
    // spend a sink with the negative amount as it is; cards are only ever gained.
    void addResourceEvent(int gemChange, int goldChange, EGAItemTypes itemType, EGAItemId itemId,
                          int cardCount);
    // Cards gained for a catalogue item, reported under its rarity; nothing for an id that is
    // no rooster shop item or a rarity other than 1, 2, 4 or 8.
    void cardsResourceEvent(int itemId, int cardCount);
    // A named step of the player ("part:part:part") as a design event, with an optional value.
    void addDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt);

    static std::string getAnalyticsItemTypeString(EGAItemTypes itemType);
    static std::string getAnalyticsItemIdString(EGAItemId itemId);

  private:
    GameAnalyticsHelper() = default;
};

}  // namespace Galdora
