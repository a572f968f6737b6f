#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace Galdora {

// Calls the session, the host bridge, the server messages and analytics make into systems and
// screens of other subsystems: the rooster store, owned items, the shop catalogue, chests,
// daily login, the league, clans, migration, the piggy bank, the campaign, dungeons, quests,
// live events, the gym, the top bar's purge, the tutorial panel, the loading scene and the
// background node. Every hook starts as a no-op or a neutral answer; start-up wiring replaces each
// with the real system's call, never with an empty function.
struct ServiceHooks {
    using DataReader = std::function<void(const rapidjson::Value& data)>;
    using Action = std::function<void()>;

    // Readers of the login reply's "data" (and LeagueSystem::init also of the base-info
    // "config"). They may throw std::invalid_argument for malformed data, which fails the login
    // at that step.
    DataReader initTrainingRoomInfo = [](const rapidjson::Value&) {};  // TrainingSystem
    DataReader initInventory = [](const rapidjson::Value&) {};         // InventorySystem::init
    DataReader initChests = [](const rapidjson::Value&) {};         // ChestSystem::initFromServer
    DataReader initLeague = [](const rapidjson::Value&) {};         // LeagueSystem::init
    DataReader setDailyLoginInfo = [](const rapidjson::Value&) {};  // DailyLoginSystem
    DataReader initConfirmationStatus = [](const rapidjson::Value&) {};  // MigrationSystem
    DataReader initPiggyBank = [](const rapidjson::Value&) {};           // PiggyBankManager
    DataReader initSpecialOfferChest = [](const rapidjson::Value&) {};   // ChestSystem
    DataReader initCampaignProgress = [](const rapidjson::Value&) {};    // CampaignSystem
    std::function<void(int64_t clanId)> setClanId = [](int64_t) {};      // GDClanSystem
    std::function<void(int64_t roosterId)> setDefaultRoosterId = [](int64_t) {};  // RoosterSystem
    std::function<void(int dungeonId)> setCurrentDungeonId = [](int) {};          // DungeonSystem

    // Purges run at logout and reset.
    Action purgeCampaign = [] {};
    Action purgeMigration = [] {};
    Action purgePiggyBank = [] {};
    Action purgeChests = [] {};
    Action purgeDailyLogin = [] {};
    Action purgeShop = [] {};
    Action purgeTraining = [] {};
    Action purgeClan = [] {};
    Action purgeInventory = [] {};
    Action purgeLeague = [] {};
    Action purgeDungeon = [] {};
    Action purgeQuests = [] {};
    Action purgeLiveOps = [] {};
    Action purgeTopBar = [] {};
    Action purgeTutorialPanel = [] {};
    Action purgeRoosters = [] {};

    // LoadingScene::createScene: the scene logout returns to; null when it cannot be made.
    std::function<engine::Scene*()> createLoadingScene = [] { return nullptr; };
    // BackgroundNode::stopPinging.
    Action stopPinging = [] {};
    // BackgroundNode: the saved-game check, run on the next frame.
    Action scheduleSavedGameCheck = [] {};

    // RoosterSystem::getMaxRoosterLevel: the highest level among the player's roosters.
    std::function<int()> maxRoosterLevel = [] { return 0; };

    // MigrationSystem: whether the saved game is to be loaded after this sign-in; answering
    // true clears that request.
    std::function<bool()> takeSavedGameLoadRequest = [] { return false; };
    // MigrationSystem: the player id found in the signed-in saved game.
    std::function<void(const std::string& playerId)> setSavedPlayerId = [](const std::string&) {};

    // ShopSystem: the card rarity of a rooster shop item of the catalogue; none when the id is
    // no rooster shop item.
    std::function<std::optional<int>(int itemId)> cardRarityOfItem = [](int) {
        return std::optional<int>();
    };

    static ServiceHooks& get();
    // Every hook back to its no-op (tests).
    static void reset();
};

}  // namespace Galdora
