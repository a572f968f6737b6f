#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/fight/online/fight_link.h"
#include "game/fight/online/online_fight_match.h"

namespace Galdora {

// The wait panel of the online fight's matchmaking: it queues the player's two roosters
// ("fight_online_request", again every GameConfigs 136 seconds while no match is being
// confirmed), shows the search, and once the server paired two players agrees on the fight
// with the other phone (OnlineFightMatch). Then it calls the opener's function with the fight
// id, the host's user id and the ring background, and removes itself. The cancel button
// leaves the queue ("fight_online_cancel") until the server announced the match; any failed
// request closes the popup. The back key does nothing.
class OnlineFightQueuePopup : public LayerExtension {
  public:
    using MatchCallback = std::function<void(int64_t fightId, int64_t hostUserId, int background)>;

    static constexpr const char* kQueueApi = "fight_online_request";
    static constexpr const char* kCancelApi = "fight_online_cancel";
    // GameConfigs number of the seconds between queue requests.
    static constexpr int kQueueIntervalConfig = 136;
    static constexpr const char* kQueueTimerKey = "register_fight_up";
    static constexpr const char* kDotsTimerKey = "firstAnimationPattern";
    static constexpr const char* kWaitKey = "PLEASE_WAIT";
    static constexpr const char* kCancelKey = "ONLINE_FIGHT_CANCEL";
    static constexpr const char* kSearchingKey = "ONLINE_FIGHT_SEARCH_OPPONENT";
    static constexpr const char* kWaitingKey = "ONLINE_FIGHT_WAITING_FOR_OPPONENT";
    static constexpr const char* kMatchedKey = "ONLINE_FIGHT_OPPONENT_MATCHED";

    // Null when the panel cannot be built or no callback is given.
    static OnlineFightQueuePopup* create(int64_t firstRoosterId, int64_t secondRoosterId,
                                         MatchCallback matchCallback);

    // The queue request; a new request ends a running begin check.
    void sendFindOpponentRequest();
    // The cancel button: leaves the queue unless the match was announced.
    void cancel();

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void keyBack() override {}
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    const OnlineFightMatch& getMatch() const { return *_match; }
    gdLabel* getStatusLabel() const { return _statusLabel; }
    engine::ui::Button* getCancelButton() const { return _cancelButton; }
    const std::array<engine::Sprite*, 3>& getDots() const { return _dots; }
    bool areDotsRunning() const { return _dotsRunning; }

    const char* getTypeName() const override { return "OnlineFightQueuePopup"; }

  private:
    OnlineFightQueuePopup() = default;
    bool init(int64_t firstRoosterId, int64_t secondRoosterId, MatchCallback matchCallback);
    void onSocketMessage(SocketEventType type, const std::string& message);
    void setStatus(const char* key);
    void startDots();

    int64_t _firstRoosterId = 0;
    int64_t _secondRoosterId = 0;
    MatchCallback _matchCallback;
    // The phone's socket and player, declared before the match that uses it.
    std::unique_ptr<FightLink> _link;
    std::unique_ptr<OnlineFightMatch> _match;
    gdLabel* _statusLabel = nullptr;              // a child of the panel
    engine::ui::Button* _cancelButton = nullptr;  // a child of the panel
    std::array<engine::Sprite*, 3> _dots{};       // children of the panel
    bool _dotsRunning = false;
};

}  // namespace Galdora
