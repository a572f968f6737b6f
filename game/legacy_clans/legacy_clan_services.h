#pragma once

namespace Galdora {

// Connects the older clan screens to the rest of the game.
struct LegacyClanServices {
    // Sets the openers of the older clan screens that other subsystems' screens open. Start-up
    // calls it once.
    static void install();
};

}  // namespace Galdora
