/*
 * Turns changes of gems, gold and cards into resource events for AnalyticsService. Type and id
 * become strings through two tables indexed by enum value, and each amount then goes through one
 * reporting function that drops zeros and picks the flow direction. Card gains can also enter by
 * catalogue item, whose rarity selects the item id before they join the same path. The helper
 * itself keeps no state between calls.
 */
#include "game/core/services/game_analytics_helper.h"

#include <iterator>

#include "game/core/services/analytics_service.h"
#include "game/core/services/service_hooks.h"

namespace Galdora {

namespace {

// Stands in for a value without a name, so the event is still sent.
constexpr const char* kNone = "NONE";

// By EGAItemTypes value, 0 to 20.
const char* const kItemTypeNames[] = {
    "hardCURRENCY",
    "softCURRENCY",
    "chestPURCHASE",
    "reward",
    "gemREWARD",
    "goldREWARD",
    "roosterPURCHASE",
    "roosterCustomize",
    "skipTIME",
    "itemPURCHASE",
    "consumablePURCHASE",
    "upgradeITEM",
    "goldLOOT",
    "REPAIR",
    "gymUPGRADE",
    "trainingSESSION",
    "dailyLOGIN",
    "promotionREWARD",
    nullptr,
    nullptr,
    "cards",
};

// By EGAItemId value, 0 to 49.
const char* const kItemIdNames[] = {
    "gemConvert",      "magical",          "shop1",
    "shop2",           "userLevelUp",      "dailyLogin",
    "league1",         "league2",          "league3",
    "league4",         "league5",          "league6",
    "newRooster",      "customizeRooster", "chestOpening",
    "trainingTime",    "questReward",      "singleCard",
    "bulkCard",        "campaignDone",     "campaignWin",
    "healthPotion",    "spiderNet",        "batrang",
    "arenaWin",        "thunderMask",      "ironFist",
    "flashLightening", "jokerCards",       "cardUpgrade1",
    "cardUpgrade2",    "cardUpgrade3",     "cardUpgrade4",
    "cardUpgrade5",    "cardUpgrade6",     "cardUpgrade7",
    "cardUpgrade8",    "cardUpgrade9",     "itemRepair",
    "gymTraining",     "attackTraining",   "defenceTraining",
    "chanceTraining",  "training",         nullptr,
    nullptr,           "commonCard",       "rareCard",
    "epicCard",        "legendaryCard",
};

template <size_t N>
std::string nameAt(const char* const (&names)[N], int value) {
    // The negative test comes before the cast, which would turn -1 into a huge index. A null entry
    // is a gap in the numbering: type 18 gives "NONE" just as 21, one past the table, does.
    if (value < 0 || static_cast<size_t>(value) >= N || !names[static_cast<size_t>(value)]) {
        return kNone;
    }
    return names[static_cast<size_t>(value)];
}

void gameAnalyticsHelperReport(int change, const char* currency, const std::string& itemType,
                               const std::string& itemId) {
    if (change == 0) {
        return;
    }
    // The sign selects the flow and also stays on the amount: -50 gems go out as a Sink of -50. A
    // float holds whole numbers exactly up to 16777216; larger changes may be rounded.
    AnalyticsService::getInstance()->addResourceEvent(
        {change > 0 ? ResourceFlowType::Source : ResourceFlowType::Sink, currency,
         static_cast<float>(change), itemType, itemId});
}

}  // namespace

GameAnalyticsHelper* GameAnalyticsHelper::getInstance() {
    static GameAnalyticsHelper instance;
    return &instance;
}

void GameAnalyticsHelper::addResourceEvent(int gemChange, int goldChange, EGAItemTypes itemType,
                                           EGAItemId itemId, int cardCount) {
    const std::string type = getAnalyticsItemTypeString(itemType);
    const std::string id = getAnalyticsItemIdString(itemId);
    gameAnalyticsHelperReport(gemChange, "GEM", type, id);
    gameAnalyticsHelperReport(goldChange, "GOLD", type, id);
    // The reporting function would send a negative count as a sink, so this test is what limits
    // cards to gains.
    if (cardCount > 0) {
        gameAnalyticsHelperReport(cardCount, "CARD", type, id);
    }
}

void GameAnalyticsHelper::cardsResourceEvent(int itemId, int cardCount) {
    const std::optional<int> rarity = ServiceHooks::get().cardRarityOfItem(itemId);
    if (!rarity) {
        return;
    }
    EGAItemId id;
    // Rarities are 1, 2, 4 and 8 while the card ids run from 46 to 49, so they are mapped case by
    // case: rarity 4 gives epicCard, id 48. The default returns, so id is not read unset.
    switch (*rarity) {
        case 1:
            id = EGAItemId::commonCard;
            break;
        case 2:
            id = EGAItemId::rareCard;
            break;
        case 4:
            id = EGAItemId::epicCard;
            break;
        case 8:
            id = EGAItemId::legendaryCard;
            break;
        default:
            return;
    }
    // The two zeros send no gem or gold event, which leaves at most the card event.
    addResourceEvent(0, 0, EGAItemTypes::cards, id, cardCount);
}

std::string GameAnalyticsHelper::getAnalyticsItemTypeString(EGAItemTypes itemType) {
    return nameAt(kItemTypeNames, static_cast<int>(itemType));
}

std::string GameAnalyticsHelper::getAnalyticsItemIdString(EGAItemId itemId) {
    return nameAt(kItemIdNames, static_cast<int>(itemId));
}

void GameAnalyticsHelper::addDesignEvent(const std::string& eventId, std::optional<float> value) {
    AnalyticsService::getInstance()->addDesignEvent({eventId, value});
}

}  // namespace Galdora
