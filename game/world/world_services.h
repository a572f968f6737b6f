#pragma once

namespace Galdora {

// Connects the world subsystem (the town map, the resources bar, the campaign) to the rest of the game.
struct WorldServices {
    // Points the session's hooks at the resources bar (its purge, the full chest warning) and the
    // campaign (the login's progress, its purge), and sets the openers of the campaign map. Start-up
    // calls it once.
    static void install();
};

}  // namespace Galdora
