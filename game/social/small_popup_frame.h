#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scale9_sprite.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The 210 x 210 frame of the compose and friend-code popups: a container a little below the
// middle of the screen, the nine-slice frame in it as the popup's content node, and the corner
// close button (popping the popup) at closePosition. The container is given back through
// container when asked. Null when a picture is missing.
engine::Scale9Sprite* addSmallPopupFrame(LayerExtension* popup, const engine::Vec2& closePosition,
                                         engine::Node** container = nullptr);

}  // namespace Galdora
