#pragma once

namespace Galdora {

// Connects the world subsystem (the town map, the resources bar and the tutorial) to the rest
// of the game.
struct WorldServices {
    // Points the session's hooks into the resources bar (its purge, the full chest warning, the
    // wallet redraw, its height) and sets its opener at TopBar, the tutorial panel's purge at
    // TutorialPanel, the town map's tutorial hook at TutorialSystem, and the tutorial's openers
    // (the hint button, the tutorial steps, the older panel). Start-up calls it once.
    static void install();
};

}  // namespace Galdora
