#pragma once

#include <functional>

#include "game/core/screens/layer_extension.h"
#include "game/fight/rules/fight_action.h"

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
class Menu;
class MenuItemSprite;
class ProgressTimer;
}  // namespace ui
}  // namespace engine

namespace Galdora {

class FightScene;

// The row of action buttons of the classic fight when the player chooses by buttons: the punch,
// the two weapons, the shield and the consumable, each disabled while it cannot be used (no
// item, a weapon or shield still recharging), and a time bar that chooses the punch when the
// player waits too long ("SelectActionTime" seconds).
class SelectActionPopup : public LayerExtension {
  public:
    static constexpr const char* kFightSheet = "FightScene";
    static constexpr int kMenuZOrder = 5;
    static constexpr int kTimeBarBackZOrder = 6;
    static constexpr int kTimeBarZOrder = 8;

    // None when the initialiser fails (no fight).
    static SelectActionPopup* create(FightScene* fightScene);
    virtual bool init(FightScene* fightScene);

    // Places the button of the action after those placed so far.
    void addButton(FightAction action);
    // While buttons are enabled: the fight gets the button's action and the popup leaves.
    void actionSlotButtonCallback(engine::Ref* button);
    // Buttons pop in one after another (or pulse, in tutorial mode).
    void openTransitionFinished();
    // The fight tutorial's bubbles, one step per call: 0 the spheres (closing it adds an orb
    // for each side, and after 1 s the chain goes on), 1 the blow-up, 3 the chain is done.
    void tutorCallback();
    void tutorialAddOrb();
    // The chain's position (tests start it at 0; the game leaves it at 3).
    void setTutorStep(int step) { _tutorStep = step; }
    bool getButtonsEnabled() const { return _buttonsEnabled; }

    FightScene* getFightScene() const { return _fightScene; }
    engine::ui::Menu* getMenu() const { return _menu; }
    // The button of the action, or null.
    engine::ui::MenuItemSprite* getButton(FightAction action) const;
    engine::ui::LoadingBar* getTimeBar() const { return _timeBar; }
    engine::ui::ProgressTimer* getWeaponCooldownCircle() const { return _weaponCooldownCircle; }
    engine::ui::ProgressTimer* getShieldCooldownCircle() const { return _shieldCooldownCircle; }
    float getTimeLeft() const { return _timeLeft; }
    float getTimeLimit() const { return _timeLimit; }
    bool getTutorialMode() const { return _tutorialMode; }
    int getTutorStep() const { return _tutorStep; }

    void onEnter() override;
    // Closes a bubble this popup opened, so that its close never reaches a popup gone.
    void onExit() override;
    void update(float dt) override;

    const char* getTypeName() const override { return "SelectActionPopup"; }

  protected:
    SelectActionPopup() = default;

  private:
    // Acts once: the fight gets the action and the popup leaves.
    void choose(FightAction action);
    // The older tutorial panel on this popup with the text and its close function.
    void openTutorialPanel(const char* key, std::function<void()> onClose);

    // Not owned: the popup lives on top of its fight.
    FightScene* _fightScene = nullptr;
    bool _buttonsEnabled = true;
    int _tutorStep = 3;
    bool _tutorialMode = false;
    int _buttonCount = 0;
    float _timeLeft = 0;
    float _timeLimit = 0;
    bool _chosen = false;
    bool _panelOpen = false;  // a bubble of the chain, whose close calls this popup, is open
    // Children of this popup, or null.
    engine::Sprite* _shade = nullptr;
    engine::ui::LoadingBar* _timeBar = nullptr;
    engine::ui::Menu* _menu = nullptr;
    engine::ui::ProgressTimer* _weaponCooldownCircle = nullptr;
    engine::ui::ProgressTimer* _shieldCooldownCircle = nullptr;
};

}  // namespace Galdora
