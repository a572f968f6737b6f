#pragma once

#include <array>

#include "game/core/screens/layer_extension.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

namespace Galdora {

class FightSession;

// The three move buttons of the online fight (attack, defence mode, switch fighter) that the
// session shows while the local attacker chooses; a tap on an enabled one hands the move to
// FightSession::doMove, which removes the selector.
class FightMoveSelector : public LayerExtension {
  public:
    static constexpr const char* kFightSheet = "FightScene";
    static constexpr const char* kRFightSheet = "RFightScene";
    static constexpr int kMoveCount = 3;

    // Whether each button takes taps, and whether the switch button is greyed without its
    // icon (the other fighter is dead).
    struct ButtonStates {
        std::array<bool, kMoveCount> enabled = {true, true, true};
        bool switchGreyed = false;
    };

    // The session is not owned; it removes the selector before it goes.
    static FightMoveSelector* create(FightSession* fight);

    // Defence waits for the configured number of attacking-team changes since the last defence
    // mode, switch for those since the last switch; switch also needs the other fighter alive.
    static ButtonStates buttonStates(int turnsSinceDefense, int turnsSinceSwitch,
                                     bool otherFighterAlive, int defenseTurns, int switchTurns);

    engine::ui::Button* getButton(int move) const;
    engine::Sprite* getIcon(int move) const;

    const char* getTypeName() const override { return "FightMoveSelector"; }

  private:
    FightMoveSelector() = default;
    bool initWithFight(FightSession* fight);
    void moveTouched(int move);

    FightSession* _fight = nullptr;
    // Children of this layer.
    std::array<engine::ui::Button*, kMoveCount> _buttons{};
    std::array<engine::Sprite*, kMoveCount> _icons{};
};

}  // namespace Galdora
