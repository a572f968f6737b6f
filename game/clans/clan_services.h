#pragma once

namespace Galdora {

// Connects the clan subsystem to the rest of the game.
struct ClanServices {
    // Points the session's hooks at GDClanSystem (the login's clan id, its purge, the donation
    // card rarities, the configuration's level and donation tables) and the town map's clan
    // building. Start-up calls it once.
    static void install();
};

}  // namespace Galdora
