#pragma once

namespace Galdora {

// Connects the world subsystem (the town map, the resources bar, the campaign, the dungeons and
// the tutorial) to the rest of the game.
struct WorldServices {
    // Points the session's hooks at the resources bar (its purge, the full chest warning, the
    // wallet redraw, its height), the campaign (the login's progress, its purge), the dungeons
    // (the login's current dungeon, their purge, the fight's dungeon and its commit, the fight
    // entry's retry status), the raid's fight background and the tutorial panel (its purge); sets
    // the openers of the resources bar, the campaign map, the dungeon screen and the tutorial (the
    // hint button, the tutorial steps, the older panel), and the town map's tutorial hook.
    // Start-up calls it once.
    static void install();
};

}  // namespace Galdora
