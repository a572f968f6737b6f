/*
 * Builds the player's level badge and experience bar, then fills them from UserSystem.
 * Construction runs badge, bar, values, because updateUI writes to labels that the first two steps
 * make. A missing label makes creation fail, while a missing picture is tolerated; later methods
 * therefore use the labels directly but test the picture nodes for null. The values are copied
 * into the labels when updateUI runs, so it must be called again after the session's data changes.
 */
#include "game/roosters/widgets/rooster_info_overlay.h"

#include <string>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

// The highest player level.
constexpr ConfigType kMaxLevelConfig = 34;

const engine::Vec2 kBackgroundPosition(27.24f, 3.67f);
// Scales the badge's children too: the level text of size 15 appears as about 13. Without the
// background picture they are not scaled.
constexpr float kBackgroundScale = 0.87f;
constexpr int kBackgroundZ = 2;
// Measured inside the badge. The title goes 12 below it, at 26.22 - 12 = 14.22.
constexpr float kLevelY = 26.22f;
constexpr float kRoosterInfoOverlayLevelSize = 15;
const engine::Color4B kRoosterInfoOverlayLevelColor(2, 254, 205, 255);
constexpr float kLevelTitleSize = 10;
// 12 rather than 10: at 10 the title's glyphs touch the level's in the font labels use.
constexpr float kLevelTitleBelow = 12;
// The ring and its effect are ordered among the badge's children, above the two labels, which have
// the default order.
constexpr int kRingZ = 3;
constexpr int kRingEffectZ = 4;

const engine::Vec2 kBarHolderPosition(34.26f, -1.01f);
const engine::Vec2 kRoosterInfoOverlayAnchorLeftMiddle(0, 0.5f);
// Puts the fill above its border, which is added to the same holder with the default order.
constexpr int kBarZ = 1;
const engine::Vec2 kXpTextPosition(54.66f, 9.34f);
constexpr float kXpTextSize = 8;
const engine::Vec2 kRoosterInfoOverlayNamePosition(14.83f, 15.3f);
constexpr float kRoosterInfoOverlayNameSize = 10;

constexpr float kRoosterInfoOverlayFadeSeconds = 0.4f;
constexpr float kLevelUpScale = 1.6f;
constexpr float kLevelUpSeconds = 0.3f;
constexpr float kLevelDownSeconds = 0.1f;

gdLabel* makeLabel(const std::string& text, float size, engine::TextHAlignment alignment) {
    return gdLabel::create(text, size, engine::Size::ZERO, alignment,
                           engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
}

}  // namespace

RoosterInfoOverlay* RoosterInfoOverlay::create() {
    return engine::createRef(new RoosterInfoOverlay(),
                             [](RoosterInfoOverlay* overlay) { return overlay->init(); });
}

bool RoosterInfoOverlay::init() {
    if (!Node::init()) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    setAnchorPoint(kRoosterInfoOverlayAnchorLeftMiddle);
    // updateUI uses the labels without a check, so it must not run unless both steps succeeded.
    if (!initBadge() || !initBar()) {
        return false;
    }
    updateUI();
    return true;
}

bool RoosterInfoOverlay::initBadge() {
    _levelLabel = makeLabel("", kRoosterInfoOverlayLevelSize, engine::TextHAlignment::CENTER);
    gdLabel* levelTitle = gdLabel::createByKey(
        kLevelKey, kLevelTitleSize, engine::Size::ZERO, engine::TextHAlignment::CENTER,
        engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
    // Tested before anything is attached, so a failure here leaves no half-built badge.
    if (!_levelLabel || !levelTitle) {
        return false;
    }
    _levelLabel->setName("level");
    _levelLabel->setTextColor(kRoosterInfoOverlayLevelColor);

    // Without its picture the badge's parts sit on the overlay itself.
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    engine::Node* badge = this;
    if (_background) {
        _background->setPosition(kBackgroundPosition);
        _background->setScale(kBackgroundScale);
        addChild(_background, kBackgroundZ);
        badge = _background;
    }
    // Has to come after the background is set, as the size is read from it. Without the picture
    // the size is zero, the ring is centred on the overlay's origin and the level sits at (0,
    // 26.22).
    const engine::Size size = getRoosterLogoBackSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    _levelLabel->setPosition(engine::Vec2(size.width / 2, kLevelY));
    badge->addChild(_levelLabel);
    levelTitle->setPosition(_levelLabel->getPosition() - engine::Vec2(0, kLevelTitleBelow));
    badge->addChild(levelTitle);
    if ((_ring = engine::Sprite::createWithSpriteFrameName(kRingFrame))) {
        _ring->setPosition(centre);
        badge->addChild(_ring, kRingZ);
    }
    if ((_ringEffect = engine::Sprite::createWithSpriteFrameName(kRingEffectFrame))) {
        _ringEffect->setPosition(centre);
        _ringEffect->setVisible(false);
        badge->addChild(_ringEffect, kRingEffectZ);
    }
    return true;
}

// Makes the two required labels first and treats the border and fill as optional.
bool RoosterInfoOverlay::initBar() {
    _xpLabel = makeLabel("", kXpTextSize, engine::TextHAlignment::LEFT);
    _nameLabel = makeLabel("", kRoosterInfoOverlayNameSize, engine::TextHAlignment::LEFT);
    if (!_xpLabel || !_nameLabel) {
        return false;
    }
    auto* holder = engine::Node::create();
    holder->setAnchorPoint(kRoosterInfoOverlayAnchorLeftMiddle);
    holder->setPosition(kBarHolderPosition);
    addChild(holder);

    _xpBarFrame = engine::Sprite::createWithSpriteFrameName(kBarBorderFrame);
    if (_xpBarFrame) {
        _xpBarFrame->setAnchorPoint(kRoosterInfoOverlayAnchorLeftMiddle);
        holder->addChild(_xpBarFrame);
    }
    // Starts empty; updateUI sets the real percentage at the end of init.
    _xpBar = engine::ui::LoadingBar::create(kBarFillFrame, engine::ui::TextureResType::PLIST, 0);
    engine::Node* textParent = holder;
    if (_xpBar) {
        _xpBar->setName("xpBar");
        _xpBar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        _xpBar->setAnchorPoint(kRoosterInfoOverlayAnchorLeftMiddle);
        holder->addChild(_xpBar, kBarZ);
        // With a fill, the experience text is placed in the bar's coordinates and moves with it.
        // Without one, the same position is used in the holder.
        textParent = _xpBar;
    }
    _xpLabel->setName("xp");
    _xpLabel->setAnchorPoint(kRoosterInfoOverlayAnchorLeftMiddle);
    _xpLabel->setTextColor(engine::Color4B::WHITE);
    _xpLabel->setPosition(kXpTextPosition);
    textParent->addChild(_xpLabel);

    _nameLabel->setName("name");
    _nameLabel->setAnchorPoint(kRoosterInfoOverlayAnchorLeftMiddle);
    _nameLabel->setTextColor(engine::Color4B::WHITE);
    _nameLabel->setPosition(kRoosterInfoOverlayNamePosition);
    // The name hangs on the holder, not on the bar, so it stays when setXpBarVisible fades the bar
    // out.
    holder->addChild(_nameLabel);
    return true;
}

void RoosterInfoOverlay::updateUI() {
    const UserSystem* user = UserSystem::getInstance();
    const int level = user->level;
    const int needed = user->getPlayerLevelXp(level);
    _nameLabel->setString(user->name);
    _levelLabel->setString(std::to_string(level));
    _xpLabel->setString(std::to_string(user->experience) + " / " + std::to_string(needed));

    const bool maxLevel = level == GameConfigs::getInstance()->getConfig(kMaxLevelConfig).asInt();
    // Uses visibility, while setXpBarVisible works on opacity. A later fade-in therefore does not
    // bring the numbers back at the highest level.
    _xpLabel->setVisible(!maxLevel);
    if (_xpBar) {
        // A level without a known need shows an empty bar instead of dividing by zero.
        const float percent =
            maxLevel ? 100.0f
                     : (needed > 0 ? static_cast<float>(user->experience) / needed * 100 : 0);
        _xpBar->setPercent(percent);
    }
}

void RoosterInfoOverlay::setXpBarVisible(bool visible) {
    // The casts give the list a single element type. The bar and border may be null, hence the
    // test in the loop.
    for (engine::Node* node :
         {static_cast<engine::Node*>(_xpBar), static_cast<engine::Node*>(_xpBarFrame),
          static_cast<engine::Node*>(_xpLabel)}) {
        if (!node) {
            continue;
        }
        // Ends a fade still running, so that two opposite fades do not work on the same opacity.
        // It also stops every other action on these nodes.
        node->stopAllActions();
        // The cast gives both branches of the conditional a common type.
        node->runAction(visible ? static_cast<engine::Action*>(
                                      engine::FadeIn::create(kRoosterInfoOverlayFadeSeconds))
                                : engine::FadeOut::create(kRoosterInfoOverlayFadeSeconds));
    }
    // Set at once, not when the 0.4 second fade ends, so isXpBarVisible tells the state being
    // faded to.
    _xpBarVisible = visible;
}

// Moves only the level label, for 0.3 + 0.1 = 0.4 seconds, and does not change its text; updateUI
// does that. Both scales are absolute, so a pop that interrupts another still ends at exactly 1.
void RoosterInfoOverlay::showLevelUpAnimation() {
    _levelLabel->stopAllActions();
    _levelLabel->runAction(engine::Sequence::create(
        engine::EaseExponentialInOut::create(
            engine::ScaleTo::create(kLevelUpSeconds, kLevelUpScale)),
        engine::EaseExponentialInOut::create(engine::ScaleTo::create(kLevelDownSeconds, 1))));
}

engine::Size RoosterInfoOverlay::getRoosterLogoBackSize() const {
    // This is the unscaled size, as needed to place children. On the overlay the picture is 0.87
    // times as large.
    return _background ? _background->getContentSize() : engine::Size::ZERO;
}

}  // namespace Galdora
