#pragma once

namespace Galdora {

// Connects the world subsystem (the town map and the resources bar) to the rest of the game.
struct WorldServices {
    // Points the session's hooks into the resources bar (its purge, the full chest warning) and
    // the bar's opener at TopBar. Start-up calls it once.
    static void install();
};

}  // namespace Galdora
