#pragma once

#include "engine/scene/scene.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The town map, the hub of the game. For now a plain screen that shows who is logged in; the
// buildings come with the map itself.
class MapScene : public LayerExtension {
  public:
    static constexpr const char* kSceneName = "MAP_SCENE";

    // A new scene named "MAP_SCENE" holding a new town map; null only when the scene itself
    // cannot be made (a map that cannot be made leaves the scene empty).
    static engine::Scene* createScene();
    static MapScene* create();

    const char* getTypeName() const override { return "MapScene"; }

  protected:
    MapScene() = default;
    bool init() override;
};

}  // namespace Galdora
