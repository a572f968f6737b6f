#pragma once

namespace Galdora {

// Connects the world subsystem (the town map, the resources bar and the tutorial) to the rest
// of the game.
struct WorldServices {
    // Points the session's hooks into the resources bar (its purge, the full chest warning) at
    // TopBar, the tutorial panel's purge at TutorialPanel, and the town map's tutorial hook at
    // TutorialSystem. Start-up calls it once.
    static void install();
};

}  // namespace Galdora
