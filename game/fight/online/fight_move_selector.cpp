/*
 * Builds the row of move buttons for the local attacker and forwards a tap to the session.
 * initWithFight reads the turn counters from the session and the waiting times from the configs
 * once, lets buttonStates decide, and applies the answer to the buttons; nothing refreshes them
 * later, so a selector serves one choice. A button's index is also its tag, its place in the row
 * and the number passed to doMove.
 */
#include "game/fight/online/fight_move_selector.h"

#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/online/fight_session.h"

namespace Galdora {

namespace {

constexpr const char* kFightMoveSelectorButtonFrame = "RFS_moveBack.png";
// Indexed by move number, so the order must follow the FightMove values, which index the button
// states in the same way.
constexpr std::array<const char*, FightMoveSelector::kMoveCount> kFightMoveSelectorIconFrames = {
    "RFS_moveAttack.png", "RFS_moveDefence.png", "RFS_moveSwitch.png"};
constexpr float kFightMoveSelectorButtonScale = 0.7f;
constexpr float kButtonSpacing = 50;
constexpr float kFightMoveSelectorButtonY = 40;

}  // namespace

FightMoveSelector* FightMoveSelector::create(FightSession* fight) {
    return engine::createRef(new FightMoveSelector(), [&](FightMoveSelector* selector) {
        return selector->initWithFight(fight);
    });
}

// Pure rule that needs neither session nor widgets. The attack entry is not written and stays true
// from the struct's default. With defenseTurns at 3, a count of 2 keeps defence disabled and 3
// enables it. A switch that is only waiting is disabled but not greyed; with the other fighter
// dead it is both, whatever the count.
FightMoveSelector::ButtonStates FightMoveSelector::buttonStates(int turnsSinceDefense,
                                                                int turnsSinceSwitch,
                                                                bool otherFighterAlive,
                                                                int defenseTurns, int switchTurns) {
    ButtonStates states;
    const auto defense = static_cast<size_t>(FightMove::DefenseMode);
    const auto fighterSwitch = static_cast<size_t>(FightMove::SwitchFighter);
    states.enabled[defense] = turnsSinceDefense >= defenseTurns;
    states.enabled[fighterSwitch] = otherFighterAlive && turnsSinceSwitch >= switchTurns;
    states.switchGreyed = !otherFighterAlive;
    return states;
}

bool FightMoveSelector::initWithFight(FightSession* fight) {
    // Everything below reads from the session, so creation fails without one. The colour is fully
    // transparent: only the buttons are seen.
    if (fight == nullptr || !LayerExtension::initWithColor(engine::Color4B(0, 0, 0, 0))) {
        return false;
    }
    _fight = fight;
    // The buttons take their own taps; the ring below gets the rest.
    setTouchMode(ClaimNoTouches);
    // The buttons and icons below look up their sprite frames by name, so the sheets come first.
    PopupParts::loadSheets({kFightSheet, kRFightSheet});

    const GameConfigs* configs = GameConfigs::getInstance();
    const ButtonStates states =
        buttonStates(fight->getTurnsSinceDefenseMode(), fight->getTurnsSinceFighterSwitch(),
                     fight->getFightMoveAvailable(FightMove::SwitchFighter),
                     configs->getConfigQuietly(FightSession::kDefenseTurnsConfig).asInt(),
                     configs->getConfigQuietly(FightSession::kSwitchTurnsConfig).asInt());
    const float middle = engine::Director::getInstance()->getVisibleSize().width / 2;
    for (int move = 0; move < kMoveCount; ++move) {
        auto* button = engine::ui::Button::create(kFightMoveSelectorButtonFrame, {}, {},
                                                  engine::ui::TextureResType::PLIST);
        auto* icon = engine::Sprite::createWithSpriteFrameName(
            kFightMoveSelectorIconFrames[static_cast<size_t>(move)]);
        // One missing picture fails the whole selector instead of leaving a gap in the row.
        if (button == nullptr || icon == nullptr) {
            return false;
        }
        button->setScale(kFightMoveSelectorButtonScale);
        // Moves 0, 1 and 2 sit at -50, 0 and +50 from the middle of the visible width.
        button->setPosition(engine::Vec2(static_cast<float>(move - 1) * kButtonSpacing + middle,
                                         kFightMoveSelectorButtonY));
        button->setTag(move);
        const engine::Size size = button->getContentSize();
        // As a child of the button the icon is placed in the button's own unscaled size and
        // shrinks with it.
        icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        button->addChild(icon);
        button->setEnabled(states.enabled[static_cast<size_t>(move)]);
        // setEnabled above already blocks the taps; this adds the look of a switch that has no
        // fighter to switch to.
        if (move == static_cast<int>(FightMove::SwitchFighter) && states.switchGreyed) {
            button->setBright(false);
            icon->setVisible(false);
        }
        // The index is captured by value, because move changes with the loop.
        button->addTouchEventListener(
            PopupParts::onTouchEnded([this, move] { moveTouched(move); }));
        addChild(button);
        _buttons[static_cast<size_t>(move)] = button;
        _icons[static_cast<size_t>(move)] = icon;
    }
    return true;
}

engine::ui::Button* FightMoveSelector::getButton(int move) const {
    // An index outside 0 to 2 gives null, which moveTouched relies on.
    return move >= 0 && move < kMoveCount ? _buttons[static_cast<size_t>(move)] : nullptr;
}

engine::Sprite* FightMoveSelector::getIcon(int move) const {
    return move >= 0 && move < kMoveCount ? _icons[static_cast<size_t>(move)] : nullptr;
}

void FightMoveSelector::moveTouched(int move) {
    engine::ui::Button* button = getButton(move);
    // The button is asked again at the moment of the tap, so one disabled after creation passes
    // nothing on.
    if (button == nullptr || !button->isEnabled()) {
        return;
    }
    // The session removes this selector; keep it alive through the call.
    engine::RefPtr<FightMoveSelector> self(this);
    _fight->doMove(move);
}

}  // namespace Galdora
