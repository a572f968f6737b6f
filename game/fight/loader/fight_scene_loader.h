#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/fight/loader/fight_loader_choose_rooster.h"
#include "game/fight/rules/game_type.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/widgets/inventory_bottom_panel.h"

namespace Galdora {

// The pre-fight screen of every kind of fight: the player's current rooster on the night arena,
// the rooster switch, the equipment (saved with "game_equip"), for the arena the switch to the
// online team fight, and the fight button, which asks the server to begin the fight. The reply's
// two roosters go into RoosterSystem's fight slots; the opponent slides in, and 2 s later the
// fight screen of the kind replaces this one.
class FightSceneLoader : public LayerExtension {
  public:
    static constexpr const char* kBackgroundFile = "PVP_RoosterNight.jpg";
    static constexpr const char* kOnlineButtonName = "onlineModeButton";
    static constexpr const char* kOfflineButtonName = "offlineModeButton";
    static constexpr const char* kOnlineLabelName = "onlineLabel";
    // The touch area over a shown rooster that opens the item panel on the weapons.
    static constexpr const char* kRoosterTouchAreaName = "roosterTouchArea";
    static constexpr const char* kOnlineChooseKey = "ONLINE_FIGHT_CHOOSE_LABEL";
    static constexpr const char* kOnlineKey = "ONLINE_FIGHT";
    static constexpr const char* kOfflineKey = "OFFLINE_FIGHT";
    static constexpr const char* kTrainingRefusalKey = "FSL_ROOSTER_TRAINING_MSG";
    static constexpr const char* kOnlineTutorialKey = "TUTORIAL_ONLINE_FIGHT_FIRST_TIME";
    static constexpr const char* kOnlineTimerKey = "onlineFightEndTimer";
    static constexpr const char* kDungeonExtraPath = "?lang=fa";
    static constexpr const char* kMusic = "music/arena.mp3";
    static constexpr const char* kInventoryOpenSound = "Fight/inventory_open";
    static constexpr const char* kConsumableEvent = "boolean_dungeon_fight_consumable";
    // The slide of the two roosters, then the wait before the fight screen.
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kFightDelaySeconds = 2;

    static engine::Scene* createScene(GameType gameType, int64_t id);
    static engine::Scene* createSceneDungeonMode(int dungeonId, int level);
    static FightSceneLoader* create(GameType gameType, int64_t id);
    static FightSceneLoader* createDungeonMode(int dungeonId, int level);

    // The decimal digits of n, least significant first (empty for 0).
    static std::vector<int> getRoosterOrder(int64_t n);
    // The 1-based position of the digit race in n counted from the most significant digit; -1
    // when absent.
    static int getCurrentRoosterPosition(int64_t n, int race);
    // The begin request's body of a kind; null for kinds that send none.
    static std::unique_ptr<rapidjson::Document> makeBeginBody(GameType gameType, int64_t roosterId,
                                                              int64_t id, int64_t fightId,
                                                              int dungeonId, int level, bool retry);
    // The API of a kind's begin request; empty for kinds that send none.
    static std::string beginApiName(GameType gameType);

    // Operations a derived pre-fight screen (the raid's) replaces.
    virtual void sendFightBeginRequest();
    virtual void showOpponent();
    virtual void goToFightScene();
    // From the chooser: races 1 to 4; other values are ignored.
    virtual void roosterCallback(int race);
    virtual void onFightButtonClickCallback() {}

    // Ignored during the tutorial.
    void keyBack() override;
    void popThis() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void refreshPopup() override;
    void onEnter() override;
    void onExit() override;
    // An online fight begun here but never handed over goes with the screen.
    void cleanup() override;
    void update(float dt) override;

    // The bottom panel's touches (its tags).
    void inventoryBottomPanelCallback(int tag);
    // The matchmaking popup found a match (online kind only).
    void onlineFightMatchCallback(int64_t fightId, int64_t hostUserId, int backgroundType);
    // The online-mode button's switch between the arena (1) and the online team fight (10).
    void toggleOnlineMode();
    // The item panel on a tab, when none is open, a rooster is shown and the fight may start.
    void openInventory(int tab);
    void hideUI();

    GameType getGameType() const { return _gameType; }
    int64_t getFightId() const { return _fightId; }
    bool getMayStart() const { return _mayStart; }
    RoosterData* getShownRooster() const { return _shownRooster; }
    // The copy the item panel edits; it stays until the next panel, which may still hold it.
    RoosterData* getWorkingCopy() const { return _workingCopy.get(); }
    int64_t getPlayerFightRoosterId() const { return _playerFightRoosterId; }
    int64_t getOpponentFightRoosterId() const { return _opponentFightRoosterId; }
    engine::Sprite* getBackground() const { return _background; }
    RoosterSkeleton* getPlayerSkeleton() const { return _playerSkeleton; }
    RoosterSkeleton* getSecondPlayerSkeleton() const { return _secondPlayerSkeleton; }
    RoosterSkeleton* getOpponentSkeleton() const { return _opponentSkeleton; }
    RoosterSkeleton* getSecondOpponentSkeleton() const { return _secondOpponentSkeleton; }
    InventoryBottomPanel* getBottomPanel() const { return _bottomPanel; }
    FightLoaderChooseRooster* getChooser() const { return _chooser; }
    engine::ui::Button* getLeagueBadge() const { return _badge; }
    engine::ui::Button* getOnlineButton() const { return _onlineButton; }
    gdLabel* getOnlineLabel() const { return _onlineLabel; }
    gdLabel* getOnlineTimeLabel() const { return _onlineTimeLabel; }
    gdLabel* getOnlineChooseLabel() const { return _onlineChooseLabel; }
    bool isInventoryOpen() const { return _inventoryOpen; }

    const char* getTypeName() const override { return "FightSceneLoader"; }

  protected:
    FightSceneLoader() = default;
    ~FightSceneLoader() override;
    virtual bool init(GameType gameType, int64_t id);
    bool initDungeonMode(int dungeonId, int level);

    // The fight slots are filled: ids kept, the fight button off, no more starting.
    void fightRoostersReady();
    // The opponent's drawing off screen on the right (a former one goes), then the move-in of
    // both sides and the hand-over to the fight.
    void showOpponentRooster(RoosterData* opponent);

  private:
    bool showPlayer();
    bool setBottomPanel();
    void putGymArmorOn();
    void takeGymArmorOff();
    // The rooster's skeleton on the background at an offset from its centre.
    RoosterSkeleton* addRoosterSkeleton(RoosterData* rooster, const engine::Vec2& offset,
                                        float scale, RoosterDirection direction, int zOrder);
    void addRoosterTouchArea(RoosterSkeleton* skeleton);
    void playOpening(RoosterSkeleton* skeleton);
    void showLeagueBadge();
    void showTotemBadge();
    bool buildOnlineMode();
    void updateOnlineButtonTime(int64_t endTime);
    void oneSecondUpdate(float dt);
    // The first touch ever starts the online mode's tutorial step.
    void onlineModeButtonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void movePlayerRooster();
    void createPlayerTeamRooster();
    void makeOpponentVisible();
    // The user's rooster of the race, or a fresh dungeon copy of it for the dungeon kind.
    RoosterData* roosterToShow(RoosterData* rooster);
    void sendAssignItemsToRooster(const RoosterData& rooster);
    void equipReplied(const rapidjson::Value& reply);
    void showShownRoosterAgain();
    bool readBeginReply(const rapidjson::Value& reply);
    bool readOnlineBeginReply(const rapidjson::Value& reply);
    // The screen goes because the fight cannot begin; the tutorial does not hold it.
    void abandon();

    GameType _gameType = GameType::Arena;
    int64_t _id = 0;
    int _dungeonId = 0;
    int _dungeonLevel = 0;
    RoosterData* _shownRooster = nullptr;  // the user's rooster or _dungeonCopy; not owned
    int64_t _shownRoosterId = 0;
    int64_t _playerFightRoosterId = 0;
    int64_t _opponentFightRoosterId = 0;
    int64_t _fightId = 0;
    int64_t _hostUserId = 0;
    int _backgroundType = 0;
    std::unique_ptr<RoosterData> _dungeonCopy;
    std::unique_ptr<RoosterData> _workingCopy;
    bool _mayStart = true;
    bool _firstEnter = true;
    bool _inventoryOpen = false;
    bool _gymArmorOn = false;
    // The online fight's session was made from the begin reply and the fight screen has not
    // taken it yet.
    bool _onlineFightPending = false;

    // Children of this screen or of the background, or null.
    engine::Sprite* _background = nullptr;
    RoosterSkeleton* _playerSkeleton = nullptr;
    RoosterSkeleton* _secondPlayerSkeleton = nullptr;
    RoosterSkeleton* _opponentSkeleton = nullptr;
    RoosterSkeleton* _secondOpponentSkeleton = nullptr;
    InventoryBottomPanel* _bottomPanel = nullptr;
    FightLoaderChooseRooster* _chooser = nullptr;
    engine::ui::Button* _badge = nullptr;
    engine::ui::Button* _onlineButton = nullptr;
    gdLabel* _onlineLabel = nullptr;
    gdLabel* _onlineTimeLabel = nullptr;
    gdLabel* _onlineChooseLabel = nullptr;
    // Cleared when the screen goes, so that the callbacks handed to popups do nothing later.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Galdora
