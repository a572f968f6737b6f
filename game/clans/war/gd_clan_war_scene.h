#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/core/data/custom_socket_event.h"
#include "game/core/services/gd_label.h"
#include "game/social/layer_ex_global_chat.h"

namespace Galdora {

// The screen of a running clan war: the player's clan and the war opponent in two rosters, the
// current phase with its countdown, and the war reward between them. A member of the player's
// clan starts a war fight by tapping an opponent. The clan scene pushes it once a war map with
// an opponent is stored in GDClanSystem; it asks for the war map again whenever it comes back
// on the stage, and closes itself once the war phase is over.
class GDClanWarScene : public LayerExGlobalChat {
  public:
    static constexpr const char* kWarMapApi = "gdclan_war_map";
    static constexpr const char* kTimerKey = "clan_reward_timer";
    static constexpr const char* kMusic = "music/NU_GDClanWar.mp3";
    static constexpr const char* kEntranceEvent = "clan_war_entrance";
    static constexpr int kHintStep = 43;
    static constexpr int kHintPosition = 1;
    static constexpr int kFlashActionTag = 12;

    // A new scene holding a new screen; null when the screen cannot be made.
    static engine::Scene* createScene();
    static GDClanWarScene* create();

    // Empties the panel and builds it again from GDClanSystem: phase, countdown, rosters.
    bool createSceneParts();
    bool refreshData() { return createSceneParts(); }
    bool createHintButton();
    void sendWarMap();
    // The countdown tick: a phase change flashes and rebuilds; a war that is over closes.
    void oneSecondUpdate(float dt);
    void setFlash();
    void publicProfilePopUp(int64_t playerId, const std::string& name);
    // A war fight between two other members ended: the rosters are rebuilt and a toast names
    // both fighters. The player's own fights come back through the war map.
    void updateWarInfoMap(const rapidjson::Value& message);
    // The chat host's handling, then the clan war's own message (a fight's end).
    void updateBySocketEvent(SocketEventType type, const rapidjson::Value& message) override;

    void updateOnClanJoinGlobalChatPopup() override {}
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    // Closes the chat panel when it is open, otherwise the screen.
    void popThis() override;

    engine::Sprite* getPanel() const { return _panel; }
    gdLabel* getTimerLabel() const { return _timerLabel; }
    gdLabel* getPhaseLabel() const { return _phaseLabel; }
    int getWarStatus() const { return _warStatus; }

    const char* getTypeName() const override { return "GDClanWarScene"; }

  protected:
    void onEnter() override;
    void onExit() override;

  private:
    GDClanWarScene() = default;
    bool init() override;
    // Leaves the scene stack: now when on the stage, else on the first frame there.
    void closeWhenOver();

    engine::Sprite* _background = nullptr;  // child
    engine::Sprite* _panel = nullptr;       // child of the background
    gdLabel* _timerLabel = nullptr;         // child of the panel
    gdLabel* _phaseLabel = nullptr;         // child of the panel
    std::vector<int64_t> _warTimes;
    bool _firstEnter = true;
    int _warStatus = 0;
    bool _closePending = false;
};

}  // namespace Galdora
