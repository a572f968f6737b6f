#pragma once

#include "engine/runtime/application.h"

namespace Galdora {

// The game's application object: the launch order, and what the game does when it goes to the
// background and comes back. The host makes one per process.
class AppDelegate : public engine::Application {
  public:
    // Window and design geometry of the launch.
    static constexpr const char* kWindowTitle = "Galdora";
    static constexpr float kFrameWidth = 1024;
    static constexpr float kFrameHeight = 576;
    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 320;
    // The largest entry of the resolution table, 1024 x 768 pixels: the content scale is the
    // smaller of its two ratios to the design size, whatever the device.
    static constexpr float kResourceWidth = 1024;
    static constexpr float kResourceHeight = 768;
    static constexpr double kFrameInterval = 1.0 / 60;

    AppDelegate() = default;
    // Releases the options.
    ~AppDelegate() override;

    // The view, the frame loop, the stored defaults, sound, options, analytics and the default
    // server configuration, then the logo scene. A view the host already gave the engine is
    // kept as it is.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Points the calls the core makes into other systems (device language, volumes, the server
    // clock, the level tables, the loading scene of a logout, the rooster systems, the
    // migration system) at those
    // systems. The launch runs it first.
    static void installHooks();

    static float contentScaleFactor();
};

}  // namespace Galdora
