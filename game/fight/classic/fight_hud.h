#pragma once

#include <array>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/menu.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/fight/rules/game_type.h"

namespace Galdora {

class FightScene;
class RoosterData;

// The overlay of the classic fight: the "VS" header with both HP bars, names and HP, the item
// columns, the two rage bars with their flying orbs, the low-health masks and the speed, play
// mode and exit buttons. The scene tells it every HP change; the raid screen uses its raid
// hooks. Sides are a bool: true for the left (the player's) side.
class FightHUD : public LayerExtension {
  public:
    // Play modes.
    static constexpr int kManual = 0;
    static constexpr int kAutomatic = 1;
    static constexpr int kAutomaticFast = 2;
    // Rage one orb carries, and the share of the bar it fills when it lands.
    static constexpr int kRagePerOrb = 12;
    static constexpr float kOrbFlightTime = 1.5f;
    static constexpr int kLeftContainerTag = 2;
    static constexpr int kRightContainerTag = 3;

    // Null when the initialiser fails. The scene is not owned.
    static FightHUD* create(FightScene* scene, GameType gameType);

    // The roosters are not owned; set before postInit.
    void setRoosters(RoosterData* left, RoosterData* right) {
        _left = left;
        _right = right;
    }
    // Builds what needs the roosters: HP, names, item columns and rage bars.
    void postInit();

    // The damage bars fade from the previous values to these.
    void decreaseHP(int leftHp, int rightHp);
    // "name (HP/total)" on both sides.
    void updateNameAndHp();
    // Raises the side's rage counter at once and sends ceil(amount / 12) orbs to its bar.
    void addRageOrb(int amount, bool left);
    bool getCanUseRage(bool left) const;
    void resetRage(bool left);
    // Rebuilds the right side's item column from its slots 3, 4 and 5.
    void setRightWeapons();
    // The buttons no longer act.
    void fightFinished() { _finished = true; }
    void moveUp();
    // Takes the sprite back as the left rage bar background (the tutorial lends it out).
    void setLeftRageBarBg(engine::Sprite* sprite);

    // Raid hooks: the boss's next stage at hp, full rage for the boss, no rage bars.
    void raidResetHUD(int hp);
    void raidSetBossRage();
    void raidDisableRageHUD();

    // Buttons, by name.
    void onSpeedButton();
    void onModeButton();
    void onExitButton();

    int getPlayMode() const { return _playMode; }
    int getRage(bool left) const { return left ? _leftRage : _rightRage; }
    int getHp(bool left) const { return left ? _leftHp : _rightHp; }
    float getRageFill(bool left) const;
    float getHpBarPercent(bool left) const;
    float getDamageBarPercent(bool left) const;
    engine::Sprite* getLeftRageBarBg() const { return _rageBars[0].background; }
    engine::Sprite* getLowHealthMask(bool left) const { return left ? _maskLeft : _maskRight; }
    engine::ui::MenuItem* getButton(const char* name) const;
    engine::ui::Menu* getMenu() const { return _menu; }

    void update(float dt) override;
    const char* getTypeName() const override { return "FightHUD"; }

  protected:
    FightHUD() = default;
    bool initWithScene(FightScene* scene, GameType gameType);

  private:
    struct RageBar {
        engine::Sprite* background = nullptr;
        engine::ui::ProgressTimer* fill = nullptr;
        engine::Sprite* full = nullptr;
    };
    struct HpBars {
        engine::ui::ProgressTimer* hp = nullptr;
        engine::ui::ProgressTimer* damage = nullptr;
    };

    engine::ui::MenuItem* makeButton(const char* name, const char* frame, bool greyPressed);
    void updateButtons();
    HpBars makeBars(engine::Node* container, const char* hpFrame, const char* damageFrame);
    RageBar makeRageBar(bool left);
    engine::Node* addIcon(engine::Node* column, const RoosterData* rooster, int slot,
                          float distance);
    engine::Node* makeColumn(const RoosterData* rooster, bool left);
    int baseHp(bool left) const;

    FightScene* _scene = nullptr;
    GameType _gameType = GameType::Arena;
    int _fightVariety = 0;
    RoosterData* _left = nullptr;
    RoosterData* _right = nullptr;
    int _leftHp = 0;
    int _rightHp = 0;
    int _previousLeftHp = 0;
    int _previousRightHp = 0;
    float _fadeTimer = -1;
    int _playMode = kManual;
    bool _finished = false;
    int _leftRage = 0;
    int _rightRage = 0;

    // Children, or null.
    engine::Node* _container[2] = {nullptr, nullptr};
    HpBars _bars[2];
    gdLabel* _names[2] = {nullptr, nullptr};
    std::array<RageBar, 2> _rageBars;
    engine::Sprite* _maskLeft = nullptr;
    engine::Sprite* _maskRight = nullptr;
    engine::ui::Menu* _menu = nullptr;
    engine::Node* _leftColumn = nullptr;
    engine::Node* _rightColumn = nullptr;
};

}  // namespace Galdora
