#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/fight/classic/fight_scene.h"

namespace engine {
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine

namespace Galdora {

class PatternActionPopup;

// The pattern training fight (GameType 12): the player's rooster, in the gym armour of its
// training room, attacks a training dummy for as long as the player likes, every attack chosen
// through the pattern mini-game. The dummy never attacks and never falls. The exit button ends
// the training: the counts of perfect, good and bad series go out in "pattern_trainig_commit"
// and the training result popup shows the grade.
class PatternTrainingScene : public FightScene {
  public:
    static constexpr const char* kCommitApi = "pattern_trainig_commit";
    static constexpr const char* kDummySkeleton = "roosters/trainDoll/Pattern_training.json";
    static constexpr const char* kDummyAtlas = "roosters/trainDoll/Pattern_training.atlas";
    static constexpr const char* kExitTitleKey = "TRAIN_EXIT";
    static constexpr const char* kExitTextKey = "TRAIN_DO_WANT_TO_LEAVE";
    static constexpr int kPatternPopupTag = 1000;
    static constexpr int kExitBoxTag = 2000;
    // Hit points at or below this refill.
    static constexpr int kRefillHp = 10;

    // A new engine scene holding the training; empty when it cannot be made.
    static engine::Scene* createScene(GameType gameType, int64_t fightId);
    static PatternTrainingScene* create(GameType gameType, int64_t fightId);

    bool initWithFightId(GameType gameType, int64_t fightId) override;
    bool initWithSteps(GameType gameType, const rapidjson::Value& steps) override;
    bool initWithGameType(GameType gameType) override;
    void doAction(FightAction action, float attackGrade, float defenseGrade) override;
    void impactTime(int hits) override;
    FightAction decideAttackingRoosterAction() override;
    bool checkFightFinished() override;
    void concludeFight() override;

    void makeCurrentPlayerMoveFirst();
    void resetPatternCount();
    void createExitButton();
    void exitButtonCallback();
    void onRejectExitCallback();
    void onConfirmExitCallback();

    // [perfect, good, bad] series.
    const std::array<int, 3>& getPatternCounts() const { return _patternCounts; }
    engine::SkeletonAnimation* getDummy() const { return _dummy; }
    engine::ui::Button* getExitButton() const { return _exitButton; }
    // The open pattern popup, or null.
    PatternActionPopup* getPatternPopup() const;
    const rapidjson::Document& getCommitBody() const { return _trainingCommitBody; }
    bool getTrainingReplyReceived() const { return _trainingReplyReceived; }
    int getTrainingCommitFailures() const { return _trainingCommitFailures; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "PatternTrainingScene"; }

  protected:
    PatternTrainingScene() = default;

  private:
    void askTrainingAction();
    void showTrainingEnding();
    void removeWaitMarks();

    std::array<int, 3> _patternCounts{};
    // Children of the fight's camera node and of this screen, or null.
    engine::SkeletonAnimation* _dummy = nullptr;
    engine::ui::Button* _exitButton = nullptr;
    rapidjson::Document _trainingCommitBody;
    // The commit reply's "data", kept as a value (a number JSON text cannot hold survives).
    rapidjson::Document _trainingReply;
    bool _trainingReplyReceived = false;
    int _trainingCommitFailures = 0;
};

}  // namespace Galdora
