#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace Galdora {

class LayerExtension;
class FightScene;
class RoosterData;
class TournamentData;
class ClanDetails;
enum class GameType : int;

// One recorded call of a screen opener: its name and its arguments as text.
struct ScreenOpenerCall {
    std::string name;
    std::vector<std::string> arguments;
};

// Where opener calls are reported (tests), and the once-per-opener log of unset openers.
class ScreenOpenerLog {
  public:
    using Recorder = std::function<void(const ScreenOpenerCall&)>;
    // Every later opener call, set or not, reaches recorder; an empty one stops recording.
    static void setRecorder(Recorder recorder);
    static void record(const ScreenOpenerCall& call);
    // Logs that the opener is not set, once per name until reset.
    static void reportUnset(const std::string& name);
    static void reset();
};

namespace screen_opener_detail {
template <typename T>
std::string describe(const T& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<int64_t>(value));
    } else if constexpr (std::is_arithmetic_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<V, std::string>) {
        return std::string(value);
    } else if constexpr (std::is_pointer_v<V>) {
        return value ? "object" : "null";
    } else {
        return "value";
    }
}
}  // namespace screen_opener_detail

// One screen or popup that other screens open. Its own subsystem sets it at start-up; until
// then a call logs once and does nothing, so the screens that open it work before it exists.
template <typename... Args>
class ScreenOpener {
  public:
    using Function = std::function<void(Args...)>;

    explicit ScreenOpener(const char* name) : name_(name) {}

    void set(Function function) { function_ = std::move(function); }
    bool isSet() const { return static_cast<bool>(function_); }
    const char* name() const { return name_; }

    void operator()(Args... args) const {
        ScreenOpenerLog::record({name_, {screen_opener_detail::describe(args)...}});
        if (!function_) {
            ScreenOpenerLog::reportUnset(name_);
            return;
        }
        // A copy: the opened screen may set openers again while it is built.
        Function function = function_;
        function(std::forward<Args>(args)...);
    }

  private:
    const char* name_;
    Function function_;
};

// Every screen or popup that another subsystem's screen opens, grouped by the subsystem that
// builds it. A screen pushed as a popup takes the screen it opens on as its first argument.
// Add an opener here when a screen first needs one; its own subsystem sets it at start-up.
struct ScreenOpeners {
    // Roosters, items and the gym.
    ScreenOpener<> arsenalScene{"arsenalScene"};      // ArsenalScene::createScene, pushed
    ScreenOpener<> inventoryScene{"inventoryScene"};  // InventoryScene::createScene (barracks)
    ScreenOpener<> trainingScene{"trainingScene"};    // TrainingScene::createScene (gym)
    // LevelupPopup::create of a LevelupType (0 the player), on the screen at the visible origin.
    ScreenOpener<LayerExtension*, int> levelupPopup{"levelupPopup"};
    // InventoryPanel::create pushed on the screen and opened: the tab, the opener's working copy
    // of the rooster, the close, done (saved) and item-change callbacks, and the game type (11:
    // only the consumable tab is enabled).
    ScreenOpener<LayerExtension*, int, RoosterData*, std::function<void()>,
                 std::function<void(bool)>, std::function<void()>, int>
        inventoryPanel{"inventoryPanel"};
    // ArsenalScene in pick mode, added to the node: the picked card's upgrade-class base id
    // goes to the function.
    ScreenOpener<engine::Node*, std::function<void(int)>> arsenalPicker{"arsenalPicker"};
    // RepairPanel::create of the owned item (catalogue id), pushed as a popup on the screen.
    ScreenOpener<LayerExtension*, int> repairPanel{"repairPanel"};
    // LevelupPopup::create of a fight's commit reply "data" (the rooster levelled up), pushed
    // on the screen.
    ScreenOpener<LayerExtension*, const rapidjson::Value&> roosterLevelupPopup{
        "roosterLevelupPopup"};
    // TrainEndingPopup::create (the commit reply's "data", [perfect, good, bad] pattern counts,
    // best combo), pushed as a popup on the pattern training screen.
    ScreenOpener<LayerExtension*, const rapidjson::Value&, std::vector<int>, int> trainEndingPopup{
        "trainEndingPopup"};

    // Fight.
    // FightSceneLoader::createScene (GameType, opponent id), pushed.
    ScreenOpener<int, int64_t> fightSceneLoader{"fightSceneLoader"};
    // PatternTrainingScene::createScene (GameType 12, fight id), replacing the running scene.
    ScreenOpener<GameType, int64_t> patternTrainingScene{"patternTrainingScene"};
    // FightView::createScene (the matched background type), replacing the running scene.
    ScreenOpener<int> fightView{"fightView"};
    // OnlineFightQueuePopup pushed on the screen: the ids of the player's first and second
    // online roosters, and the function the match calls with (fight id, host user id,
    // background type).
    ScreenOpener<LayerExtension*, int64_t, int64_t, std::function<void(int64_t, int64_t, int)>>
        onlineFightQueuePopup{"onlineFightQueuePopup"};
    // FightSceneLoader::createSceneDungeonMode (dungeon id, level), pushed.
    ScreenOpener<int, int> dungeonFight{"dungeonFight"};

    // FightLoaderChooseRooster::create in its simple mode, added to the node, the race's glow
    // chosen: a touched race goes to the function.
    ScreenOpener<engine::Node*, int, std::function<void(int)>> simpleRoosterChooser{
        "simpleRoosterChooser"};

    // FightScene in a scene of its own, replacing the running scene: the game type and the fight
    // id of the begin reply (the fight roosters already stored in RoosterSystem).
    ScreenOpener<GameType, int64_t> fightScene{"fightScene"};
    // The ending popup of a fight, pushed on the fight screen: the commit reply's "data", whether
    // the player won, and the game type.
    ScreenOpener<LayerExtension*, const rapidjson::Value&, bool, GameType> gameEndingPopup{
        "gameEndingPopup"};
    // Pvp::createScene (GameType, fight parameter: the revenge fight or the tournament id) at
    // the standard rooster position, pushed; the opponent is RoosterSystem's.
    ScreenOpener<GameType, int> pvpScene{"pvpScene"};
    // The action popups of the classic fight; each places itself with
    // FightScene::placeActionPopup. The pattern popups take whether the player defends.
    ScreenOpener<FightScene*> selectActionPopup{"selectActionPopup"};
    ScreenOpener<FightScene*, bool> patternActionPopup{"patternActionPopup"};
    ScreenOpener<FightScene*, bool> tutPatternActionPopup{"tutPatternActionPopup"};

    // World: the town map, campaign, raid, dungeons, tournaments, tutorial.
    ScreenOpener<int> campaignScene{"campaignScene"};  // CampaignScene::createScene, pushed
    ScreenOpener<> dungeonScene{"dungeonScene"};       // DungeoneScene::createScene, pushed
    ScreenOpener<> raidScene{"raidScene"};  // RaidFightSceneLoader::createScene, pushed
    // TopBar::changeParent: the resources bar moves onto the screen (show the shop shortcut,
    // force the move, show the experience bar).
    ScreenOpener<LayerExtension*, bool, bool, bool> topBar{"topBar"};
    // TopBar::setXpBarVisible: the resources bar's experience bar shown or hidden (its redraw is
    // ServiceHooks::updateTopBar).
    ScreenOpener<bool> topBarXpBar{"topBarXpBar"};
    // HintButton::create (parent node, screen, TutorialSteps step, HintPosition).
    ScreenOpener<engine::Node*, LayerExtension*, int, int> hintButton{"hintButton"};
    ScreenOpener<> closeTutorialNow{"closeTutorialNow"};  // TutorialSystem::closeThisNow
    // TutorialSystem::init of the step on the screen, the node its only highlighted one.
    ScreenOpener<LayerExtension*, int, engine::Node*> tutorialStep{"tutorialStep"};
    // TutorialPanel::closeTutorialPanel, then TutorialPanel::init with the key, no target,
    // (true, false, 1), at (0, 0) on the screen at z-order 1000.
    ScreenOpener<LayerExtension*, std::string> tutorialPanel{"tutorialPanel"};
    // As tutorialPanel, with the panel's option in place of 1.
    ScreenOpener<LayerExtension*, std::string, int> tutorialPanelWithOption{
        "tutorialPanelWithOption"};
    // TutorialSystem::closeThis: the current step ends after 0.3 s at normal speed.
    ScreenOpener<> closeTutorial{"closeTutorial"};
    // TutorialSystem::setTutorialCloseCallback with an empty function.
    ScreenOpener<> clearTutorialCloseCallback{"clearTutorialCloseCallback"};
    // TutorialSystem::init of the step on the screen with the nodes to highlight, then
    // TutorialSystem::setTutorialCloseCallback with the function (empty: none), which gets the
    // step that closed.
    ScreenOpener<LayerExtension*, int, std::vector<engine::Node*>, std::function<void(int)>>
        tutorialStepWithNodes{"tutorialStepWithNodes"};
    // TutorialSystem::setOnChangeCallback: the function runs once when a reply of the step's
    // screen asks for it (tutorialChanged).
    ScreenOpener<std::function<void()>> tutorialOnChange{"tutorialOnChange"};
    ScreenOpener<> tutorialChanged{"tutorialChanged"};  // TutorialSystem::callOnChangeCallback
    // TournamentTableScene::create of a copy of the tournament, pushed as a popup on the screen.
    ScreenOpener<LayerExtension*, const TournamentData&> tournamentBracket{"tournamentBracket"};
    // As tutorialPanel, with the function the panel calls when it is closed by a tap.
    ScreenOpener<LayerExtension*, std::string, std::function<void()>> tutorialPanelWithCallback{
        "tutorialPanelWithCallback"};
    // TutorialPanel::closeTutorialPanel, its close function forgotten.
    ScreenOpener<> closeTutorialPanel{"closeTutorialPanel"};
    // TutorialPanel::setTutorialState of the TutorialMainState.
    ScreenOpener<int> tutorialPanelState{"tutorialPanelState"};

    // Shop and economy.
    // ShopScene::createScene (item id, ShopCategory), pushed.
    ScreenOpener<int, int> shopScene{"shopScene"};
    ScreenOpener<> secretShopScene{"secretShopScene"};  // SecretShopScene::scene, pushed
    ScreenOpener<> easterEggScene{"easterEggScene"};    // EasterEggScene::scene, pushed
    ScreenOpener<> chestScene{"chestScene"};            // ChestScene::createScene, pushed
    ScreenOpener<LayerExtension*> dailyLoginPanel{"dailyLoginPanel"};  // DailyLoginPanel popup
    ScreenOpener<LayerExtension*> questPanel{"questPanel"};            // QuestPanel popup
    ScreenOpener<LayerExtension*> liveOpsPopup{"liveOpsPopup"};        // LiveOpsPopup popup
    ScreenOpener<LayerExtension*> piggyBankOfferPopup{"piggyBankOfferPopup"};  // popup
    ScreenOpener<LayerExtension*> oneTimeOffer{"oneTimeOffer"};                // OneTimeOffer popup
    // PiggyBankPresentation::create of the gems a fight added, pushed as an overlay.
    ScreenOpener<LayerExtension*, int> piggyBankPresentation{"piggyBankPresentation"};
    // PleaseBuyPopup::create of the PleaseBuyPopupType (0 gold, 1 gems) pushed on the screen,
    // its sender set; after a currency purchase the function runs with the sender.
    ScreenOpener<LayerExtension*, int, std::function<void(engine::Ref*)>, engine::Ref*>
        pleaseBuyPopup{"pleaseBuyPopup"};
    // TreasuryPanel::create on its TreasuryTab, pushed as a popup on the screen.
    ScreenOpener<LayerExtension*, int> treasuryPanel{"treasuryPanel"};

    // ChestOpeningPopup in a scene of its own, pushed: the opening reply's "data", the chest
    // type and the id of the chest whose slot empties (-1 for none).
    ScreenOpener<const rapidjson::Value&, int, int> chestOpeningScene{"chestOpeningScene"};
    ScreenOpener<> shopItemsScene{"shopItemsScene"};    // ShopItemsScene::createScene (card shop)
    ScreenOpener<> shopChestsScene{"shopChestsScene"};  // ShopChestsScene::createScene, pushed
    // RaidLeaderBoardPopup::create of the "raid_leader_board" reply's "data" and the flag,
    // pushed on the screen.
    ScreenOpener<LayerExtension*, const rapidjson::Value&, int> raidLeaderBoardPopup{
        "raidLeaderBoardPopup"};

    // Social, clans and account.
    ScreenOpener<> clanScene{"clanScene"};                     // GDClanScene::createScene
    // GDJoinClanPanel::create (clan id): a clan's public panel with its join button, pushed as
    // a popup on the screen.
    ScreenOpener<LayerExtension*, int64_t> joinClanPanel{"joinClanPanel"};
    // GDClanArsenalPanel::create: the clan arsenal's card requests, pushed as a popup on the
    // screen; the callback runs when it closes.
    ScreenOpener<LayerExtension*, std::function<void()>> clanArsenalPanel{"clanArsenalPanel"};
    ScreenOpener<LayerExtension*> inboxPanel{"inboxPanel"};    // InboxPanel popup
    ScreenOpener<LayerExtension*> friendPanel{"friendPanel"};  // FriendPanel popup
    ScreenOpener<LayerExtension*> leaguePromotionPanel{"leaguePromotionPanel"};  // popup
    // LeaguePanel::create of the LeagueLeftTab, pushed as a popup on the screen.
    ScreenOpener<LayerExtension*, int> leaguePanel{"leaguePanel"};
    ScreenOpener<LayerExtension*> settingsScene{"settingsScene"};  // SettingsScene popup
    // ChangeLanguagePopupScene::create (screen, title) popup: the language chooser.
    ScreenOpener<LayerExtension*, std::string> changeLanguagePopup{"changeLanguagePopup"};
    ScreenOpener<LayerExtension*> creditsScene{"creditsScene"};  // CreditsScene popup
    // SetNicknamePopup::create (screen, flag) popup.
    ScreenOpener<LayerExtension*, bool> setNicknamePopup{"setNicknamePopup"};
    // IrMigrationEnterCodePopup::create (screen, title key) popup: the migration code entry.
    ScreenOpener<LayerExtension*, std::string> migrationEnterCodePopup{"migrationEnterCodePopup"};
    ScreenOpener<LayerExtension*> adDownloadPopup{"adDownloadPopup"};  // AdDownloadPopup popup
    // SendMessagePopup::create (receiver id, receiver name, whether it is the clan's message),
    // pushed as a popup on the screen.
    ScreenOpener<LayerExtension*, int64_t, std::string, bool> sendMessagePopup{
        "sendMessagePopup"};
    // PublicProfileScene::create (the player's rooster array, GameType, player name): the
    // older profile, pushed as a popup on the screen.
    ScreenOpener<LayerExtension*, const rapidjson::Value&, GameType, std::string>
        publicProfileScene{"publicProfileScene"};
    // PublicProfileSceneNew::create (GameType, player id, player name): the public profile of
    // a leaderboard's row, pushed as a popup on the screen. The older profile above wants the
    // player's roosters, which a row does not have.
    ScreenOpener<LayerExtension*, GameType, int64_t, std::string> publicProfileSceneNew{
        "publicProfileSceneNew"};
    // Older clans.
    // ClanInfoPanel::create of a viewed clan (no clan home, no join, not the player's clan,
    // the plain member's view), pushed as a popup on the screen.
    ScreenOpener<LayerExtension*, const ClanDetails&> clanInfoPanel{"clanInfoPanel"};

    static ScreenOpeners& get();
    // Every opener unset, the unset log and the recorder cleared (tests).
    static void reset();
};

}  // namespace Galdora
