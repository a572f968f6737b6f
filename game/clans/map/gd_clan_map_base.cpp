/*
 * Loads the sprite sheet before it creates the background, because the background's frame is
 * looked up by name.
 */
#include "game/clans/map/gd_clan_map_base.h"

#include "game/core/data/game_helpers.h"

namespace Galdora {

bool GDClanMapBase::init() {
    if (!engine::Node::init()) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!_background) {
        return false;
    }
    addChild(_background);
    return true;
}

}  // namespace Galdora
