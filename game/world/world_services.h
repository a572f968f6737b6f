#pragma once

namespace Galdora {

// Connects the world subsystem (the town map and the resources bar) to the rest of the game.
struct WorldServices {
    // Points the session's purge of the resources bar at TopBar::purge. Start-up calls it once.
    static void install();
};

}  // namespace Galdora
