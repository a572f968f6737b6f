/*
 * Draws the overlay of a fight: on both sides an HP bar, name, weapon icons and rage bar, plus the
 * buttons for speed, mode and exit. initWithScene builds what needs no rooster; postInit adds the
 * rest and must come after it, with the roosters already set. HP changes store the old and new
 * numbers and start a fade timer, and update() turns these into bar lengths and opacities. The
 * speed and mode buttons change the play mode, tell the scene and then refresh which buttons show.
 */
#include "game/fight/classic/fight_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/user_system.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kHudSheet = "HUD";
constexpr const char* kFightHudFightSheet = "FightScene";
constexpr const char* kFightHudVsFrame = "HUD_VS.png";
constexpr const char* kVsBackgroundFrame = "HUD_VSBg.png";
// In the frame pairs here the right side comes first, the order that sideIndex() returns.
constexpr const char* kContainerFrames[2] = {"HUD_BarContainerRight.png",
                                             "HUD_BarContainerLeft.png"};
constexpr const char* kHpFrames[2] = {"HUD_BarRight.png", "HUD_BarLeft.png"};
constexpr const char* kDamageFrames[2] = {"HUD_DamageBarRight.png", "HUD_DamageBarLeft.png"};
constexpr const char* kFightHudItemContainerFrame = "HUD_ItemContainer.png";
constexpr const char* kFightHudItemIconFolder = "item_icons/";
constexpr const char* kRageBackgroundFrame = "HUD_RageBarBG.png";
constexpr const char* kRageForegroundFrame = "HUD_RageBarFG.png";
constexpr const char* kRageFillFrame = "HUD_RageBarFill.png";
constexpr const char* kRageFullFrame = "HUD_RageFull.png";
constexpr const char* kMaskLeftFrame = "lowHealthMaskL.png";
constexpr const char* kMaskRightFrame = "lowHealthMaskR.png";
constexpr const char* kFightHudSmallButtonFrame = "BUTTON_BlueSmall.png";
constexpr const char* kLargeButtonFrame = "BUTTON_BlueLarge.png";
constexpr const char* kOrbSkeleton = "Fight/Rage/skeleton.json";
constexpr const char* kOrbAtlas = "Fight/Rage/skeleton.atlas";
constexpr const char* kOneSecondKey = "fight_hud_one_sec_update";
// Filled with the rooster's name, its current HP and its total HP, in this order.
constexpr const char* kNameFormat = "%s (%d/%d)";

// Button names; each is also the localization key of its label.
constexpr const char* kFastSpeed = "FAST_SPEED";
constexpr const char* kNormalSpeed = "NORMAL_SPEED";
constexpr const char* kAutoFight = "AUTO_FIGHT";
constexpr const char* kManualFight = "MANUAL_FIGHT";
constexpr const char* kExit = "EXIT";

constexpr int kFightHudHeaderZOrder = 15;
// Negative, so flying orbs are drawn behind the HUD's other children, which are added at 0 or
// above.
constexpr int kOrbZOrder = -5;
constexpr float kContainerOffsetX = 120;
constexpr float kContainerOffsetY = 20;
constexpr float kVsTopMargin = 2;
constexpr float kVsBackgroundDrop = 10;
constexpr float kRageBarDrop = 32;
constexpr float kOrbOffsetX = 50;
constexpr float kFightHudNameSize = 7;
const engine::Size kFightHudNameBox(150, 50);
constexpr float kFightHudIconScale = 0.3f;
// How far below the middle of the bar container each of the three weapon icons hangs, one entry
// per slot.
constexpr float kIconDistances[3] = {35, 70, 105};
constexpr float kFightHudFadeTime = 0.8f;
constexpr float kMoveUpDistance = 200;
constexpr float kMoveUpTime = 1.5f;
// Measured from the bottom right corner of the visible area, while the exit position below is
// relative to the menu.
const engine::Vec2 kMenuOffset(-100, 25);
const engine::Vec2 kExitPosition(-350, 0);
constexpr float kButtonLabelSize = 9;
// The right side's bar fills by 2 per orb during the tutorial.
constexpr float kTutorialRightOrbFill = 2;
constexpr int kBossRage = 120;

// Left is 1 and right is 0. The per-side arrays and the frame pairs share this order, so index
// them through this function and not with the bool written by hand.
int sideIndex(bool left) {
    return left ? 1 : 0;
}

}  // namespace

FightHUD* FightHUD::create(FightScene* scene, GameType gameType) {
    return engine::createRef(new FightHUD(),
                             [&](FightHUD* hud) { return hud->initWithScene(scene, gameType); });
}

// The VS sign, both containers, their bars and all five buttons are required, and the build fails
// without one of them. The VS background, the masks and the button labels are optional and are
// simply left out when they cannot be created.
bool FightHUD::initWithScene(FightScene* scene, GameType gameType) {
    if (!LayerExtension::init()) {
        return false;
    }
    _scene = scene;
    _gameType = gameType;
    _fightVariety = UserSystem::getInstance()->getFightVariety();
    setTouchMode(ClaimNoTouches);
    // Both sheets must be loaded before the first sprite below, since the sprites are looked up by
    // frame name.
    GameHelpers::addLocalizedSpriteFrames(kHudSheet);
    GameHelpers::addLocalizedSpriteFrames(kFightHudFightSheet);

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float centreX = origin.x + visible.width / 2;
    const float top = origin.y + visible.height;

    engine::Sprite* vs = engine::Sprite::createWithSpriteFrameName(kFightHudVsFrame);
    if (vs == nullptr) {
        return false;
    }
    vs->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    vs->setPosition(engine::Vec2(centreX, top - kVsTopMargin));
    addChild(vs, kFightHudHeaderZOrder);
    if (engine::Sprite* vsBackground =
            engine::Sprite::createWithSpriteFrameName(kVsBackgroundFrame)) {
        const engine::Size size = vs->getContentSize();
        vsBackground->setPosition(
            engine::Vec2(size.width / 2, size.height / 2 - kVsBackgroundDrop));
        vs->addChild(vsBackground, -1);
    }

    // Builds the two sides as mirror images about the centre of the visible area: the left
    // container stands 120 to the left of it and the right one 120 to the right, both 20 below the
    // top edge.
    for (bool left : {true, false}) {
        const int index = sideIndex(left);
        engine::Sprite* container =
            engine::Sprite::createWithSpriteFrameName(kContainerFrames[index]);
        if (container == nullptr) {
            return false;
        }
        container->setPosition(engine::Vec2(
            centreX + (left ? -kContainerOffsetX : kContainerOffsetX), top - kContainerOffsetY));
        addChild(container, kFightHudHeaderZOrder, left ? kLeftContainerTag : kRightContainerTag);
        _container[index] = container;
        _bars[index] = makeBars(container, kHpFrames[index], kDamageFrames[index]);
        if (_bars[index].hp == nullptr || _bars[index].damage == nullptr) {
            return false;
        }
    }

    std::vector<engine::ui::MenuItem*> items;
    for (const char* name : {kFastSpeed, kNormalSpeed}) {
        items.push_back(makeButton(name, kFightHudSmallButtonFrame, false));
    }
    for (const char* name : {kAutoFight, kManualFight}) {
        items.push_back(makeButton(name, kLargeButtonFrame, false));
    }
    items.push_back(makeButton(kExit, kLargeButtonFrame, true));
    // makeButton returns null when a sprite is missing. This check comes before the menu is built,
    // so the menu never receives a null item and the later getButton calls find all five names.
    if (std::find(items.begin(), items.end(), nullptr) != items.end()) {
        return false;
    }
    _menu = engine::ui::Menu::createWithArray(items);
    _menu->setPosition(
        engine::Vec2(origin.x + visible.width + kMenuOffset.x, origin.y + kMenuOffset.y));
    for (engine::ui::MenuItem* item : items) {
        item->setPosition(engine::Vec2::ZERO);
    }
    engine::ui::MenuItem* exit = getButton(kExit);
    // Has to follow the loop, which puts every item at the menu's origin and would undo this
    // position.
    exit->setPosition(kExitPosition);
    exit->setVisible(false);
    // Hiding the menu hides all buttons at once, whatever updateButtons() sets on the single items
    // afterwards.
    if (_fightVariety == 3 || _fightVariety == 4) {
        _menu->setVisible(false);
    }
    addChild(_menu, kFightHudHeaderZOrder);

    // These fights start in automatic mode. updateButtons() also hides both mode buttons for them,
    // so the player gets no button to switch to manual.
    if (_gameType == GameType::Replay || _fightVariety == 1) {
        _playMode = kAutomatic;
    }
    // Needs _menu to be set already, because updateButtons() uses the found buttons without a null
    // check.
    updateButtons();

    // The masks lie in the bottom corners and start fully transparent. update() sets their opacity
    // from the HP of the player's rooster.
    _maskLeft = engine::Sprite::createWithSpriteFrameName(kMaskLeftFrame);
    _maskRight = engine::Sprite::createWithSpriteFrameName(kMaskRightFrame);
    if (_maskLeft != nullptr) {
        _maskLeft->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        _maskLeft->setPosition(origin);
        _maskLeft->setOpacity(0);
        addChild(_maskLeft);
    }
    if (_maskRight != nullptr) {
        _maskRight->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_RIGHT);
        _maskRight->setPosition(engine::Vec2(origin.x + visible.width, origin.y));
        _maskRight->setOpacity(0);
        addChild(_maskRight);
    }

    // The one-second tick has nothing to do; it stays for screens that hook into it.
    schedule([](float) {}, 1.0f, kOneSecondKey);
    return true;
}

// Returns both bars, or an empty pair when either cannot be created, which makes initWithScene
// fail. The container owns the bars as children; HpBars only points to them.
FightHUD::HpBars FightHUD::makeBars(engine::Node* container, const char* hpFrame,
                                    const char* damageFrame) {
    HpBars bars;
    const engine::Size size = container->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // The damage bar lies under the HP bar and shows what was lost a moment ago.
    int zOrder = 1;
    // The order of the list sets the layers: the damage bar gets z-order 1 and the HP bar 2, so
    // the lost part shows only where the HP bar has already shrunk.
    for (const char* frame : {damageFrame, hpFrame}) {
        auto* bar =
            engine::ui::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName(frame));
        if (bar == nullptr) {
            return {};
        }
        bar->setType(engine::ui::ProgressTimer::Type::BAR);
        // With the midpoint at x 0 and a change rate along x only, the bar keeps its left end and
        // changes its width, on both sides of the screen.
        bar->setMidpoint(engine::Vec2(0, 0.5f));
        bar->setBarChangeRate(engine::Vec2(1, 0));
        bar->setPercentage(100);
        bar->setPosition(centre);
        container->addChild(bar, zOrder++);
        (frame == hpFrame ? bars.hp : bars.damage) = bar;
    }
    // Invisible until an HP change starts the fade timer.
    bars.damage->setOpacity(0);
    return bars;
}

// Builds a button whose name serves three purposes: getButton() finds the item by it, the label is
// looked up with it, and the callback picks its handler by it. A name that is neither a speed nor
// a mode name runs onExitButton(), so a new button needs its own branch.
engine::ui::MenuItem* FightHUD::makeButton(const char* name, const char* frame, bool greyPressed) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frame);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    if (normal == nullptr || pressed == nullptr) {
        return nullptr;
    }
    if (greyPressed) {
        pressed->setColor(engine::Color3B(128, 128, 128));
    }
    // Copied into a string so that the callback owns its text and the comparisons below compare
    // characters, not pointers.
    const std::string buttonName = name;
    auto* item =
        engine::ui::MenuItemSprite::create(normal, pressed, [this, buttonName](engine::Ref*) {
            if (buttonName == kFastSpeed || buttonName == kNormalSpeed) {
                onSpeedButton();
            } else if (buttonName == kAutoFight || buttonName == kManualFight) {
                onModeButton();
            } else {
                onExitButton();
            }
        });
    if (item == nullptr) {
        return nullptr;
    }
    item->setName(name);
    if (gdLabel* label = gdLabel::createByKey(name, kButtonLabelSize, LabelStyle::FirstOutline)) {
        const engine::Size size = item->getContentSize();
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        item->addChild(label, 1);
    }
    return item;
}

// Null before the menu exists or when no item has this name.
engine::ui::MenuItem* FightHUD::getButton(const char* name) const {
    return _menu != nullptr ? _menu->getChildByName<engine::ui::MenuItem>(name) : nullptr;
}

// A button names the state it leads to, not the current one. Manual mode shows AUTO_FIGHT;
// automatic shows FAST_SPEED and MANUAL_FIGHT; fast automatic shows NORMAL_SPEED and MANUAL_FIGHT.
// A replay keeps the speed buttons but neither mode button. Call this after every change of
// _playMode.
void FightHUD::updateButtons() {
    const bool replay = _gameType == GameType::Replay;
    getButton(kAutoFight)->setVisible(_playMode == kManual && !replay);
    getButton(kFastSpeed)->setVisible(_playMode == kAutomatic);
    getButton(kNormalSpeed)->setVisible(_playMode == kAutomaticFast);
    getButton(kManualFight)->setVisible(_playMode != kManual && !replay);
    // Comes last to override the visibility set above.
    if (_fightVariety == 1) {
        getButton(kAutoFight)->setVisible(false);
        getButton(kManualFight)->setVisible(false);
    }
}

// The HP that counts as a full bar. It is 0 while the side has no rooster, and callers that divide
// by it must allow for that.
int FightHUD::baseHp(bool left) const {
    const RoosterData* rooster = left ? _left : _right;
    return rooster != nullptr ? rooster->getRoosterStat(RoosterStat::HP) : 0;
}

// Reads the HP from the roosters and hangs the labels on the containers, so both must exist by
// now. The previous HP starts equal to the current one, which gives the damage bar nothing to show
// until the first change.
void FightHUD::postInit() {
    _leftHp = _previousLeftHp = baseHp(true);
    _rightHp = _previousRightHp = baseHp(false);

    for (bool left : {true, false}) {
        const int index = sideIndex(left);
        gdLabel* name =
            gdLabel::create("", kFightHudNameSize, kFightHudNameBox,
                            left ? engine::TextHAlignment::LEFT : engine::TextHAlignment::RIGHT,
                            engine::TextVAlignment::CENTER, LabelStyle::FirstOutline);
        if (name != nullptr) {
            engine::Node* container = _container[index];
            const engine::Size size = container->getContentSize();
            name->setAnchorPoint(left ? engine::Vec2(0, 0.5f) : engine::Vec2(1, 0.5f));
            // The label is a child of the container, and a negative y puts it below the
            // container's lower edge. Each name is aligned to its own side's outer edge.
            name->setPosition(engine::Vec2(left ? 0.0f : size.width, -size.height / 2));
            container->addChild(name, 3);
        }
        _names[index] = name;
    }

    if (_leftColumn != nullptr) {
        _leftColumn->removeFromParent();
    }
    _leftColumn = makeColumn(_left, true);
    setRightWeapons();

    for (bool left : {true, false}) {
        _rageBars[sideIndex(left)] = makeRageBar(left);
    }
    _leftRage = 0;
    _rightRage = 0;
    // Runs last because it writes into the labels using the HP values set above.
    updateNameAndHp();
}

// Returns the holder, or null for an empty slot, a side without a rooster or a missing frame. A
// missing icon picture still leaves the empty holder in place.
engine::Node* FightHUD::addIcon(engine::Node* column, const RoosterData* rooster, int slot,
                                float distance) {
    const RoosterShopItem* item =
        rooster != nullptr ? rooster->getAllocatedItem(static_cast<RoosterItemSlot>(slot))
                           : nullptr;
    if (item == nullptr) {
        return nullptr;
    }
    engine::Sprite* holder = engine::Sprite::createWithSpriteFrameName(kFightHudItemContainerFrame);
    if (holder == nullptr) {
        return nullptr;
    }
    holder->setPosition(engine::Vec2(0, -distance));
    if (engine::Sprite* icon = engine::Sprite::create(kFightHudItemIconFolder + item->getIcon())) {
        const engine::Size size = holder->getContentSize();
        icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        icon->setScale(kFightHudIconScale);
        holder->addChild(icon);
    }
    column->addChild(holder);
    return holder;
}

// The column stands at the outer edge of the side's container but is a child of the HUD itself.
// Distances are fixed per slot, so an empty slot leaves a gap: with the second slot empty, the
// icons hang at 35 and 105.
engine::Node* FightHUD::makeColumn(const RoosterData* rooster, bool left) {
    engine::Node* column = engine::Node::create();
    engine::Node* container = _container[sideIndex(left)];
    const float halfWidth = container->getContentSize().width / 2;
    column->setPosition(container->getPosition() + engine::Vec2(left ? -halfWidth : halfWidth, 0));
    addChild(column, kFightHudHeaderZOrder);
    for (int i = 0; i < 3; ++i) {
        addIcon(column, rooster, static_cast<int>(RoosterItemSlot::FirstWeapon) + i,
                kIconDistances[i]);
    }
    return column;
}

// Replaces the column instead of updating it, so it can be called again after the right rooster or
// its weapons have changed.
void FightHUD::setRightWeapons() {
    if (_rightColumn != nullptr) {
        _rightColumn->removeFromParent();
    }
    _rightColumn = makeColumn(_right, false);
}

// The background is the parent of the fill, the foreground and the full sign, stacked in that
// order. Without a background all pointers stay null; without a fill only that part is missing, so
// users of the struct check each pointer.
FightHUD::RageBar FightHUD::makeRageBar(bool left) {
    RageBar bar;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    bar.background = engine::Sprite::createWithSpriteFrameName(kRageBackgroundFrame);
    if (bar.background == nullptr) {
        return bar;
    }
    const float y = origin.y + visible.height - kRageBarDrop;
    bar.background->setAnchorPoint(left ? engine::Vec2::ANCHOR_MIDDLE_LEFT
                                        : engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    bar.background->setPosition(engine::Vec2(left ? origin.x : origin.x + visible.width, y));
    bar.background->setFlippedX(left);
    addChild(bar.background);
    const engine::Size size = bar.background->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    bar.fill = engine::ui::ProgressTimer::create(
        engine::Sprite::createWithSpriteFrameName(kRageFillFrame));
    if (bar.fill != nullptr) {
        bar.fill->setType(engine::ui::ProgressTimer::Type::BAR);
        // Mirrors the direction of filling: the left bar grows from its right end and the right
        // bar from its left end.
        bar.fill->setMidpoint(engine::Vec2(left ? 1.0f : 0.0f, 0.5f));
        bar.fill->setBarChangeRate(engine::Vec2(1, 0));
        bar.fill->setPercentage(0);
        bar.fill->setPosition(centre);
        bar.background->addChild(bar.fill, 1);
    }
    if (engine::Sprite* foreground =
            engine::Sprite::createWithSpriteFrameName(kRageForegroundFrame)) {
        foreground->setPosition(centre);
        foreground->setFlippedX(left);
        bar.background->addChild(foreground, 2);
    }
    bar.full = engine::Sprite::createWithSpriteFrameName(kRageFullFrame);
    if (bar.full != nullptr) {
        bar.full->setPosition(centre);
        bar.full->setFlippedX(left);
        // update() shows this picture once the fill reaches 100.
        bar.full->setVisible(false);
        bar.background->addChild(bar.full, 3);
    }
    return bar;
}

void FightHUD::setLeftRageBarBg(engine::Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // Holds a reference across removeFromParent(), which may otherwise release the last one and
    // destroy the sprite before it is added here.
    engine::RefPtr<engine::Sprite> keep(sprite);
    if (sprite->getParent() != nullptr && sprite->getParent() != this) {
        sprite->removeFromParent();
    }
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    sprite->setPosition(engine::Vec2(origin.x, origin.y + visible.height - kRageBarDrop));
    sprite->setFlippedX(true);
    if (sprite->getParent() == nullptr) {
        addChild(sprite);
    }
    _rageBars[sideIndex(true)].background = sprite;
}

// Takes the HP that remains on each side, not the amount lost. With 150 stored and 100 passed, the
// previous value becomes 150 and the current one 100, and the damage bar shows the difference
// while it fades. A side whose HP did not change gets two equal values. One timer serves both
// sides, and a new call restarts it.
void FightHUD::decreaseHP(int leftHp, int rightHp) {
    _fadeTimer = kFightHudFadeTime;
    _previousLeftHp = _leftHp;
    _previousRightHp = _rightHp;
    _leftHp = leftHp;
    _rightHp = rightHp;
    updateNameAndHp();
}

// Skips a side that has no label or no rooster yet. The maximum in the text is the total stat,
// while the bars are measured against baseHp(), so the two can differ.
void FightHUD::updateNameAndHp() {
    for (bool left : {true, false}) {
        gdLabel* label = _names[sideIndex(left)];
        const RoosterData* rooster = left ? _left : _right;
        if (label == nullptr || rooster == nullptr) {
            continue;
        }
        label->setString(
            GameHelpers::formatLocalized(kNameFormat, rooster->getName(), getHp(left),
                                         rooster->getRoosterTotalStat(RoosterStat::HP)));
    }
}

// Adds the rage at once, but the bar follows only when the orbs land, so the stored amount is
// ahead of the picture during the flight. An amount of zero or less still changes the stored rage
// but sends no orb.
void FightHUD::addRageOrb(int amount, bool left) {
    (left ? _leftRage : _rightRage) += amount;
    // Rounds up to whole orbs: an amount one above kRagePerOrb gives two orbs. The bar moves by a
    // full orb each time, whatever the remainder.
    const int orbs = amount > 0 ? (amount + kRagePerOrb - 1) / kRagePerOrb : 0;
    if (orbs == 0) {
        return;
    }
    const gdLabel* name = _names[sideIndex(left)];
    engine::Vec2 start = _container[sideIndex(left)]->getPosition();
    // Orbs start beside the name label, or beside the container when there is no label. The
    // label's position is relative to its container and has to be converted first.
    if (name != nullptr) {
        start = name->getParent()->convertToWorldSpace(name->getPosition());
    }
    start.x += left ? -kOrbOffsetX : kOrbOffsetX;
    const float fillPerOrb =
        !left && UserSystem::getInstance()->getIsTutorial() ? kTutorialRightOrbFill : kRagePerOrb;
    const float scale = 1.0f / engine::Director::getInstance()->getContentScaleFactor();
    for (int i = 0; i < orbs; ++i) {
        engine::SkeletonAnimation* orb =
            engine::SkeletonAnimation::createWithJsonFile(kOrbSkeleton, kOrbAtlas, scale);
        // Without the orb's picture the bar still fills when it would have landed.
        engine::Node* carrier =
            orb != nullptr ? static_cast<engine::Node*>(orb) : engine::Node::create();
        carrier->setTag(i);
        carrier->setPosition(start);
        if (orb != nullptr) {
            // The animation is chosen by the number of orbs in the group, so each orb of a group
            // of three plays the one named "3". The carrier itself gets no move action.
            orb->setAnimation(0, std::to_string(orbs), false);
            if (left) {
                orb->setScaleX(-orb->getScaleX());
            }
        }
        addChild(carrier, kOrbZOrder);
        // The callback's reference keeps the HUD alive until the orb's action is finished or
        // dropped.
        engine::RefPtr<FightHUD> self(this);
        // The order matters: wait for the flight, fill the bar, and only then remove the carrier
        // that runs this sequence.
        carrier->runAction(engine::Sequence::create(
            engine::DelayTime::create(kOrbFlightTime),
            engine::CallFunc::create([self, left, fillPerOrb] {
                if (engine::ui::ProgressTimer* fill = self->_rageBars[sideIndex(left)].fill) {
                    fill->setPercentage(fill->getPercentage() + fillPerOrb);
                }
            }),
            engine::RemoveSelf::create()));
    }
}

// Decided by the stored amount and not by the bar, so it can be true while the orbs are still in
// flight.
bool FightHUD::getCanUseRage(bool left) const {
    return getRage(left) >= FightRules::kRageToUse;
}

void FightHUD::resetRage(bool left) {
    (left ? _leftRage : _rightRage) = 0;
    if (engine::ui::ProgressTimer* fill = _rageBars[sideIndex(left)].fill) {
        fill->setPercentage(0);
    }
}

float FightHUD::getRageFill(bool left) const {
    const engine::ui::ProgressTimer* fill = _rageBars[sideIndex(left)].fill;
    return fill != nullptr ? fill->getPercentage() : 0;
}

// Bars are used without a null check here and in update(), which holds because initWithScene fails
// unless both sides have theirs.
float FightHUD::getHpBarPercent(bool left) const {
    return _bars[sideIndex(left)].hp->getPercentage();
}

float FightHUD::getDamageBarPercent(bool left) const {
    return _bars[sideIndex(left)].damage->getPercentage();
}

// Shifts the whole layer, so everything added to the HUD moves with it.
void FightHUD::moveUp() {
    runAction(engine::MoveBy::create(kMoveUpTime, engine::Vec2(0, kMoveUpDistance)));
}

// Gives the right side a new HP value and lets the old one fade out on the damage bar. Name and
// base HP come from the right rooster of that moment.
void FightHUD::raidResetHUD(int hp) {
    _previousRightHp = _rightHp;
    _rightHp = hp;
    updateNameAndHp();
    engine::ui::ProgressTimer* bar = _bars[sideIndex(false)].hp;
    // Lasts only until the next update(), which computes the length again from the stored HP and
    // the rooster's base HP.
    bar->setPercentage(100);
    bar->setVisible(true);
    _fadeTimer = kFightHudFadeTime;
}

// Sets the stored amount alone; the rage bar's fill stays as it was.
void FightHUD::raidSetBossRage() {
    _rightRage = kBossRage;
}

// The other parts of a rage bar are children of its background and disappear with it. Rage is
// still counted and can still be used.
void FightHUD::raidDisableRageHUD() {
    for (const RageBar& bar : _rageBars) {
        if (bar.background != nullptr) {
            bar.background->setVisible(false);
        }
    }
}

// Has no effect in manual mode or after the fight has finished. The new mode is stored before the
// scene is told, and the buttons are refreshed last.
void FightHUD::onSpeedButton() {
    if (_finished || _playMode == kManual) {
        return;
    }
    if (_playMode == kAutomaticFast) {
        _playMode = kAutomatic;
        if (_scene != nullptr) {
            _scene->normalSpeedFight();
        }
    } else {
        _playMode = kAutomaticFast;
        if (_scene != nullptr) {
            _scene->fastSpeedFight();
        }
    }
    updateButtons();
}

// Leaving manual mode leads to normal automatic speed, never directly to the fast one. From either
// automatic mode the button goes back to manual.
void FightHUD::onModeButton() {
    if (_finished || _fightVariety == 1) {
        return;
    }
    if (_playMode == kManual) {
        _playMode = kAutomatic;
        if (_scene != nullptr) {
            _scene->automaticFight();
        }
    } else {
        _playMode = kManual;
        if (_scene != nullptr) {
            _scene->manualFight();
        }
    }
    updateButtons();
}

void FightHUD::onExitButton() {
    if (_scene != nullptr) {
        _scene->pop();
    }
}

void FightHUD::update(float dt) {
    LayerExtension::update(dt);
    for (const RageBar& bar : _rageBars) {
        if (bar.full != nullptr && bar.fill != nullptr) {
            bar.full->setVisible(bar.fill->getPercentage() >= 100);
        }
    }

    // The player's rooster is on the right in a replay.
    const bool playerLeft = _gameType != GameType::Replay;
    // The warning follows the player's rooster only, and both corners get the same opacity.
    const int opacity = FightRules::lowHealthMaskOpacity(getHp(playerLeft), baseHp(playerLeft));
    for (engine::Sprite* mask : {_maskLeft, _maskRight}) {
        if (mask != nullptr) {
            mask->setOpacity(static_cast<uint8_t>(opacity));
        }
    }

    if (_fadeTimer > 0) {
        // The remaining time doubles as the opacity: 0.8 seconds gives 204 and 0.4 about 102, so
        // the damage bar starts slightly transparent. The clamp keeps the value within a byte
        // before the cast.
        const auto opacityNow = static_cast<uint8_t>(std::clamp(_fadeTimer, 0.0f, 1.0f) * 255);
        for (const HpBars& bars : _bars) {
            bars.damage->setOpacity(opacityNow);
        }
        _fadeTimer -= dt;
        if (_fadeTimer < 0) {
            // A negative value marks the fade as over, and this block is skipped until
            // decreaseHP() or raidResetHUD() sets the timer again.
            _fadeTimer = -1;
            for (const HpBars& bars : _bars) {
                bars.damage->setOpacity(0);
            }
        }
    }

    // Both lengths are computed afresh on every pass, so a percentage set elsewhere does not last.
    // With a base of 200, a previous HP of 150 puts the damage bar at 75 percent. A base of 0, as
    // before the roosters are set, gives 0 instead of a division by zero.
    for (bool left : {true, false}) {
        const HpBars& bars = _bars[sideIndex(left)];
        const int base = baseHp(left);
        const int previous = left ? _previousLeftHp : _previousRightHp;
        bars.damage->setPercentage(
            base > 0 ? static_cast<float>(previous) / static_cast<float>(base) * 100 : 0);
        bars.hp->setPercentage(FightRules::hpBarPercent(getHp(left), base));
    }
}

}  // namespace Galdora
