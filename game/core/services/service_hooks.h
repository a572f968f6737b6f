#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

namespace Galdora {

class LayerExtension;

// Calls the session, the host bridge, the server messages and analytics make into systems and
// screens of other subsystems. Every hook starts as a no-op or a neutral answer; the start-up
// wiring of the subsystem named in its comment replaces it with the real system's call (never
// with an empty function). "Set by" names the install function that already does; a hook
// without one is still a stand-in until that system lands.
struct ServiceHooks {
    using DataReader = std::function<void(const rapidjson::Value& data)>;
    using Action = std::function<void()>;

    // Readers of the login reply's "data" (and LeagueSystem::init also of the base-info
    // "config"). They may throw std::invalid_argument for malformed data, which fails the login
    // at that step.
    // TrainingSystem (game/roosters); set by RoosterServices::installSessionHooks.
    DataReader initTrainingRoomInfo = [](const rapidjson::Value&) {};
    // InventorySystem::init (game/roosters); set by RoosterServices::installSessionHooks.
    DataReader initInventory = [](const rapidjson::Value&) {};
    // ChestSystem::initFromServer (game/shop); set by ShopServices::install.
    DataReader initChests = [](const rapidjson::Value&) {};
    // LeagueSystem::init (game/social).
    DataReader initLeague = [](const rapidjson::Value&) {};
    // DailyLoginSystem (game/shop); set by ShopServices::install.
    DataReader setDailyLoginInfo = [](const rapidjson::Value&) {};
    // MigrationSystem (game/account).
    DataReader initConfirmationStatus = [](const rapidjson::Value&) {};
    // PiggyBankManager (game/shop); set by ShopServices::install.
    DataReader initPiggyBank = [](const rapidjson::Value&) {};
    // ChestSystem, the special-offer chest (game/shop); set by ShopServices::install.
    DataReader initSpecialOfferChest = [](const rapidjson::Value&) {};
    // CampaignSystem (game/world/campaign).
    DataReader initCampaignProgress = [](const rapidjson::Value&) {};
    // GDClanSystem (game/clans).
    std::function<void(int64_t clanId)> setClanId = [](int64_t) {};
    // RoosterSystem (game/roosters); set by RoosterServices::installSessionHooks.
    std::function<void(int64_t roosterId)> setDefaultRoosterId = [](int64_t) {};
    // DungeonSystem (game/world/dungeons).
    std::function<void(int dungeonId)> setCurrentDungeonId = [](int) {};

    // Purges run at logout and reset, each by the system that owns the state.
    Action purgeCampaign = [] {};       // CampaignSystem (game/world/campaign)
    Action purgeMigration = [] {};      // MigrationSystem (game/account)
    Action purgePiggyBank = [] {};      // PiggyBankManager (game/shop); set by ShopServices
    Action purgeChests = [] {};         // ChestSystem (game/shop); set by ShopServices
    Action purgeDailyLogin = [] {};     // DailyLoginSystem (game/shop); set by ShopServices
    Action purgeShop = [] {};           // ShopSystem (game/roosters); set by RoosterServices
    Action purgeTraining = [] {};       // TrainingSystem (game/roosters); set by RoosterServices
    Action purgeClan = [] {};           // GDClanSystem (game/clans)
    Action purgeInventory = [] {};      // InventorySystem (game/roosters); set by RoosterServices
    Action purgeLeague = [] {};         // LeagueSystem (game/social)
    Action purgeDungeon = [] {};        // DungeonSystem (game/world/dungeons)
    Action purgeQuests = [] {};         // QuestSystem (game/shop); set by ShopServices
    Action purgeLiveOps = [] {};        // LiveOpsSystem (game/shop); set by ShopServices
    Action purgeTopBar = [] {};         // TopBar (game/world/map); set by WorldServices
    Action purgeTutorialPanel = [] {};  // TutorialPanel (game/world/tutorial); set by WorldServices
    Action purgeRoosters = [] {};       // RoosterSystem (game/roosters); set by RoosterServices

    // TopBar::updateUI (game/world/map): the resources bar redraws the wallet.
    Action updateTopBar = [] {};
    // TopBar::getBackButtonClone (game/world/map): a second back button of the resources bar,
    // in its header; null when it cannot be made.
    std::function<engine::ui::Button*()> topBarBackButton = [] {
        return static_cast<engine::ui::Button*>(nullptr);
    };
    // TopBar::getBackgroundHeight (game/world/map): the resources bar's height in points.
    std::function<float()> topBarBackgroundHeight = [] { return 0.0f; };
    // GDClanSystem::getDonateType (game/clans): the card rarities the player's clan accepts
    // in donation requests; empty when none are known.
    std::function<std::vector<int>()> clanDonateTypes = [] { return std::vector<int>(); };
    // TopBar::checkIsChestInventoryFull (game/world/map): the chest counter shows whether all
    // slots are full. Set by WorldServices::install.
    Action checkChestInventoryFull = [] {};
    // LoadingScene::createScene (game/app): the scene logout returns to; null when it
    // cannot be made. Set by AppDelegate::installHooks.
    std::function<engine::Scene*()> createLoadingScene = [] { return nullptr; };
    // BackgroundNode::stopPinging (game/app); set when the background node is made.
    Action stopPinging = [] {};
    // BackgroundNode::prepayCheck (game/app): the game server's check of a product before the
    // store sells it; set when the background node is made.
    std::function<void(const std::string& sku)> prepayCheck = [](const std::string&) {};
    // BackgroundNode (game/app): the saved-game check, run on the next frame; set when the
    // background node is made.
    Action scheduleSavedGameCheck = [] {};

    // RoosterSystem::getMaxRoosterLevel (game/roosters): the highest level among the player's
    // roosters. Set by RoosterServices::installSessionHooks.
    std::function<int()> maxRoosterLevel = [] { return 0; };

    // MigrationSystem (game/account): whether the saved game is to be loaded after this
    // sign-in; answering true clears that request.
    std::function<bool()> takeSavedGameLoadRequest = [] { return false; };
    // MigrationSystem (game/account): the player id found in the signed-in saved game.
    std::function<void(const std::string& playerId)> setSavedPlayerId = [](const std::string&) {};

    // ShopSystem (game/roosters): the card rarity of a rooster shop item of the catalogue; none
    // when the id is no rooster shop item. Set by RoosterServices::installSessionHooks.
    std::function<std::optional<int>(int itemId)> cardRarityOfItem = [](int) {
        return std::optional<int>();
    };

    // What the classic fight uses of the world systems.
    // TutorialSystem::init (game/world/tutorial): starts a tutorial step on the screen with the
    // nodes to highlight; true when it started.
    std::function<bool(int step, LayerExtension* screen, const std::vector<engine::Node*>& nodes)>
        startTutorialStep =
            [](int, LayerExtension*, const std::vector<engine::Node*>&) { return false; };
    // TutorialSystem::setTutorialCloseCallback (game/world/tutorial): the function run when the
    // current step closes, with the step and its highlighted nodes; an empty one clears it.
    using TutorialCloseCallback =
        std::function<void(int step, const std::vector<engine::Node*>& nodes)>;
    std::function<void(TutorialCloseCallback)> setTutorialCloseCallback =
        [](TutorialCloseCallback) {};
    // RaidSystem (game/world/raid): the raid's fight background number; 0 for none.
    std::function<int()> raidBackgroundNumber = [] { return 0; };
    // RaidSystem (game/world/raid): the combo count at which the boss's defence combo stops
    // (maxCombo); 0 for no limit.
    std::function<int()> raidDefenseComboLimit = [] { return 0; };
    // DungeonSystem::getCurrentId (game/world/dungeons).
    std::function<int()> currentDungeonId = [] { return 0; };
    // DungeonSystem::updateUserData (game/world/dungeons): the "data" of a dungeon fight's commit
    // reply.
    DataReader updateDungeonUserData = [](const rapidjson::Value&) {};

    static ServiceHooks& get();
    // Every hook back to its no-op (tests).
    static void reset();
};

}  // namespace Galdora
