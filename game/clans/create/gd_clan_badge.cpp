/*
 * Builds a clan badge as a button whose own picture is the shield, with the flag picture centred
 * on it and a header along its top edge. A red or blue side tints the shield, while the neutral
 * side leaves the shield alone and darkens the flag picture instead.
 */
#include "game/clans/create/gd_clan_badge.h"

#include "game/core/data/game_helpers.h"

namespace Galdora {

namespace {

const engine::Color3B kRedShield(255, 50, 0);
const engine::Color3B kBlueShield(0, 50, 255);
const engine::Color3B kNeutralLogo(50, 50, 50);
constexpr float kClanBadgeLogoScale = 1.1f;

std::string flagFrame(int flag) {
    return GameHelpers::formatLocalized(GDClanBadge::kFlagFrameFormat, flag);
}

}  // namespace

GDClanBadge* GDClanBadge::create(int flag, GDClanType type) {
    return engine::createRef(new GDClanBadge(),
                             [&](GDClanBadge* badge) { return badge->init(flag, type); });
}

bool GDClanBadge::init(int flag, GDClanType type) {
    if (flag > MAX_BADGE) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames("GDClanInfo");
    GameHelpers::addLocalizedSpriteFrames("GDClanFlagLogo");
    if (!initWithTextures(kShieldFrame, "", "", engine::ui::TextureResType::PLIST)) {
        return false;
    }
    _clanType = type;
    setPressedActionEnabled(false);
    if (type == GDClanType::red) {
        getRenderer()->setColor(kRedShield);
    } else if (type == GDClanType::blue) {
        getRenderer()->setColor(kBlueShield);
    }
    const engine::Size size = getContentSize();
    if (flag > 0) {
        _logo = engine::Sprite::createWithSpriteFrameName(flagFrame(flag));
        if (!_logo) {
            return false;
        }
        _logo->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        _logo->setScale(kClanBadgeLogoScale);
        if (type == GDClanType::neutral) {
            _logo->setColor(kNeutralLogo);
        }
        addChild(_logo);
    }
    auto* header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    if (!header) {
        return false;
    }
    // Half the header's height below the top keeps both upper edges level: on a shield 100 high, a
    // header of 20 is centred at 90.
    header->setPosition(
        engine::Vec2(size.width / 2, size.height - header->getContentSize().height / 2));
    addChild(header);
    return true;
}

void GDClanBadge::changeFlagIcon(int flag) {
    // A badge built with flag 0 or less has no picture to swap, so it stays a bare shield whatever
    // flag is asked for.
    if (!_logo || flag < 1 || flag > MAX_BADGE) {
        return;
    }
    _logo->setSpriteFrame(flagFrame(flag));
}

}  // namespace Galdora
