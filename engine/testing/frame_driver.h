#pragma once

#include <functional>

namespace engine {

// Drives Director::mainLoop with exact frame lengths.
class FrameDriver {
  public:
    static constexpr float kFrame = 1.0f / 60;

    explicit FrameDriver(float frameSeconds = kFrame) : _frame(frameSeconds) {}

    void tick(float dt);
    void tick() { tick(_frame); }
    void runFrames(int frames);
    // As many whole frames as cover `seconds`.
    void runSeconds(float seconds);
    // Runs frames until `done` is true or `maxFrames` ran; returns whether it became true.
    bool runUntil(const std::function<bool()>& done, int maxFrames);

    float frameSeconds() const { return _frame; }

  private:
    float _frame;
};

}  // namespace engine
