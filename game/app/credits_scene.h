#pragma once

#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The credits of the settings screen: the lines of the language's credits text roll upwards
// over a dimmed screen, one every half second, and the screen closes itself a second after
// its 60 s, or about a second after a touch.
class CreditsScene : public LayerExtension {
  public:
    static constexpr const char* kFilePrefix = "credits_";
    static constexpr const char* kFileExtension = ".txt";
    static constexpr float kDuration = 60;
    static constexpr float kLineDelay = 0.5f;
    static constexpr float kRollSeconds = 10;
    static constexpr float kFadeSeconds = 1;
    // Frame time counted at most per frame.
    static constexpr float kMaxFrameTime = 0.33f;
    static constexpr int kLabelZOrder = 1;

    static CreditsScene* create();

    // Starts the roll of the lines.
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    // Every touch is taken; the first one closes the screen.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    float getElapsed() const { return _elapsed; }
    float getDuration() const { return _duration; }

    const char* getTypeName() const override { return "CreditsScene"; }

  protected:
    CreditsScene() = default;
    bool init() override;

  private:
    void rollLines();

    float _elapsed = 0;
    float _duration = kDuration;
};

}  // namespace Galdora
