#pragma once

#include <string>

#include "engine/media/skeleton_animation.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/page_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/world/dungeons/dungeon_data.h"
#include "game/world/dungeons/dungeon_map.h"
#include "game/world/dungeons/dungeone_page_ui.h"

namespace Galdora {

enum class DungeoneSceneState : int { Book = 0, SpecialPage = 1, ProgressMap = 2 };

// The dungeon screen: the general dungeons as the pages of a book, the special dungeon behind an
// orb, and the progress map of the dungeon the player is in; the register, leave and retry
// flows with their gem checks. Fights open from the map as scenes pushed on top; coming back
// rebuilds the screen from the dungeon model.
class DungeoneScene : public LayerExtension {
  public:
    static constexpr const char* kListRequest = "dungeon_getall";
    static constexpr const char* kRegisterRequest = "dungeon_register";
    static constexpr const char* kLeaveRequest = "dungeon_leave";
    static constexpr const char* kListPath = "?lang=fa";
    static constexpr const char* kSpecialTimerKey = "special_dungeon_active_timer";
    static constexpr const char* kMusic = "music/dungeon.mp3";
    static constexpr int kDungeonSwitch = 80;
    static constexpr int kBookHintStep = 40;
    static constexpr int kMapHintStep = 41;
    static constexpr int kHintPosition = 1;
    // The longest wait, in seconds, between automatic leaves that failed.
    static constexpr int64_t kMaxLeaveBackOff = 60;
    static constexpr int kMaxLeaveBackOffSteps = 6;
    // The gem kind of the shortfall popup.
    static constexpr int kGemShortfall = 1;

    // The dungeon screen in a new scene; null (and the "GAME_ACCESS" notice) when dungeons are
    // switched off.
    static engine::Scene* createScene();
    static DungeoneScene* create();

    // Builds a state's parts (the book, the special page or the progress map).
    void createSceneParts(DungeoneSceneState state);
    // A page's enter button: the dungeon and its cost.
    void registerCallback(int dungeonId, int cost);
    // Leaves the dungeon, after a confirmation when asked.
    void leaveCallback(int dungeonId, bool ask);
    // A node of the progress map: the level fought next.
    void nodeCallback(int level);
    // Registers in the chosen dungeon, or opens the gem shortfall popup.
    void confirmRegister();
    // The leave confirmation: leaves without asking again.
    void confirmLeave();
    // Opens the retry fight, or the gem shortfall popup.
    void confirmRetry();
    void keyBack() override;
    void updateSpecialTimer();

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void onEnter() override;
    void onExit() override;

    DungeoneSceneState getState() const { return _state; }
    engine::ui::PageView* getBook() const { return _book; }
    engine::ui::Button* getLeftArrow() const { return _leftArrow; }
    engine::ui::Button* getRightArrow() const { return _rightArrow; }
    engine::ui::Button* getOrb() const { return _orb; }
    gdLabel* getOrbTimeLabel() const { return _orbTimeLabel; }
    DungeonePageUI* getSpecialPage() const { return _specialPage; }
    DungeonMap* getMap() const { return _map; }
    LayerExtension* getMessageBox() const { return _messageBox; }

    const char* getTypeName() const override { return "DungeoneScene"; }

  private:
    DungeoneScene() = default;
    bool init() override;

    void removeParts();
    void createBook(bool skeletonIsNew);
    void createOrb(const std::string& frame, bool dropIn);
    void createSpecialPage();
    void createProgressMap();
    void addHintButton(int step);
    void turnPage(int direction);
    void orbReleased();
    void goBack();
    void showMessage(const std::string& text, void (DungeoneScene::*confirm)());
    void closeMessage();
    void openDungeonFight(int level);
    void sendLeave(int dungeonId);
    engine::Vec2 bookPosition() const;
    DungeonePageUI* makePage(const DungeoneData& dungeon);

    DungeoneSceneState _state = DungeoneSceneState::Book;
    int _chosenDungeonId = 0;
    int _chosenCost = 0;
    DungeoneData _mapDungeon;
    int _selectedLevel = 0;
    int _specialDungeonId = -1;
    // The leave the screen sends by itself (an ended dungeon) waits while one is under way
    // and, after failures, backs off: 2, 4, 8 ... up to 60 s of server time.
    bool _leaveUnderWay = false;
    int _leaveFailures = 0;
    int64_t _nextAutomaticLeave = 0;

    // Children of this screen while their state is shown.
    engine::SkeletonAnimation* _background = nullptr;
    engine::ui::PageView* _book = nullptr;
    engine::ui::Button* _leftArrow = nullptr;
    engine::ui::Button* _rightArrow = nullptr;
    engine::ui::Button* _orb = nullptr;
    gdLabel* _orbTimeLabel = nullptr;
    DungeonePageUI* _specialPage = nullptr;
    DungeonMap* _map = nullptr;
    engine::Node* _hintParent = nullptr;
    LayerExtension* _messageBox = nullptr;  // a popup of this screen while it is open
};

}  // namespace Galdora
