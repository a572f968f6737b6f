/*
 * Builds the war reward as a light sprite with a looping chest skeleton as its child. The sprite
 * sheet has to be loaded first, since the light frame is looked up by name in the frame cache, and
 * a missing skeleton makes init return false.
 */
#include "game/clans/war/gd_clan_war_reward.h"

#include <string>

#include "engine/runtime/director.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/game_helpers.h"
#include "game/shop/chest_system.h"

namespace Galdora {

namespace {

const engine::Vec2 kChestPosition(118.26f, 34.64f);
constexpr float kClanWarRewardChestScale = 0.5f;

}  // namespace

GDClanWarReward* GDClanWarReward::create(int) {
    return engine::createRef(new GDClanWarReward(),
                             [](GDClanWarReward* reward) { return reward->init(); });
}

bool GDClanWarReward::init() {
    GameHelpers::addLocalizedSpriteFrames("GDClanFight");
    if (!initWithSpriteFrame(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kLightFrame))) {
        return false;
    }
    const std::string folder =
        "chests/" + ChestSystem::getChestTypeString(static_cast<ChestType>(kChestType));
    const float factor = engine::Director::getInstance()->getContentScaleFactor();
    // The inverse of the content scale factor is passed along, so a factor of 2 gives 0.5. A
    // factor of 0 or less gives 1, which avoids a division by zero.
    _chest = engine::SkeletonAnimation::createWithJsonFile(
        folder + "/skeleton.json", folder + "/skeleton.atlas", factor > 0 ? 1 / factor : 1);
    if (!_chest) {
        return false;
    }
    _chest->setScale(kClanWarRewardChestScale);
    _chest->setPosition(kChestPosition);
    _chest->setAnimation(0, "ready", true);
    addChild(_chest);
    return true;
}

}  // namespace Galdora
