/*
 * Draws a clan's flag with its level banner and, on demand, an experience bar. The init method
 * loads the sheet and prepares a hidden banner, updatePresentation swaps in the flag picture and
 * fits it to a width, and showXpBar places its parts from the flag's size at its first successful
 * call. Call updatePresentation before showXpBar, since those parts are not moved again when the
 * picture changes.
 */
#include "game/legacy_clans/clan_flag.h"

#include <string>

#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/game_helpers.h"

namespace Galdora {

namespace {

constexpr float kClanFlagLevelSize = 12;
const engine::Vec2 kLabelAboveBannerCentre(0, 5);
const engine::Vec2 kBannerAboveFlagCentre(0, 23);
const engine::Vec2 kXpBadgeOffset(-27, -36);
const engine::Vec2 kXpBarOffset(15, -36);
constexpr float kXpBadgeScale = 0.8f;
constexpr int kXpBadgeZOrder = 2;
constexpr int kXpBarZOrder = 1;

}  // namespace

ClanFlag* ClanFlag::create() {
    return engine::createRef(new ClanFlag(), [](ClanFlag* flag) { return flag->init(); });
}

bool ClanFlag::init() {
    if (!engine::Sprite::init()) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    _levelBanner = engine::Sprite::createWithSpriteFrameName(kLevelBannerFrame);
    _levelLabel = gdLabel::create("", kClanFlagLevelSize, LabelStyle::FirstPlain);
    if (!_levelBanner || !_levelLabel) {
        return false;
    }
    // Hidden until updatePresentation has found a flag picture for the banner to sit on.
    _levelBanner->setVisible(false);
    addChild(_levelBanner);
    _levelLabel->setPosition(centreOf(_levelBanner) + kLabelAboveBannerCentre);
    _levelBanner->addChild(_levelLabel);
    return true;
}

void ClanFlag::updatePresentation(int icon, int level, int width) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        "cf (" + std::to_string(icon) + ").png");
    if (!frame || !setSpriteFrame(frame)) {
        return;
    }
    // The centre is taken anew with each picture, as flag frames may differ in size.
    _levelBanner->setPosition(centreOf(this) + kBannerAboveFlagCentre);
    _levelBanner->setVisible(true);
    _levelLabel->setString(std::to_string(level));
    _levelLabel->setTextColor(engine::Color4B::BLACK);
    _levelLabel->setVisible(level != kNoLevel);
    const float frameWidth = getContentSize().width;
    // The content size ignores the current scale, so repeated calls don't compound: a frame 36
    // wide shown at 18 gets scale 0.5 each time. The banner and bar, as children, shrink with it.
    if (frameWidth > 0) {
        setScale(static_cast<float>(width) / frameWidth);
    }
}

void ClanFlag::showXpBar(int experience, int levelStart, int levelEnd) {
    if (!_xpBar) {
        auto* badge = engine::Sprite::createWithSpriteFrameName(kXpBadgeFrame);
        auto* background = engine::Sprite::createWithSpriteFrameName(kXpBarBackgroundFrame);
        auto* bar = engine::ui::LoadingBar::create(kXpBarFrame, engine::ui::TextureResType::PLIST);
        // Nothing is attached until all three exist, so after a failure _xpBar is still null and
        // the next call tries again.
        if (!badge || !background || !bar) {
            return;
        }
        badge->setPosition(centreOf(this) + kXpBadgeOffset);
        badge->setScale(kXpBadgeScale);
        addChild(badge, kXpBadgeZOrder);
        background->setPosition(centreOf(this) + kXpBarOffset);
        addChild(background, kXpBarZOrder);
        bar->setPosition(centreOf(background));
        background->addChild(bar);
        _xpBadge = badge;
        _xpBar = bar;
    }
    // Subtracting as doubles keeps distant integers from overflowing. With a level from 100 to
    // 300, an experience of 150 gives 50 / 200, or 25 percent.
    const double span = static_cast<double>(levelEnd) - levelStart;
    _xpBar->setPercent(
        span == 0
            ? 100.0f
            : static_cast<float>((experience - static_cast<double>(levelStart)) / span * 100));
}

}  // namespace Galdora
