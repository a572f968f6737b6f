#pragma once

namespace Galdora {

// Connects the fight screens to the rest of the game.
struct FightServices {
    // Sets the openers of the fight's screens. Start-up calls it once.
    static void install();
};

}  // namespace Galdora
