#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/skeleton_animation.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

class RoosterData;
class RoosterSkeleton;

// Where a rooster's training stands on the server clock.
enum class TrainingState : int {
    Idle = 0,      // no training
    Running = 1,   // the end is now or later
    Finished = 2,  // the end has passed and the boosts wait to be claimed
};

// The gym: the player's room drawn with the furniture of its level, one rooster at a time
// (chosen by race), the training panel, a running training counted down each second, and the
// claim of a finished training or its skip for gems ("train_claim"). A rooster in training
// wears the room's gym armour while the screen is shown. The first room is built on entering
// when the player has none ("train_build"); a server switch offers pattern training.
class TrainingScene : public LayerExtension {
  public:
    static constexpr const char* kBuildApi = "train_build";
    static constexpr const char* kClaimApi = "train_claim";
    static constexpr const char* kOneSecondKey = "training_scene_one_sec_update";
    static constexpr const char* kClaimKey = "TR_CLAIM";
    static constexpr const char* kSkipKey = "TR_SKIP_BY_GEM";
    static constexpr const char* kIdleAnimation = "Idle";
    static constexpr const char* kEndAnimation = "Gym-End";
    static constexpr int kSkipBoxTag = 50;
    static constexpr int kFlashZOrder = 200;
    // Server configuration switch of pattern training, and its tutorial hint.
    static constexpr int kPatternTrainingSwitch = 81;
    static constexpr int kPatternTutorialStep = 39;
    static constexpr int kPatternHintPosition = 2;
    static constexpr int kPatternTrainingGameType = 12;
    // PleaseBuyPopupType of gems.
    static constexpr int kGemShortfall = 1;
    static constexpr int kBackgroundSlotCount = 32;

    // A scene holding a new gym screen; null when the screen cannot be built.
    static engine::Scene* createScene();
    // Null without a rooster or a part of the screen.
    static TrainingScene* create();

    static TrainingState getTrainingState(const RoosterData* rooster);
    // Running or finished and not claimed.
    static bool isRoosterInTraining(const RoosterData* rooster);
    // The training animations of a room level, one of which is drawn at random.
    static std::vector<std::string> getTrainAnimations(int level);
    // The attachment each of the background's slots shows at a room level, in slot order;
    // empty for none. Levels outside 1 to 9 show an empty room.
    static std::vector<std::pair<std::string, std::string>> getFurniture(int level);
    // Draws 0 to 29 with digit sprites at the point on the node; other numbers draw nothing.
    static void setNumberOnNode(engine::Node* node, int number, const engine::Vec2& point);

    void updateBackground(int level);
    void updateScene();
    void oneSecondUpdate(float dt);
    // The claim button's caption: the claim centred, or the skip with its gem price.
    void setTrainClaimButtonLabel(const std::string& key);
    int64_t getSkipPriceInGem() const;
    void roosterCallback(int race);
    void playRoosterTrainAnimation();

    void trainCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void claimCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void patternTrainingCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    RoosterData* getShownRooster() const { return _rooster; }
    RoosterSkeleton* getRoosterSkeleton() const { return _skeleton; }
    engine::Node* getRoosterHolder() const { return _holder; }
    engine::SkeletonAnimation* getBackground() const { return _background; }
    const std::string& getCurrentAnimation() const { return _currentAnimation; }
    const std::string& getClaimKey() const { return _claimKey; }
    engine::ui::Button* getTrainButton() const { return _trainButton; }
    engine::ui::Button* getClaimButton() const { return _claimButton; }
    gdLabel* getClaimCaption() const { return _claimCaption; }
    gdLabel* getPriceLabel() const { return _priceLabel; }
    engine::Sprite* getGemIcon() const { return _gemIcon; }
    engine::Sprite* getTimeBox() const { return _timeBox; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    engine::ui::Button* getPatternButton() const { return _patternButton; }
    engine::Sprite* getFlash() const { return _flash; }

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void refreshPopup() override;
    void onEnter() override;
    void onExit() override;

    const char* getTypeName() const override { return "TrainingScene"; }

  private:
    TrainingScene() = default;
    ~TrainingScene() override;
    bool init() override;
    bool createButtons();
    bool createPatternTraining();
    bool setRoosterNode();
    // Plays on the rooster at the animation's place and scale ("Gym-End" keeps both).
    void playRoosterAnimation(const std::string& name);
    void drawRoomNumber();
    // The shown rooster's items saved, and the gym armour on while it trains.
    void dressShownRooster();
    void restoreArmor();
    void sendClaim(bool instant);
    void confirmSkip(engine::Ref* sender);
    void closeSkipBox(engine::Ref* sender = nullptr);
    void showFlash();
    void claimReplied(const rapidjson::Value& data);

    RoosterData* _rooster = nullptr;  // RoosterSystem's
    RoosterSkeleton* _skeleton = nullptr;
    engine::Node* _holder = nullptr;  // on the background
    engine::SkeletonAnimation* _background = nullptr;
    std::string _currentAnimation;
    std::string _claimKey;
    int64_t _skipPrice = 0;
    engine::ui::Button* _trainButton = nullptr;
    engine::Node* _roomNumber = nullptr;  // on the train button
    engine::ui::Button* _claimButton = nullptr;
    gdLabel* _claimCaption = nullptr;
    gdLabel* _priceLabel = nullptr;
    engine::Sprite* _gemIcon = nullptr;
    engine::Sprite* _timeBox = nullptr;
    gdLabel* _timeLabel = nullptr;
    engine::ui::Button* _patternButton = nullptr;
    engine::Sprite* _flash = nullptr;
};

}  // namespace Galdora
