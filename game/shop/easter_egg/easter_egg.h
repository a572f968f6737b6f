#pragma once

#include <functional>
#include <string>

#include "engine/media/skeleton_animation.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// One egg of the easter-egg game: touched, it asks its screen for the turn's price; broken, it
// shakes while "submiteasteregg" asks the server what it held, then shows the first reward on a
// card and fades away. The egg owns its request; the screen decides what follows through the
// three callbacks (chosen, opened, failed).
class EasterEgg : public LayerExtension {
  public:
    static constexpr const char* kRequest = "submiteasteregg";
    // The server's answer when the game's waiting time has not passed; "data" is the next time.
    static constexpr const char* kWaitingMessage = "INVALID_EASTER_EGG_NEXT_TIME";
    static constexpr const char* kSkeletonFile = "Items/EasterEgg/skeleton.json";
    static constexpr const char* kAtlasFile = "Items/EasterEgg/skeleton.atlas";
    static constexpr const char* kShakingAnimation = "shaking";
    static constexpr const char* kOpenAnimation = "animation";
    static constexpr const char* kStopAnimation = "stop";
    static constexpr const char* kShadowFrame = "EES_EasterShadow.png";
    static constexpr const char* kCardFrame = "ARSENAL_Card_Back.png";
    static constexpr const char* kOpeningSound = "UI/easter_egg_opening";
    static constexpr const char* kCardName = "easter_egg_reward";
    // The last turn the server prices; a later one sends nothing.
    static constexpr int kLastTurn = 6;
    // The egg's size and touch area, centred on its position.
    static constexpr float kWidth = 45;
    static constexpr float kHeight = 60;
    // After the reply: the card grows, the egg fades, the screen hears of the opening.
    static constexpr float kCardDelay = 1.5f;
    static constexpr float kFadeDelay = 2.5f;
    static constexpr float kOpenedDelay = 3.5f;

    using Callback = std::function<void(EasterEgg*)>;
    // The turn failed; waitingTimeSet: the server said the waiting time has not passed and
    // the player's next-egg time is now the server's.
    using FailedCallback = std::function<void(EasterEgg*, bool waitingTimeSet)>;

    // index 0 to 5; turn the eggs opened before. Null when the skeleton cannot be loaded.
    static EasterEgg* create(int index, int turn);

    void setCallbacks(Callback chosen, Callback opened, FailedCallback failed);
    void enableEasterEgg() { _enabled = true; }
    void disableEasterEgg() { _enabled = false; }
    // Shakes and sends the turn's request ({"count": turn + 1}), without the dimmed backdrop;
    // a request that cannot go out fails the turn at once.
    void breakTheEgg();

    int getIndex() const { return _index; }
    int getTurn() const { return _turn; }
    void setTurn(int turn) { _turn = turn; }
    bool isEnabled() const { return _enabled; }
    bool isChosen() const { return _chosen; }
    bool isOpened() const { return _opened; }
    engine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    engine::Sprite* getShadow() const { return _shadow; }
    // The reward card shown after the opening, or null.
    engine::Sprite* getRewardCard() const { return _card; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The back key belongs to the screen.
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "EasterEgg"; }

  private:
    EasterEgg() = default;
    using LayerExtension::init;
    bool init(int index, int turn);
    void handleOpening(const rapidjson::Value& data);
    void showReward(int itemId, int count);
    // Not chosen any more, the "stop" shake once and back to the setup pose.
    void resetAfterFailure();

    int _index = 0;
    int _turn = 0;
    bool _enabled = true;
    bool _chosen = false;
    bool _opened = false;
    Callback _onChosen;
    Callback _onOpened;
    FailedCallback _onFailed;
    // Children, or null.
    engine::SkeletonAnimation* _skeleton = nullptr;
    engine::Sprite* _shadow = nullptr;
    engine::Sprite* _card = nullptr;
};

}  // namespace Galdora
