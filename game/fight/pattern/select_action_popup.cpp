/*
 * Shows a row of action buttons over a running fight and hands the fight at most one chosen
 * action. Setup places the buttons at scale zero with their icons and recharge circles; a short
 * delay after the popup enters, they are scaled into view. From then on a button press and the
 * countdown in update compete, and both end in choose, which lets the first one through, takes the
 * popup off its parent and calls the fight's doAction. A separate step counter drives the tutorial
 * bubbles, which can switch the button presses off for a while. Whether a button is usable is
 * worked out once, when it is added, from the rooster's items and the fight's recharge counters.
 */
#include "game/fight/pattern/select_action_popup.h"

#include <algorithm>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/menu.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/roll/action_popup_base.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kSmallButtonFrame = "FIGHTSCENE_ActionSlotButtonSmall.png";
constexpr const char* kSelectActionButtonFrame = "FIGHTSCENE_ActionSlotButton.png";
constexpr const char* kSelectActionRandomFrame = "FIGHTSCENE_Random.png";
constexpr const char* kNumberContainerFrame = "FIGHTSCENE_NumberContainer.png";
constexpr const char* kCooldownFrame = "FIGHTSCENE_CoolDownCircle.png";
constexpr const char* kTimeBarBackFrame = "FIGHTSCENE_TimeBarBack.png";
constexpr const char* kTimeBarFrame = "FIGHTSCENE_TimeBar.png";
constexpr const char* kFightTutorial = "FightTutorial";
constexpr const char* kCampaignTutorial = "CampaignTutorial";
constexpr const char* kMultiplayerTutorial = "MultiplayerTutorial";
// Names for the two scheduled callbacks; the tutorial one is needed again in onExit to cancel a
// step still waiting.
constexpr const char* kOpenKey = "select_action_open";
constexpr const char* kTutorKey = "select_action_tutor";
constexpr const char* kSpheresKey = "TUT_FIGHT_SPHERES";
constexpr const char* kBlowUpKey = "TUT_BLOW_UP_FIGHT";
// The older tutorial panel's stage once the fight's bubbles are done.
constexpr int kTutorialDoneState = 5;

// Where the n-th button goes, from the bottom centre of the visible area.
constexpr engine::Vec2 kButtonPlaces[] = {{-90, 24}, {-48, 40}, {0, 40}, {47, 40}, {90, 24}};
// Used from the sixth button on, so further buttons would all land on this one spot.
constexpr engine::Vec2 kExtraButtonPlace{-135, 5};
constexpr float kSelectActionIconScale = 0.7f;
constexpr engine::Vec2 kNumberOffset{14, -14};
constexpr float kTimeBarRise = 8;
constexpr float kSelectActionFadeTime = 0.2f;
constexpr float kOpenDelay = 0.2f;
constexpr float kPopInStep = 0.1f;
constexpr float kPopInTime = 0.2f;
constexpr float kSelectActionPulseTime = 0.5f;
constexpr float kSelectActionPulseScale = 1.1f;
constexpr engine::Color3B kDisabledTint{128, 128, 128};
// The consumables of this subtype cannot be chosen here.
constexpr int kUnchoosableConsumable = 32;

// Gives null when the frame cannot be made, so the tint is applied only to a real sprite. It is
// called once per button state because each state needs a sprite of its own.
engine::Sprite* buttonFrame(const char* frame, bool disabled) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr && disabled) {
        sprite->setColor(kDisabledTint);
    }
    return sprite;
}

}  // namespace

// Gives null when init refuses, for example when there is no fight.
SelectActionPopup* SelectActionPopup::create(FightScene* fightScene) {
    return engine::createRef(new SelectActionPopup(),
                             [&](SelectActionPopup* popup) { return popup->init(fightScene); });
}

bool SelectActionPopup::init(FightScene* fightScene) {
    if (fightScene == nullptr || !LayerExtension::initWithColor(engine::Color4B(0, 0, 0, 0))) {
        return false;
    }
    // Must be set before the buttons are added: addButton reads the rooster and the recharge
    // counters through it.
    _fightScene = fightScene;
    setTouchMode(ClaimNoTouches);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The sprites below are looked up by frame name, so the sheet has to be loaded first.
    GameHelpers::addLocalizedSpriteFrames(kFightSheet);

    const GameOptions* options = GameOptions::getInstance();
    // True only in the stretch where the campaign tutorial is done, tutorials are enabled, and
    // neither the fight nor the multiplayer tutorial is completed. It changes how the buttons
    // appear, not which step the bubble chain is at.
    _tutorialMode = !options->getTutorialCompleted(kFightTutorial) &&
                    options->isTutorialEnabled() &&
                    options->getTutorialCompleted(kCampaignTutorial) &&
                    !options->getTutorialCompleted(kMultiplayerTutorial);
    _timeLimit = static_cast<float>(options->getServerOptions().selectActionTime);
    _timeLeft = _timeLimit;

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 bottomCentre(origin.x + visible.width / 2, origin.y);

    engine::Sprite* shade = engine::Sprite::create();
    shade->setOpacity(0);
    shade->setPosition(bottomCentre);
    addChild(shade);
    _shade = shade;

    _menu = engine::ui::Menu::create();
    _menu->setPosition(bottomCentre);
    addChild(_menu, kMenuZOrder);
    // The order here is the order on screen, left to right, because addButton takes the next free
    // place each time. The menu has to exist by now, as the buttons become its children.
    for (FightAction action :
         {FightAction::Punch, FightAction::FirstWeapon, FightAction::SecondWeapon,
          FightAction::Shield, FightAction::Consumable}) {
        addButton(action);
    }

    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(kTimeBarBackFrame)) {
        back->setPosition(bottomCentre + engine::Vec2(0, kTimeBarRise));
        addChild(back, kTimeBarBackZOrder);
    }
    _timeBar =
        engine::ui::LoadingBar::create(kTimeBarFrame, engine::ui::TextureResType::PLIST, 100);
    if (_timeBar != nullptr) {
        _timeBar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        _timeBar->setPosition(bottomCentre + engine::Vec2(0, kTimeBarRise));
        addChild(_timeBar, kTimeBarZOrder);
    }

    return true;
}

void SelectActionPopup::onEnter() {
    LayerExtension::onEnter();
    if (_shade != nullptr) {
        _shade->runAction(engine::FadeIn::create(kSelectActionFadeTime));
    }
    scheduleOnce([this](float) { openTransitionFinished(); }, kOpenDelay, kOpenKey);
}

void SelectActionPopup::addButton(FightAction action) {
    const RoosterData* rooster = _fightScene->getLeftRooster();
    const bool small = action == FightAction::Punch || action == FightAction::Consumable;
    const char* frame = small ? kSmallButtonFrame : kSelectActionButtonFrame;
    // The button is this popup's grandchild: it never outlives it.
    engine::ui::MenuItemSprite* button = engine::ui::MenuItemSprite::create(
        buttonFrame(frame, false), buttonFrame(frame, false), buttonFrame(frame, true),
        [this](engine::Ref* sender) { actionSlotButtonCallback(sender); });
    if (button == nullptr) {
        return;
    }
    // The tag is the only link from a button back to its action: getButton searches by it and the
    // press callback casts it back.
    button->setTag(static_cast<int>(action));
    // Invisible until openTransitionFinished scales it up.
    button->setScale(0);
    const size_t place = static_cast<size_t>(_buttonCount);
    button->setPosition(place < std::size(kButtonPlaces) ? kButtonPlaces[place]
                                                         : kExtraButtonPlace);
    ++_buttonCount;
    _menu->addChild(button);

    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    engine::Sprite* icon = nullptr;
    // Starts as usable and can only be lost: through the action's own case, through a missing
    // icon, or through an unfinished recharge.
    bool enabled = true;
    switch (action) {
        case FightAction::FirstWeapon:
        case FightAction::SecondWeapon:
            icon = ActionPopupBase::getActionIcon(rooster, action);
            if (icon != nullptr) {
                icon->setScale(kSelectActionIconScale);
                if (engine::Sprite* number =
                        engine::Sprite::createWithSpriteFrameName(kNumberContainerFrame)) {
                    number->setPosition(centre + kNumberOffset);
                    button->addChild(number, 2);
                }
            }
            break;
        // The icon here does not depend on the rooster's items, so a missing weapon would not
        // disable the button by itself; the item slots are checked instead. One weapon in either
        // slot is enough.
        case FightAction::NoItem: {
            const bool anyWeapon =
                rooster != nullptr &&
                (rooster->getAllocatedItem(RoosterItemSlot::FirstWeapon) != nullptr ||
                 rooster->getAllocatedItem(RoosterItemSlot::SecondWeapon) != nullptr);
            icon = engine::Sprite::createWithSpriteFrameName(kSelectActionRandomFrame);
            enabled = anyWeapon;
            break;
        }
        case FightAction::Consumable: {
            const RoosterShopItem* item =
                rooster != nullptr ? rooster->getAllocatedItem(RoosterItemSlot::Consumable)
                                   : nullptr;
            // With no item, or one of the excluded subtype, the icon stays null, and that disables
            // the button further down.
            if (item != nullptr && item->getSubType() != kUnchoosableConsumable) {
                icon = ActionPopupBase::getActionIcon(rooster, action);
                if (icon != nullptr) {
                    icon->setScale(kSelectActionIconScale);
                }
            }
            break;
        }
        default:
            icon = ActionPopupBase::getActionIcon(rooster, action);
            break;
    }
    if (icon == nullptr) {
        enabled = false;
    } else {
        icon->setPosition(centre);
        button->addChild(icon, 1);
    }

    // Only buttons still usable get a recharge circle, so an empty weapon slot shows none.
    if (enabled && (action == FightAction::FirstWeapon || action == FightAction::SecondWeapon ||
                    action == FightAction::Shield)) {
        int current = 0;
        int maximum = 0;
        if (action == FightAction::FirstWeapon) {
            current = _fightScene->getCurrentPlayerFirstWeaponCooldown();
            maximum = _fightScene->getCurrentPlayerFirstWeaponMaxCooldown();
        } else if (action == FightAction::SecondWeapon) {
            current = _fightScene->getCurrentPlayerSecondWeaponCooldown();
            maximum = _fightScene->getCurrentPlayerSecondWeaponMaxCooldown();
        } else {
            current = _fightScene->getCurrentPlayerDefenseCooldown();
            maximum = _fightScene->getCurrentPlayerDefenseMaxCooldown();
        }
        if (engine::ui::ProgressTimer* circle = engine::ui::ProgressTimer::create(
                engine::Sprite::createWithSpriteFrameName(kCooldownFrame))) {
            circle->setType(engine::ui::ProgressTimer::Type::RADIAL);
            circle->setPosition(centre);
            // The counter runs up to its maximum: 1 of 4 fills 25 percent, 4 of 4 fills the
            // circle. A maximum of zero means nothing to recharge and counts as full, which also
            // avoids dividing by zero.
            const float percent =
                maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) * 100 : 100;
            circle->setPercentage(std::clamp(percent, 0.0f, 100.0f));
            button->addChild(circle, 0);
            (action == FightAction::Shield ? _shieldCooldownCircle : _weaponCooldownCircle) =
                circle;
        }
        // Ready only when the counter equals its maximum, so 3 of 4 stays disabled and 0 of 0 is
        // enabled.
        enabled = current == maximum;
    }
    button->setEnabled(enabled);
}

// Null before the menu exists and when no button carries that action's tag.
engine::ui::MenuItemSprite* SelectActionPopup::getButton(FightAction action) const {
    return _menu != nullptr ? dynamic_cast<engine::ui::MenuItemSprite*>(
                                  _menu->getChildByTag(static_cast<int>(action)))
                            : nullptr;
}

void SelectActionPopup::openTransitionFinished() {
    int index = 0;
    // Relies on the menu holding nothing but the buttons, in the order they were added.
    for (engine::Node* child : _menu->getChildren()) {
        if (_tutorialMode) {
            // The pulse starts from full size, so the button must leave scale zero first; one
            // pulse up and back takes a second.
            child->setScale(1);
            child->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(kSelectActionPulseTime, kSelectActionPulseScale),
                engine::ScaleTo::create(kSelectActionPulseTime, 1.0f))));
        } else {
            // Each button waits 0.1 s longer than the one before: the first starts at once, the
            // fifth after 0.4 s, finishing at 0.6 s.
            child->runAction(engine::Sequence::create(
                engine::DelayTime::create(kPopInStep * static_cast<float>(index)),
                engine::EaseExponentialOut::create(engine::ScaleTo::create(kPopInTime, 1.0f))));
        }
        ++index;
    }
}

void SelectActionPopup::tutorCallback() {
    ScreenOpeners& openers = ScreenOpeners::get();
    // Every step first closes the bubble of the step before.
    openers.closeTutorialPanel();
    _panelOpen = false;
    switch (_tutorStep) {
        case 0:
            // Presses are ignored from here until the second bubble opens in step 1.
            _buttonsEnabled = false;
            openTutorialPanel(kSpheresKey, [this] { tutorialAddOrb(); });
            break;
        case 1:
            openTutorialPanel(kBlowUpKey, [this] { tutorCallback(); });
            // Closing this bubble calls tutorCallback again, which then finds step 3 and ends the
            // chain.
            _tutorStep = 3;
            _buttonsEnabled = true;
            break;
        case 3:
            openers.tutorialPanelState(kTutorialDoneState);
            break;
        default:
            break;
    }
}

void SelectActionPopup::openTutorialPanel(const char* key, std::function<void()> onClose) {
    // The panel's close function points at this popup: onExit closes the panel and forgets
    // the function before the popup can go.
    _panelOpen = true;
    ScreenOpeners::get().tutorialPanelWithCallback(this, key, std::move(onClose));
}

void SelectActionPopup::tutorialAddOrb() {
    _fightScene->addOrb(true);
    _fightScene->addOrb(false);
    // The step moves on before the delayed call, so that call opens the second bubble instead of
    // repeating the first.
    _tutorStep = 1;
    scheduleOnce([this](float) { tutorCallback(); }, 1, kTutorKey);
}

void SelectActionPopup::onExit() {
    // Without this, a step still waiting could open a bubble for a popup that has already left.
    unschedule(kTutorKey);
    if (_panelOpen) {
        _panelOpen = false;
        ScreenOpeners::get().closeTutorialPanel();
    }
    LayerExtension::onExit();
}

void SelectActionPopup::actionSlotButtonCallback(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    // This switch holds back presses only; the countdown goes to choose directly.
    if (!_buttonsEnabled || node == nullptr) {
        return;
    }
    choose(static_cast<FightAction>(node->getTag()));
}

void SelectActionPopup::choose(FightAction action) {
    if (_chosen) {
        return;
    }
    // Set before the popup leaves and the fight acts, so a press and a timeout close together
    // cannot send two actions.
    _chosen = true;
    // Leaving the parent may drop the last reference, and _fightScene is still read afterwards;
    // this holds the popup alive until the function ends.
    engine::RefPtr<SelectActionPopup> keep(this);
    removeFromParent();
    // A choice made by button carries no skill result, so both the attack and the defense grade
    // are passed as 1.
    _fightScene->doAction(action, 1.0f, 1.0f);
}

void SelectActionPopup::update(float dt) {
    LayerExtension::update(dt);
    // Once a choice is made the countdown stops.
    if (_chosen) {
        return;
    }
    _timeLeft -= dt;
    if (_timeBar != nullptr && _timeLimit > 0) {
        // With 3 s left of 10 the bar shows 30 percent. The last frame can overshoot below zero,
        // which is held at an empty bar.
        _timeBar->setPercent(std::max(_timeLeft, 0.0f) * 100 / _timeLimit);
    }
    // Checked even when the limit is zero, in which case the first update already chooses the
    // punch.
    if (_timeLeft <= 0) {
        choose(FightAction::Punch);
    }
}

}  // namespace Galdora
