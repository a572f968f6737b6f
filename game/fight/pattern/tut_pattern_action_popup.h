#pragma once

#include "game/fight/pattern/pattern_action_popup.h"

namespace Galdora {

// The pattern mini-game as the first-run tutorial runs it. A tutorial fight phase on the fight
// screen (0 when a fight starts) scripts the first fights: this popup fixes the drawn action,
// stops the game for the tutorial texts (steps 9 to 13), slows time down while a target crosses
// the zone and points the hand at it, and in phase 5 refuses a tap on the last target that is
// not perfect. From phase 7 on it plays as the base popup.
//
// A tutorial step that cannot be shown closes at once, so that the script never waits for it.
class TutPatternActionPopup : public PatternActionPopup {
  public:
    static constexpr const char* kHandFrame = "TP_Hand.png";
    static constexpr const char* kHandSheet = "TutorialPanel";
    static constexpr float kHandRise = 40;
    // Grades from which time slows down, and from which the hand shows.
    static constexpr float kSlowGrade = 0.6f;
    static constexpr float kPerfectGrade = 0.9f;
    static constexpr int kLastScriptedPhase = 6;
    static constexpr int kFinishedPhase = 7;

    static TutPatternActionPopup* create(FightScene* fightScene, bool isDefense);
    virtual bool init(FightScene* fightScene, bool isDefense);

    void startTargetActions() override;
    // The close handling of the tutorial steps this popup starts.
    void tutorialSystemCallback(int step);
    // Back from the early-tap texts: the tap is graded.
    void tutorialCallback();

    int getPopupPhase() const { return _popupPhase; }
    engine::Sprite* getHand() const { return _hand; }
    int getLastTargetTag() const { return _lastTargetTag; }

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    const char* getTypeName() const override { return "TutPatternActionPopup"; }

  protected:
    TutPatternActionPopup() = default;

  private:
    using PatternActionPopup::init;
    // Starts the step over this popup with tutorialSystemCallback as its close callback.
    void startStep(int step);
    void advancePhase();
    void setPhase(int phase);
    void updateHand();
    float currentGrade() const;

    engine::Sprite* _hand = nullptr;
    bool _handGrowing = true;
    int _popupPhase = 0;
    int _lastTargetTag = -1;
    // A step this popup started is showing: time belongs to it.
    bool _stepShowing = false;
};

}  // namespace Galdora
