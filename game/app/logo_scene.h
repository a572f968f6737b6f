#pragma once

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The first scene: the maker's logo on black for 2 s, then the loading scene (whose worker
// loads the skeletons of the four rooster races, so no frame here waits for them).
class LogoScene : public LayerExtension {
  public:
    static constexpr const char* kSheet = "LogoScene";
    static constexpr const char* kLogoFrame = "LOGOSCENE_Velmont.png";
    static constexpr float kDuration = 2.0f;
    // The logo sits this far below the visible centre.
    static constexpr float kLogoDrop = 30;

    // A new scene holding a new logo scene; the scene comes back even when the layer cannot be
    // made.
    static engine::Scene* scene();
    static LogoScene* create();

    // The tick that reaches 2 s opens the loading scene.
    void update(float dt) override;

    float getElapsed() const { return _elapsed; }
    engine::Sprite* getLogo() const { return _logo; }

    const char* getTypeName() const override { return "LogoScene"; }

  protected:
    LogoScene() = default;
    bool init() override;

  private:
    engine::Sprite* _logo = nullptr;  // a child
    float _elapsed = 0;
    float _duration = kDuration;
};

}  // namespace Galdora
