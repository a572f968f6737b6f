#pragma once

#include <rapidjson/document.h>

#include <string>

#include "game/core/screens/layer_extension.h"

namespace engine {
class Sprite;
}

namespace Galdora {

class FightBackground;
class FightSession;
class FightUI;

// The screen of the online real-time fight: the ring with the shared background and the four
// roosters, the overlay attached to the running FightSession, the turn notices, the dimming
// around pattern challenges, the commit of the result and the ending popup. The ending opens
// when both the commit reply is in and the winner's "Win" animation has ended, whichever comes
// last. A failed commit is sent again up to the classic fight's limit, then the fight leaves
// with a message.
class FightView : public LayerExtension {
  public:
    static constexpr const char* kCommitApi = "fight_online_commit";
    static constexpr const char* kRFightSheet = "RFightScene";
    static constexpr const char* kYourTurnFrame = "RFS_yourTurn.png";
    static constexpr const char* kOpponentTurnFrame = "RFS_opponentTurn.png";
    static constexpr int kLocalZOrder = 10;
    static constexpr int kOpponentZOrder = 5;
    static constexpr int kDarkLayerZOrder = 11;

    // A new scene holding the view of the fight FightSystem runs; null when it cannot be built.
    static engine::Scene* createScene(int backgroundType);
    // None without a running fight, without the overlay or when a team has no fighter.
    static FightView* create(int backgroundType);

    // The session's commit callback: true when the commit went out; false once a reply came
    // (the fight system is stopped) or while an earlier commit is out.
    bool commitFight(bool localWon);
    // The session's ending callback (the "Win" animation ended).
    void createEndingPopup();
    // Shows whose turn it is.
    void shakeScene(bool localTurn);
    // Dims the ring and lifts the defender with its glow, or undoes it.
    void setGrayLayerVisible(bool visible, bool attack);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void onExit() override;

    FightSession* getFight() const { return _fight; }
    FightUI* getOverlay() const { return _overlay; }
    FightBackground* getBackground() const { return _background; }
    engine::Node* getRing() const { return _ring; }
    engine::LayerColor* getDarkLayer() const { return _darkLayer; }
    engine::Sprite* getTurnSprite(bool local) const {
        return local ? _yourTurnSprite : _opponentTurnSprite;
    }
    // The commit reply's "data" (an empty object for none), kept as a value so that a number
    // JSON text cannot hold (2e308 reads as infinity) still reaches the ending.
    const rapidjson::Document& getCommitReply() const { return _commitReply; }
    bool getEndingPending() const { return _endingPending; }
    int getCommitFailures() const { return _commitFailures; }

    const char* getTypeName() const override { return "FightView"; }

  private:
    FightView() = default;
    bool initWithBackground(int backgroundType);
    void placeFighters();
    bool sendCommit();
    void openEnding();
    // The fight while FightSystem still runs it, else null.
    FightSession* liveFight() const;

    // Owned by FightSystem until the view leaves.
    FightSession* _fight = nullptr;
    rapidjson::Document _commitReply;
    bool _replyReceived = false;
    bool _endingPending = false;
    bool _endingShown = false;
    // The result of the commit that was sent: the ending shows it.
    bool _localWon = false;
    int _commitFailures = 0;
    rapidjson::Document _commitBody;
    engine::Size _visibleSize;
    engine::Vec2 _visibleOrigin;
    // Children (or grandchildren) of this view.
    engine::Node* _ring = nullptr;
    FightBackground* _background = nullptr;
    FightUI* _overlay = nullptr;
    engine::LayerColor* _darkLayer = nullptr;
    engine::Sprite* _yourTurnSprite = nullptr;
    engine::Sprite* _opponentTurnSprite = nullptr;
};

}  // namespace Galdora
