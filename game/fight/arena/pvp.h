#pragma once

#include <rapidjson/document.h>

#include <string>

#include "game/core/screens/layer_extension.h"
#include "game/fight/rules/game_type.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

namespace Galdora {

class LayoutPanel;
class RoosterData;
class RoosterSkeleton;
class gdLabel;

// The screen on which the player faces another player's rooster before a fight: the current
// rooster in the home background, the player's and the opponent's panels (name, level, stats)
// and the fight panel with FIGHT and, in the arena, FINDNEW. The arena finds its opponent
// ("fight_opponent_find"); the other kinds (revenge, a profile's fight, the older clan list,
// the tournament) show the opponent of RoosterSystem. FIGHT sends the begin request
// ("fight_begin", "fight_begintournament" for a tournament) and the begin reply opens the fight.
class Pvp : public LayerExtension {
  public:
    static constexpr int kAccessConfig = 60;
    static constexpr int kSnowConfig = 73;
    static constexpr int kFindOpponentCostConfig = 1;
    static constexpr const char* kFindOpponentApi = "fight_opponent_find";
    static constexpr const char* kBeginApi = "fight_begin";
    static constexpr const char* kBeginTournamentApi = "fight_begintournament";
    static constexpr const char* kAlertName = "alert_popup";
    static constexpr const char* kFightButtonName = "fight_button";
    static constexpr const char* kFindButtonName = "find_button";
    static constexpr const char* kFightPanelName = "fight_panel";
    static constexpr const char* kPlayerPanelName = "player_panel";
    static constexpr const char* kOpponentPanelName = "opponent_panel";
    static constexpr const char* kVersusName = "versus";
    static constexpr const char* kVersusParticlesName = "versus_particles";
    static constexpr const char* kReplayKey = "IsFightReplay";

    // A scene holding the screen; null when it cannot be built.
    static engine::Scene* createScene(GameType gameType, const engine::Vec2& roosterPosition,
                                      int fightParam);
    // fightParam: the revenge fight id (revenge) or the tournament id (tournament).
    static Pvp* create(GameType gameType, const engine::Vec2& roosterPosition, int fightParam);
    // Where the player's rooster stands when it comes in: left of the visible area.
    static engine::Vec2 getRoosterPosition();

    void fetchFindOpponent();
    // FINDNEW: a new opponent when the player holds the find cost in gold.
    void findNewOpponent();
    // FIGHT: the update popup for unknown items, the stronger-opponent alert once, else
    // initiateFight. Only while an opponent is shown and a current rooster exists.
    void onFightButton();
    void initiateFight();
    // The panels close, the rooster walks back and the scene is popped.
    void backFromPvp();
    void setRooster();
    // The opponent of RoosterSystem drawn across from the player, its panel filled and the
    // versus effect played.
    void showOpponent();
    void updateOpponentDetails();
    void updateRoosterDetails();
    void setVersus();
    void setFlash();
    // The sparks behind the versus sign, at a share of the effect file's rate.
    void addVersusParticles();
    void setForLastPvpTutorial();
    bool isOpponentCreated() const { return _opponentSkeleton != nullptr; }

    GameType getGameType() const { return _gameType; }
    bool getAlertShown() const { return _alertShown; }
    LayoutPanel* getFightPanel() const { return _fightPanel; }
    engine::ui::Button* getFightButton() const { return _fightButton; }
    RoosterSkeleton* getOpponentSkeleton() const { return _opponentSkeleton; }

    void onEnter() override;
    void onExit() override;
    void popThis() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "Pvp"; }

  protected:
    // For the tournament's variant of the screen.
    Pvp() = default;

  private:
    bool init(GameType gameType, const engine::Vec2& roosterPosition, int fightParam);
    bool createFightPanel();
    bool createRoosterPanels();
    // The labels of a rooster panel: name, level and the four stats with the three boosts.
    void createPanelLabels(LayoutPanel* panel);
    void fillPanel(LayoutPanel* panel, const RoosterData* rooster);
    void addNightLayer();
    // A point of the home background: x from its middle, y from its bottom.
    engine::Vec2 backgroundPoint(const engine::Vec2& point) const;
    void onOpponentFound(const rapidjson::Value& data);
    void onFightBegun(const rapidjson::Value& data);

    GameType _gameType = GameType::Arena;
    engine::Vec2 _roosterPosition;
    int _fightParam = 0;
    bool _alertShown = false;
    bool _leaving = false;

    // Children, or null.
    engine::SkeletonAnimation* _homeSkeleton = nullptr;
    LayoutPanel* _fightPanel = nullptr;
    LayoutPanel* _playerPanel = nullptr;
    LayoutPanel* _opponentPanel = nullptr;
    engine::ui::Button* _fightButton = nullptr;
    engine::Node* _roosterHolder = nullptr;
    RoosterSkeleton* _playerSkeleton = nullptr;
    RoosterSkeleton* _opponentSkeleton = nullptr;
    engine::Sprite* _nightLayer = nullptr;
    engine::Sprite* _versusSprite = nullptr;
};

}  // namespace Galdora
